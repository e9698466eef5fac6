#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

using KillTest = ApiTest;
QUORREL_ON_BOTH_ENGINES(KillTest);

// Writers merge one new key after another into their own documents while the server is killed
// with SIGKILL; after a restart every write that was answered 200 is there.
TEST_P(KillTest, AServerKilledDuringWritesLosesNoAcknowledgedWrite) {
  constexpr std::size_t kWriters = 4;
  constexpr int kRounds = 3;
  std::vector<Session> sessions;
  for (std::size_t i = 0; i < kWriters; ++i) sessions.push_back(server->Anonymous());
  std::vector<int> acknowledged(kWriters, 0);  // keys "k1".."kN" answered 200, per writer
  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < kRounds; ++round) {
    std::vector<std::thread> writers;
    for (std::size_t w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        for (int key = acknowledged[w] + 1;; ++key) {
          const HttpAnswer answer = Call("PATCH", "/v1/docs/users/" + sessions[w].uid,
                                         {{"merge", {{"k" + std::to_string(key), key}}}}, sessions[w].idToken);
          if (answer.status != 200) return;
          acknowledged[w] = key;
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<>(100, 300)(random)));
    server->Process().Kill();
    for (auto& writer : writers) writer.join();
    server->Restart();
    for (std::size_t w = 0; w < kWriters; ++w) {
      const auto fields = Call("GET", "/v1/docs/users/" + sessions[w].uid, nullptr, sessions[w].idToken).Json()["fields"];
      ASSERT_GT(acknowledged[w], 0) << "writer " << w << " wrote nothing in round " << round;
      for (int key = 1; key <= acknowledged[w]; ++key) {
        ASSERT_EQ(fields.value("k" + std::to_string(key), 0), key) << "writer " << w << " lost key " << key;
      }
      // A write that was cut off may have landed or not; the next round goes on after it.
      while (fields.contains("k" + std::to_string(acknowledged[w] + 1))) ++acknowledged[w];
    }
  }
}

}  // namespace
}  // namespace cloud::testing
