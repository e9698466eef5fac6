#pragma once
// The game's side of the advertising service: one rewarded advert kept loaded, kept across scene
// loads. ShowRewardVideo plays it and reports once, afterwards, whether the reward was earned.
//
// Every show ends in exactly one report: true only when the advert played to its end and closed;
// false when it did not open within a second, was closed early, or never said it closed within the
// longest an advert may take (so no screen waits for ever). A load that failed is tried again after
// a pause instead of leaving adverts off for the rest of the run.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "platform/ads/RewardedAdvert.h"

namespace quorrel {

class AdServiceHandler : public engine::Cloneable<AdServiceHandler>, public engine::DeviceSingleton<AdServiceHandler> {
 public:
  static constexpr double kOpenWatchSeconds = 1;
  static constexpr double kLongestAdvertSeconds = 120;
  static constexpr double kReloadAfterFailureSeconds = 30;

  // The rewarded advert unit of this build.
  static std::string UnitId();
  static platform::ads::AdvertRequest Request();

  // False, without calling onVideoEnd, when no advert is ready.
  bool ShowRewardVideo(std::function<void(bool rewarded)> onVideoEnd);
  bool IsReady() const { return advert_ && advert_->IsLoaded(); }

  AdServiceHandler() = default;
  AdServiceHandler(const AdServiceHandler& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void LoadAdvert();
  void Finish(bool rewarded);
  engine::Routine WatchOpening(std::uint64_t show);
  engine::Routine ReportAfterClose(std::uint64_t show);
  engine::Routine ReloadLater();

  std::unique_ptr<platform::ads::RewardedAdvert> advert_;
  std::function<void(bool)> rewardVideoFinishCallback_;
  std::uint64_t show_ = 0;  // which show the pending report belongs to
  bool videoOpened_ = false;
  bool isRewarded_ = false;
  double showingFor_ = 0;
};

// The one call the game makes.
class AdController {
 public:
  static bool ShowRewardVideo(std::function<void(bool rewarded)> onVideoEnd);
};

}  // namespace quorrel
