/*
 * Keeps a rewarded advert loaded and turns the service's events into one result for the caller of
 * a show. Start loads the first advert; ShowRewardVideo stores the callback and resets the show's
 * state, events then set flags, and Finish delivers the result after closing or when a time limit
 * ends the wait. A new advert is loaded after each close. The show number ties delayed routines to
 * the show that started them.
 */
#include "economy/adverts/AdServiceHandler.h"

#include <utility>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogQuote.h"
#include "engine/core/Routine.h"

namespace quorrel {

std::string AdServiceHandler::UnitId() { return QUORREL_ADVERT_UNIT_ID; }

platform::ads::AdvertRequest AdServiceHandler::Request() { return {.keywords = {"game"}, .extras = {{"color_bg", "9B30FF"}}}; }

void AdServiceHandler::Awake() { RegisterInstance(this); }

void AdServiceHandler::OnDestroy() {
  ClearInstance(this);
  advert_.reset();
}

void AdServiceHandler::Start() { LoadAdvert(); }

void AdServiceHandler::LoadAdvert() {
  engine::Ref<AdServiceHandler> self = this;
  // Events can arrive after this component is gone. The wrapper holds a Ref instead of a bare
  // pointer and drops the event when nothing is behind it.
  const auto alive = [self](auto action) {
    return [self, action](auto&&... args) {
      if (AdServiceHandler* handler = self.get()) action(*handler, args...);
    };
  };
  advert_ = std::make_unique<platform::ads::RewardedAdvert>(
      UnitId(),
      platform::ads::AdvertEvents{
          .onLoaded = alive([](AdServiceHandler&) { engine::DeviceLog().Info("Reward based video ad loaded"); }),
          .onFailedToLoad = alive([](AdServiceHandler& handler, const std::string& message) {
            engine::DeviceLog().Warning("HandleRewardBasedVideoFailedToLoad event received with message: " +
                                        engine::QuoteForLog(message));
            handler.StartRoutine(handler.ReloadLater());
          }),
          .onOpening = alive([](AdServiceHandler& handler) { handler.videoOpened_ = true; }),
          .onUserEarnedReward = alive([](AdServiceHandler& handler, const std::string& type, double amount) {
            engine::DeviceLog().Info("User earned reward " + engine::QuoteForLog(type) + " " + std::to_string(amount));
            // Only noted here; the caller hears of it once the advert has closed.
            handler.isRewarded_ = true;
          }),
          .onClosed = alive([](AdServiceHandler& handler) { handler.StartRoutine(handler.ReportAfterClose(handler.show_)); }),
      });
  advert_->Load(Request());
}

bool AdServiceHandler::ShowRewardVideo(std::function<void(bool rewarded)> onVideoEnd) {
  if (!IsReady()) {
    engine::DeviceLog().Info("Reward based video ad is not ready yet");
    return false;
  }
  engine::DeviceLog().Info("Showing Reward Video");
  rewardVideoFinishCallback_ = std::move(onVideoEnd);
  // Raised before WatchOpening starts, so that routine carries the new number and routines left
  // from earlier shows no longer match.
  ++show_;
  videoOpened_ = false;
  isRewarded_ = false;
  showingFor_ = 0;
  StartRoutine(WatchOpening(show_));
  advert_->Show();
  return true;
}

void AdServiceHandler::Update() {
  if (!advert_) return;
  const double delta = engine::Device::Current().GetClock().RealDelta();
  advert_->Tick(delta);
  // The time limit counts only while a result is owed and the advert is open; until then
  // WatchOpening covers the wait.
  if (!rewardVideoFinishCallback_ || !videoOpened_) return;
  showingFor_ += delta;
  if (showingFor_ > kLongestAdvertSeconds) {
    engine::DeviceLog().Warning("The rewarded advert never reported closing; ending it");
    Finish(isRewarded_);
    // Replaces the advert that never closed, so a later show gets a new one.
    LoadAdvert();
  }
}

void AdServiceHandler::Finish(bool rewarded) {
  // The member is emptied before the call, so a second Finish finds nothing to report, and a
  // callback that starts another show does not have its new callback wiped.
  auto callback = std::exchange(rewardVideoFinishCallback_, {});
  isRewarded_ = false;
  if (callback) callback(rewarded);
}

engine::Routine AdServiceHandler::WatchOpening(std::uint64_t show) {
  co_await engine::WaitForRealSeconds(kOpenWatchSeconds);
  // Acts only if this same show is still waiting unopened: a newer show, an opened advert or a
  // result already given each make the check fail.
  if (show == show_ && !videoOpened_ && rewardVideoFinishCallback_) {
    engine::DeviceLog().Warning("The rewarded advert did not open");
    Finish(false);
  }
}

engine::Routine AdServiceHandler::ReportAfterClose(std::uint64_t show) {
  co_await engine::NextFrame();  // one frame, as the service's own thread would hand it over
  // A close belonging to an earlier show must not end the current one.
  if (show == show_) Finish(isRewarded_);
  LoadAdvert();
}

engine::Routine AdServiceHandler::ReloadLater() {
  co_await engine::WaitForRealSeconds(kReloadAfterFailureSeconds);
  // During the pause another load may have succeeded or an advert may have started, and loading
  // now would throw it away.
  if (!IsReady() && !(advert_ && advert_->IsShowing())) LoadAdvert();
}

bool AdController::ShowRewardVideo(std::function<void(bool rewarded)> onVideoEnd) {
  AdServiceHandler* handler = AdServiceHandler::Instance();
  // With no handler the answer matches that of an advert not yet ready: false, and the callback is
  // not run.
  if (!handler) {
    engine::DeviceLog().Info("Reward based video ad is not ready yet");
    return false;
  }
  return handler->ShowRewardVideo(std::move(onVideoEnd));
}

}  // namespace quorrel
