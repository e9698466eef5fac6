#pragma once
// Makes the sound components known to templates by name ("AudioSource", "AudioSettings"). Called
// at start-up; calling it again does nothing.
namespace quorrel {

void RegisterSoundComponents();

}  // namespace quorrel
