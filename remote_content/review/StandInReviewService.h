#pragma once
// The review prompt of this build: the platform has none, so a dialog of our own asks the player
// for a rating ("Star1" to "Star5", or "Later") and the request and its outcome are recorded, one
// line each in "ReviewRequests.log" of the data directory.
#include "remote_content/review/InAppReview.h"

namespace quorrel {

class StandInReviewService final : public ReviewService {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/ReviewPromptUI";
  static constexpr const char* kRecordFile = "ReviewRequests.log";

  void RequestReviewFlow(std::function<void(std::optional<Request> request)> done) override;
  // Shows the dialog; done(true) once the player answered, done(false) when it cannot be shown.
  void LaunchReviewFlow(const Request& request, std::function<void(bool launched)> done) override;

 private:
  int requests_ = 0;
};

}  // namespace quorrel
