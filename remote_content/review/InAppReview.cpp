#include "remote_content/review/InAppReview.h"

#include "common/AnalyticsController.h"
#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "shell/match/MatchScreenHooks.h"

namespace quorrel {

bool& InAppReview::AllowReview() {
  struct Allowed {
    bool value = true;
  };
  return engine::CurrentDevice().Static<Allowed>().value;
}

void InAppReview::CacheReviewFlow() {
  if (!AllowReview() || !service_ || caching_) return;
  caching_ = true;
  service_->RequestReviewFlow([self = engine::Ref<InAppReview>(this)](std::optional<ReviewService::Request> request) {
    InAppReview* review = self.get();
    if (!review) return;
    review->caching_ = false;
    if (!request) {
      AnalyticsController::LogEvent("InAppReviewCacheFailed");
      return;
    }
    review->cached_ = std::move(request);
  });
}

void InAppReview::ShowReviewFlow() {
  if (!AllowReview()) return;
  AnalyticsController::LogEvent("InAppReviewRequested");
  StartRoutine(LaunchWhenCached());
}

engine::Routine InAppReview::LaunchWhenCached() {
  const double giveUpAt = engine::CurrentDevice().GetClock().RealTime() + kShowTimeoutSeconds;
  co_await engine::WaitUntil([this, giveUpAt] {
    // No request and none coming: caching failed or never started.
    return cached_ || !caching_ || engine::CurrentDevice().GetClock().RealTime() >= giveUpAt;
  });
  if (!cached_) co_return;  // caching failed, never started or took too long
  const ReviewService::Request request = *cached_;
  cached_.reset();
  struct Launch {
    bool ended = false;
    bool launched = false;
  };
  auto launch = std::make_shared<Launch>();
  service_->LaunchReviewFlow(request, [launch](bool launched) {
    launch->launched = launched;
    launch->ended = true;
  });
  // A plain pointer in the wait: the frame keeps the state alive, and the compiler may destroy a
  // co_await's temporaries more than once, which a copied shared_ptr does not survive.
  const Launch* state = launch.get();
  co_await engine::WaitUntil([state] { return state->ended; });
  AnalyticsController::LogEvent(launch->launched ? "InAppReviewFlowCompleted" : "InAppReviewFlowFailed");
}

void InstallReviewHooks(engine::Device& device) {
  engine::DeviceScope scope(device);
  MatchScreenHooks& hooks = MatchScreenHooks::Current();
  hooks.prepareReview = [] {
    if (InAppReview* review = InAppReview::Instance()) review->CacheReviewFlow();
  };
  hooks.showReview = [] {
    if (InAppReview* review = InAppReview::Instance()) review->ShowReviewFlow();
  };
}

}  // namespace quorrel
