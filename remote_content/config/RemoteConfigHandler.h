#pragma once
// Remote configuration: each time the main menu opens it fetches the values from the cloud
// backend, activates them and applies them in order: the update popup, the leaderboards' size, the
// mode preselected on the mode screen, the news popup, and whether the review prompt may show.
// A failed fetch is not reported: the values activated before (or the in-app defaults) apply.
// The handler lives in the menu scene; fetches may overlap, each applying when it ends.
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "remote_content/config/RemoteConfigValues.h"

namespace engine {
class Device;
}

namespace quorrel {

class RemoteConfigHandler final : public engine::Cloneable<RemoteConfigHandler>,
                                  public engine::DeviceSingleton<RemoteConfigHandler> {
 public:
  static constexpr const char* kUpdateTitle = "UPDATE!";
  static constexpr const char* kUpdateMessage = "Good news! A new version of the game is available.";
  // The game's store page, a setting of the build.
  static constexpr const char* kStorePageUrl = "https://quorrel.example/store/com.quorrel.game";

  // The values in force on this device (the in-app defaults until a fetch succeeds).
  static RemoteConfigValues& Activated();
  // Whether the news was shown once already this run, by the show-once rule.
  static bool& NewsShown();

  void Fetch();
  void HandleGameUpdate();
  void HandleNews();
  static void OpenGameLink();

  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }

 private:
  engine::Routine FetchConfig();
};

// The main menu's fetch hook: the menu scene's handler (made when missing) fetches.
void InstallRemoteConfig(engine::Device& device);

}  // namespace quorrel
