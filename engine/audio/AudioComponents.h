#pragma once
// Makes "AudioSource" known to templates (fields "loop" and "volume"). Called at start-up; calling
// it again does nothing.
namespace engine {

void RegisterAudioComponents();

}  // namespace engine
