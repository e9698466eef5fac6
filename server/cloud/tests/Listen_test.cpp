/*
 * Tests long polling on a document: a listener names the version it knows and is answered when the
 * document moves past it, or with 204 when its wait runs out. ListenAsync holds such a request
 * open on another thread while the test thread writes, deletes or does nothing. Deadlines carry
 * the meaning: an answer within 5 seconds to a 10 second wait must come from the change. One test
 * hangs up in the middle of a wait, and the last one listens on one server while writing through
 * another on the same PostgreSQL database.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "engine/core/AtomicFile.h"
#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

using namespace std::chrono_literals;

class ListenTest : public ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    if (IsSkipped()) return;
    me = server->Anonymous();
    devices = "devices/" + me.uid;
  }
  // The lambda copies the URL and numbers, as the referenced string may be gone before the thread
  // runs. The fixture itself is captured by pointer, so the future must finish before the test
  // ends.
  std::future<HttpAnswer> ListenAsync(const std::string& baseUrl, std::int64_t since, int waitMs = 10000) const {
    return std::async(std::launch::async, [=, this] {
      return HttpCall("GET", baseUrl + "/v1/listen?doc=" + devices + "&since=" + std::to_string(since) +
                                 "&wait=" + std::to_string(waitMs),
                      "", me.idToken);
    });
  }
  Session me;
  std::string devices;
};
QUORREL_ON_BOTH_ENGINES(ListenTest);

TEST_P(ListenTest, AListenerHearsOfAMissingDocumentItsOwnWritesAndDeletions) {
  // Without since the current state comes back at once, even for a document that was never
  // written.
  const auto first = Call("GET", "/v1/listen?doc=" + devices, nullptr, me.idToken);
  ASSERT_EQ(first.status, 200);
  EXPECT_FALSE(first.Json()["exists"].get<bool>()) << "a missing document is a state too";
  EXPECT_EQ(first.Json()["version"], 0);

  // Version 0 is what a missing document reads as, so this listener already knows the state and
  // has to wait.
  auto waiting = ListenAsync(server->Process().BaseUrl(), 0);
  EXPECT_EQ(waiting.wait_for(200ms), std::future_status::timeout) << "nothing changed yet";
  Call("PATCH", "/v1/docs/" + devices, {{"merge", {{"D", "phone"}}}}, me.idToken);
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready);
  const auto written = waiting.get().Json();
  EXPECT_EQ(written["fields"], (nlohmann::json{{"D", "phone"}}));
  EXPECT_EQ(written["version"], 1);

  auto deletion = ListenAsync(server->Process().BaseUrl(), 1);
  // Gives the listener time to be waiting, so that the deletion wakes it and is not merely found
  // on arrival.
  std::this_thread::sleep_for(100ms);
  Call("DELETE", "/v1/docs/" + devices, nullptr, me.idToken);
  ASSERT_EQ(deletion.wait_for(5s), std::future_status::ready);
  const auto deleted = deletion.get().Json();
  EXPECT_FALSE(deleted["exists"].get<bool>());
  // The write made version 1 and the deletion 2, so a listener that knows 1 sees the deletion as
  // news.
  EXPECT_EQ(deleted["version"], 2);
}

TEST_P(ListenTest, AnUnchangedDocumentAnswersNothingUntilTheWaitEnds) {
  Call("PATCH", "/v1/docs/" + devices, {{"merge", {{"D", "phone"}}}}, me.idToken);
  // The document is at version 1 and the listener says so, which leaves the 300 ms running out as
  // the only way to an answer.
  const auto unchanged = ListenAsync(server->Process().BaseUrl(), 1, 300).get();
  EXPECT_EQ(unchanged.status, 204);
  EXPECT_TRUE(unchanged.body.empty());
  EXPECT_TRUE(IsHttpDate(unchanged.headers.at("date")));
  // A change of another document wakes nobody here.
  auto waiting = ListenAsync(server->Process().BaseUrl(), 1, 500);
  Call("PATCH", "/v1/docs/users/" + me.uid, {{"merge", {{"N", "x"}}}}, me.idToken);
  EXPECT_EQ(waiting.get().status, 204);
  // A since that is not a number, or a document without an id, is refused at once and not waited
  // on.
  EXPECT_EQ(Call("GET", "/v1/listen?doc=" + devices + "&since=x", nullptr, me.idToken).status, 400);
  EXPECT_EQ(Call("GET", "/v1/listen?doc=devices", nullptr, me.idToken).status, 400);
}

TEST_P(ListenTest, AClientThatHangsUpWhileWaitingIsLetGo) {
  Call("PATCH", "/v1/docs/" + devices, {{"merge", {{"D", "phone"}}}}, me.idToken);
  // A bare socket is used because the test must close the connection before any answer arrives.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(server->Process().Port());
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const std::string request = "GET /v1/listen?doc=" + devices + "&since=1&wait=20000 HTTP/1.1\r\nHost: x\r\n"
                              "Authorization: Bearer " + me.idToken + "\r\n\r\n";
  ASSERT_EQ(send(fd, request.data(), request.size(), 0), static_cast<ssize_t>(request.size()));
  // The request should be waiting on the server by the time the connection closes.
  std::this_thread::sleep_for(200ms);
  close(fd);
  // The server logs the abandoned wait (status 499) at once instead of after 20 seconds.
  const auto log = server->Dir() / "server.log";
  bool noticed = false;
  // Polls the log for 2.5 seconds at least, well short of the 20 second wait, so a server that
  // noticed only at the end would fail.
  for (int i = 0; i < 50 && !noticed; ++i) {
    std::this_thread::sleep_for(50ms);
    noticed = engine::ReadWholeFile(log).value_or("").find("GET /v1/listen 499") != std::string::npos;
  }
  EXPECT_TRUE(noticed);
  EXPECT_EQ(Call("GET", "/v1/auth/me", nullptr, me.idToken).status, 200) << "the server serves on";
}

TEST(ListenAcrossServersTest, ServersOnOnePostgresqlWakeEachOthersListeners) {
  // This test stands outside the fixture, so it has to check for a usable PostgreSQL itself.
  if (auto why = CloudTestServer::Unavailable(Engine::Postgres)) GTEST_SKIP() << *why;
  CloudTestServer first(Engine::Postgres);
  auto second = first.StartProcess();
  const Session me = first.Anonymous();
  const std::string devices = "devices/" + me.uid;
  auto waiting = std::async(std::launch::async, [&] {
    return HttpCall("GET", second->BaseUrl() + "/v1/listen?doc=" + devices + "&since=0&wait=10000", "", me.idToken);
  });
  std::this_thread::sleep_for(200ms);
  // The write goes through the first server while the listener hangs on the second, so the news
  // has to travel between two processes.
  ASSERT_EQ(first.Call("PATCH", "/v1/docs/" + devices, {{"merge", {{"D", "phone"}}}}, me.idToken).status, 200);
  ASSERT_EQ(waiting.wait_for(5s), std::future_status::ready) << "the other server was woken";
  EXPECT_EQ(waiting.get().Json()["fields"]["D"], "phone");
  // Sessions and writes are shared too: nothing lives in one server's memory.
  EXPECT_EQ(HttpCall("GET", second->BaseUrl() + "/v1/docs/" + devices, "", me.idToken).Json()["version"], 1);
}

}  // namespace
}  // namespace cloud::testing
