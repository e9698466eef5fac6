#pragma once
// The rating prompt after a good moment (a won match that raised the level), when remote
// configuration allows it. CacheReviewFlow asks the review service for a request; ShowReviewFlow,
// a second later, launches it once the request is there. Outcomes go to the usage events
// "InAppReviewCacheFailed", "InAppReviewRequested", "InAppReviewFlowCompleted" and
// "InAppReviewFlowFailed". Kept across scene loads on the services object.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace engine {
class Device;
}

namespace quorrel {

// The platform's review prompt: a request is prepared, then launched; each answers once.
class ReviewService {
 public:
  struct Request {
    std::string id;
  };
  virtual ~ReviewService() = default;
  virtual void RequestReviewFlow(std::function<void(std::optional<Request> request)> done) = 0;
  virtual void LaunchReviewFlow(const Request& request, std::function<void(bool launched)> done) = 0;
};

class InAppReview final : public engine::Cloneable<InAppReview>, public engine::DeviceSingleton<InAppReview> {
 public:
  // A launch that never gets a request gives up after this long (real time).
  static constexpr double kShowTimeoutSeconds = 10;

  // True at the start of the run, then as remote configuration says.
  static bool& AllowReview();

  explicit InAppReview(std::shared_ptr<ReviewService> service) : service_(std::move(service)) {}

  void CacheReviewFlow();
  void ShowReviewFlow();

  void Awake() override { RegisterInstance(this); }
  void OnDestroy() override { ClearInstance(this); }

 private:
  engine::Routine LaunchWhenCached();

  std::shared_ptr<ReviewService> service_;
  std::optional<ReviewService::Request> cached_;
  bool caching_ = false;
};

// The game-over screen's review hooks, joined to the services' InAppReview.
void InstallReviewHooks(engine::Device& device);

}  // namespace quorrel
