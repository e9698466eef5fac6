// One action of a match replayed on the three other devices through a private Prosody on
// loopback: a per-turn message published by one of four clients in a room, timed until the last
// of the other three has it, every client serviced in a tight loop (a phone's frame adds its own
// wait on top). Reports the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/LocalChatServer.h"

namespace {

using namespace platform::chat;
using Clock = std::chrono::steady_clock;

class Counter final : public ChatListener {
 public:
  int received = 0;
  bool connected = false;
  bool subscribed = false;
  void OnConnected() override { connected = true; }
  void OnSubscribed(const std::string&, SubscribeResult result) override { subscribed = result == SubscribeResult::Subscribed; }
  void OnPublicMessage(const std::string&, const std::string&, const nlohmann::json&) override { ++received; }
};

struct Room {
  LocalChatServer server;
  std::vector<std::unique_ptr<XmppChatClient>> clients;
  std::vector<Counter> seen = std::vector<Counter>(4);
  bool ready = false;

  Room() {
    if (!server.Start()) return;
    auto tokens = std::make_shared<SelfHostedTokenSource>(LoadTokenKey(server.KeyFile()).value());
    for (int i = 0; i < 4; ++i) {
      clients.push_back(std::make_unique<XmppChatClient>(XmppClientOptions{.defaultServer = server.Address()}, tokens));
      clients.back()->SetListener(&seen[static_cast<std::size_t>(i)]);
      (void)clients.back()->Connect({"quorrel", "1.0.2", "bench" + std::to_string(i), ""});
    }
    if (!ServiceUntil([&] { return std::all_of(seen.begin(), seen.end(), [](const Counter& c) { return c.connected; }); })) return;
    for (std::size_t i = 0; i < clients.size(); ++i) {
      clients[i]->Subscribe("match-room", 4);
      if (!ServiceUntil([&] { return seen[i].subscribed; })) return;
    }
    ready = ServiceUntil([&] { return clients[0]->Subscribers("match-room").size() == 4; });
  }
  template <class Done>
  bool ServiceUntil(Done done, double seconds = 10) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (Clock::now() > end) return false;
      for (auto& client : clients) client->Service();
    }
    return true;
  }
};

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

void BM_ActionReplayedOnThreeDevices(benchmark::State& state) {
  if (!LocalChatServer::Installed()) {
    state.SkipWithError("prosody is not installed");
    return;
  }
  Room room;
  if (!room.ready) {
    state.SkipWithError("the room did not fill");
    return;
  }
  // A per-turn message of the size a match sends.
  const nlohmann::json message = {
      {"T", "G"}, {"W", "E"}, {"D", {{"I", "41"}, {"S", "-1498392781"}, {"L", "0"}, {"c", "20"}, {"i", "2"}, {"p", {"-2", "7D"}}}}};
  std::vector<double> latencies;
  int sender = 0;
  for (auto _ : state) {
    std::vector<int> before;
    for (const Counter& c : room.seen) before.push_back(c.received);
    const auto start = Clock::now();
    (void)room.clients[static_cast<std::size_t>(sender)]->Publish("match-room", message);
    const bool arrived = room.ServiceUntil([&] {
      for (std::size_t k = 0; k < 4; ++k) {
        if (static_cast<int>(k) != sender && room.seen[k].received == before[k]) return false;
      }
      return true;
    });
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (!arrived) {
      state.SkipWithError("a message was lost");
      return;
    }
    state.SetIterationTime(seconds);
    latencies.push_back(seconds * 1000);
    sender = (sender + 1) % 4;
    // The sender's own copy too, so the next round starts with nothing on its way.
    room.ServiceUntil([&] { return std::all_of(room.seen.begin(), room.seen.end(), [&](const Counter& c) { return c.received == room.seen[0].received; }); }, 1);
  }
  state.counters["p50_ms"] = Percentile(latencies, 0.50);
  state.counters["p99_ms"] = Percentile(latencies, 0.99);
}
BENCHMARK(BM_ActionReplayedOnThreeDevices)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
