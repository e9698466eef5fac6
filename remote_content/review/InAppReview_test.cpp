// The review prompt's order against a review service that fails, never answers or is not allowed:
// nothing is launched without a prepared request, and a launch waits at most its timeout.
#include "remote_content/review/InAppReview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

// Answers inside the call itself, so the callback has run before RequestReviewFlow returns.
// NeverAnswers drops the callback, which leaves the component waiting for its request.
class ScriptedReviewService final : public ReviewService {
 public:
  enum class Prepare { Succeeds, Fails, NeverAnswers };
  explicit ScriptedReviewService(Prepare prepare) : prepare_(prepare) {}

  void RequestReviewFlow(std::function<void(std::optional<Request> request)> done) override {
    ++requests;
    if (prepare_ == Prepare::Succeeds) done(Request{"r"});
    if (prepare_ == Prepare::Fails) done(std::nullopt);
  }
  void LaunchReviewFlow(const Request&, std::function<void(bool launched)> done) override {
    ++launches;
    done(true);
  }

  int requests = 0;
  int launches = 0;

 private:
  Prepare prepare_;
};

struct ReviewCase {
  const char* what;
  ScriptedReviewService::Prepare prepare;
  bool allowed;
  int requests;
  int launches;
  std::vector<std::string> events;
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its description.
void PrintTo(const ReviewCase& c, std::ostream* out) { *out << c.what; }

class InAppReviewTest : public ::testing::TestWithParam<ReviewCase> {
 protected:
  std::vector<std::string> Events() {
    std::ifstream file(harness.DataDir() / "events.log");
    std::vector<std::string> names;
    // The event name is what follows the last space. In a line without spaces rfind gives npos,
    // adding 1 wraps to 0, and the whole line is kept. A missing file gives no names.
    for (std::string line; std::getline(file, line);) names.push_back(line.substr(line.rfind(' ') + 1));
    return names;
  }

  // Must stand before scope, which is built from its device; members are destroyed in reverse, so
  // the scope ends while the device still exists.
  engine::Harness harness{{.name = "review"}};
  engine::DeviceScope scope{harness.device()};
};

TEST_P(InAppReviewTest, LaunchesOnlyAPreparedRequestThatConfigurationAllows) {
  const ReviewCase& c = GetParam();
  auto service = std::make_shared<ScriptedReviewService>(c.prepare);
  InAppReview& review = engine::DeviceWorld().Create("Services").AddComponent<InAppReview>(service);
  // Has to come before CacheReviewFlow, which reads the flag and returns without a request when it
  // is false.
  InAppReview::AllowReview() = c.allowed;
  review.CacheReviewFlow();
  harness.Advance(1);
  review.ShowReviewFlow();
  // One second past the timeout, 11 in all, so the launch that never gets a request has given up
  // before the counts are read.
  harness.Advance(InAppReview::kShowTimeoutSeconds + 1);
  EXPECT_EQ(service->requests, c.requests);
  EXPECT_EQ(service->launches, c.launches);
  EXPECT_EQ(Events(), c.events);
}

using Prepare = ScriptedReviewService::Prepare;
// When preparing fails, the failure is logged before the request event, because the service
// answers during CacheReviewFlow. When not allowed, both calls return at their first check and log
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Services, InAppReviewTest,
    ::testing::Values(
        ReviewCase{"prepared and launched", Prepare::Succeeds, true, 1, 1, {"InAppReviewRequested", "InAppReviewFlowCompleted"}},
        ReviewCase{"preparing fails", Prepare::Fails, true, 1, 0, {"InAppReviewCacheFailed", "InAppReviewRequested"}},
        ReviewCase{"the service never answers", Prepare::NeverAnswers, true, 1, 0, {"InAppReviewRequested"}},
        ReviewCase{"not allowed", Prepare::Succeeds, false, 0, 0, {}}));

}  // namespace
}  // namespace quorrel
