// GET against a real quorrel-cloud: whole bodies within the limit, and every failure a value with a
// reason (an error status, a body over the limit, a refused connection, an address that is not
// http), each completion once, inside Poll.
#include "platform/http/HttpGetter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "server/cloud/testing/CloudTestServer.h"

namespace platform::http {
namespace {

// Queues all addresses at once and polls until each has answered. The captured index puts an
// answer in the slot of its address, so callers can match them by position. One deadline of 20
// seconds covers the whole batch, and the count check turns a missing completion into a test
// failure.
std::vector<HttpAnswer> GetAll(HttpGetter& getter, const std::vector<std::string>& urls) {
  std::vector<HttpAnswer> answers(urls.size());
  std::size_t done = 0;
  for (std::size_t i = 0; i < urls.size(); ++i) {
    getter.Get(urls[i], [&answers, &done, i](const HttpAnswer& answer) {
      answers[i] = answer;
      ++done;
    });
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (done < urls.size() && std::chrono::steady_clock::now() < giveUp) {
    getter.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(done, urls.size());
  return answers;
}

TEST(HttpGetterTest, AnswersWholeBodiesAndNamesEveryFailure) {
  cloud::testing::TempDir content;
  std::ofstream(content.Path() / "small.txt") << "hello";
  std::ofstream(content.Path() / "large.txt") << std::string(2000, 'x');
  cloud::testing::CloudTestServer server(cloud::testing::Engine::Sqlite, {"--content-dir", content.Path().string()});
  // Started only to obtain an address that was really in use; once the process is killed,
  // connecting there is refused.
  cloud::testing::CloudTestServer gone(cloud::testing::Engine::Sqlite);
  const std::string refused = gone.Process().BaseUrl() + "/v1/content/small.txt";
  gone.Process().Kill();

  // The body limit lies between the two files: 5 bytes pass and 2000 do not.
  HttpGetter getter(HttpGetter::Limits{.maxBodyBytes = 1000, .connectTimeoutMs = 2000, .timeoutMs = 5000});
  const auto answers = GetAll(getter, {server.Url("/v1/content/small.txt"), server.Url("/v1/content/large.txt"),
                                       server.Url("/v1/content/none.txt"), refused, "file:///etc/hostname"});
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].body, "hello");
  EXPECT_FALSE(answers[1].ok);
  EXPECT_EQ(answers[1].error, "body over 1000 bytes");
  EXPECT_TRUE(answers[1].body.empty());
  EXPECT_FALSE(answers[2].ok);
  EXPECT_EQ(answers[2].error, "HTTP 404");
  // The refused connection and the file address. Their error texts come from libcurl, so the test
  // asks only that there is one.
  for (const std::size_t i : {std::size_t{3}, std::size_t{4}}) {
    EXPECT_FALSE(answers[i].ok) << i;
    EXPECT_FALSE(answers[i].error.empty()) << i;
    EXPECT_TRUE(answers[i].body.empty()) << i;
  }
}

}  // namespace
}  // namespace platform::http
