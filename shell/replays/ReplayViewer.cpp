/*
 * Carries a replay session across scene loads. Watch starts the session and loads the table; the
 * load listener then calls OnTableLoaded, which adds the playback to the game controller and shows
 * the replay controls. SeekTo either runs that playback on or restarts the session and loads the
 * table again, passing the target through seekAfterLoad_. Exit ends the session and loads the
 * menu.
 */
#include "shell/replays/ReplayViewer.h"

#include "engine/core/Device.h"
#include "shell/match/HudUI.h"
#include "shell/menu/Scenes.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/replays/ReplayControlsUI.h"
#include "shell/replays/ReplaysUI.h"
#include "table/match/GameController.h"
#include "table/replay/ReplayPlayback.h"

namespace quorrel {

namespace {
ReplayViewer& Viewer() {
  if (ReplayViewer* viewer = ReplayViewer::Instance()) return *viewer;
  engine::World& world = engine::DeviceWorld();
  engine::GameObject& object = world.Create("ReplayViewer");
  // The session lives in this object, so it must survive the loads that replace the table.
  world.KeepAcrossScenes(object);
  return object.AddComponent<ReplayViewer>();
}
}  // namespace

void ReplayViewer::Install(engine::Device& device) {
  device.Scenes().AddLoadListener([](const std::string& scene) {
    ReplayViewer* viewer = ReplayViewer::Instance();
    // Other matches load the same scene; without an active session they are left untouched.
    if (viewer && viewer->Active() && scene == kTableScene) viewer->OnTableLoaded();
  });
  ScreenOpeners::Current().Register(ScreenOpeners::kReplays, [](const ScreenRequest&) { (void)ReplaysUI::ShowUI(); });
}

void ReplayViewer::Watch(const ReplayRecord& record) {
  ReplayViewer& viewer = Viewer();
  viewer.session_.reset();  // the previous replay's link goes back first
  viewer.session_.emplace(record);
  // A target left from an earlier replay must not move the new one.
  viewer.seekAfterLoad_.reset();
  (void)engine::Device::Current().Scenes().LoadScene(kTableScene);
}

void ReplayViewer::OnTableLoaded() {
  GameController* controller = GameController::Instance();
  if (!controller) return;
  // The replay's own controls stand in for the match's screens, and its end pays nothing.
  if (HudUI* hud = HudUI::Instance()) hud->gameObject().SetActive(false);
  // The controls' badge names the rules; the table's own marker would sit under them.
  if (auto* marker = engine::DeviceWorld().FindDeep("WildRule")) marker->SetActive(false);
  controller->onShowGameOver = nullptr;
  auto& playback = controller->gameObject().AddComponent<ReplayPlayback>();
  // Present only after a restart by SeekTo; a fresh Watch starts from the deal.
  if (seekAfterLoad_) playback.RunTo(*seekAfterLoad_);
  seekAfterLoad_.reset();
  (void)ReplayControlsUI::ShowUI();
}

void ReplayViewer::SeekTo(std::size_t movesPlayed) {
  ReplayPlayback* playback = ReplayPlayback::Instance();
  if (!session_ || !playback) return;
  // Running on works only while the outcome is still Playing; after that even a target ahead takes
  // the restart below.
  if (movesPlayed >= playback->MovesPlayed() && playback->GetOutcome() == ReplayPlayback::Outcome::Playing) {
    playback->RunTo(movesPlayed);
    return;
  }
  session_->Restart();
  // Set before the load, because OnTableLoaded reads it.
  seekAfterLoad_ = movesPlayed;
  (void)engine::Device::Current().Scenes().LoadScene(kTableScene);
}

void ReplayViewer::Exit() {
  session_.reset();
  (void)engine::Device::Current().Scenes().LoadScene(kMenuScene);
}

}  // namespace quorrel
