#pragma once
// The start scene's one job: keep the screen awake, sign the player in, then load the menu scene
// with the background music.
#include "engine/core/Component.h"

namespace quorrel {

class StartSceneLoader : public engine::Cloneable<StartSceneLoader> {
 public:
  static constexpr double kFirstWait = 0.1;  // seconds, real time
  static constexpr const char* kMusicTrackKey = "MusicTrack";
  static constexpr const char* kDefaultMusicTrack = "Retro";

 protected:
  void Start() override;

 private:
  engine::Routine Run();
};

}  // namespace quorrel
