// The local network over real UDP on loopback, devices stepped in one process as fast as they go:
// how soon a joiner lists a host that just started (goal <= 1.1 s), how soon the host has the
// first message of a joiner that pressed Join (goal <= 50 ms), and how long a client's action
// takes to reach the three other devices through the host (p50 and p99 over the runs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/LocalPlayer.h"

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;
using quorrel::LocalMultiplayerHandler;
using quorrel::LocalNetworkDiscovery;

// The two pointers are borrowed: the components belong to a game object in the device's world, so
// they are good only while the device lives.
struct Lan {
  std::unique_ptr<engine::Device> device;
  LocalMultiplayerHandler* connection = nullptr;
  LocalNetworkDiscovery* discovery = nullptr;
  // The port is asked for at each call because Make requests port 0, so the number is known only
  // once the socket is bound. Other devices use this string both as a broadcast target and as the
  // key of a listed host.
  std::string Address() const { return "127.0.0.1:" + std::to_string(discovery->BoundPort()); }
};

class Room {
 public:
  // Members would be destroyed only after this body, so the devices are cleared by hand first;
  // otherwise the directory would be removed while they still existed. The error_code overload
  // keeps a failed removal from throwing out of the destructor.
  ~Room() {
    devices_.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Builds a device, sets up its player and starts its connection as host or client. The returned
  // reference stays good when later calls grow the vector, since the vector holds pointers and the
  // Lan itself does not move. The device count in the directory name keeps two devices with the
  // same id apart.
  Lan& Make(const std::string& id, bool host, std::vector<std::string> targets = {}) {
    auto lan = std::make_unique<Lan>();
    const auto data = dir_ / (id + std::to_string(devices_.size()));
    std::filesystem::create_directories(data);
    lan->device = std::make_unique<engine::Device>(engine::DeviceOptions{.name = id, .dataDir = data, .randomSeed = 1, .echoLog = false});
    engine::DeviceScope scope(*lan->device);
    quorrel::LocalPlayer::Current().socialId = id;
    quorrel::LocalPlayer::Current().shortProfile = {{"N", id}, {"A", Json::object()}, {"F", ""}, {"f", "0"}};
    engine::GameObject& object = engine::DeviceWorld().Create("LocalNetwork");
    lan->connection = &object.AddComponent<LocalMultiplayerHandler>();
    lan->discovery = &object.AddComponent<LocalNetworkDiscovery>();
    // Port 0 lets the system pick a free port, so several devices can share the loopback address.
    // Port and targets are set before ConnectToServer starts the connection.
    lan->discovery->port = 0;
    lan->discovery->broadcastTargets = std::move(targets);
    lan->connection->ConnectToServer(false, host ? LocalMultiplayerHandler::kHost : LocalMultiplayerHandler::kClient);
    devices_.push_back(std::move(lan));
    return *devices_.back();
  }

  // Steps every device until the condition holds; false after 5 s.
  bool RunUntil(const std::function<bool()>& condition) {
    const auto end = Clock::now() + std::chrono::seconds(5);
    auto last = Clock::now();
    while (!condition()) {
      if (Clock::now() > end) return false;
      const auto now = Clock::now();
      for (auto& lan : devices_) lan->device->Step(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    return true;
  }

  template <class Call>
  static void On(Lan& lan, Call call) {
    engine::DeviceScope scope(*lan.device);
    call();
  }

 private:
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("quorrel-lan-bench-" + std::to_string(::getpid()));
  std::vector<std::unique_ptr<Lan>> devices_;
};

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The joiner is made first because the host needs its address as a broadcast target. The clock
// starts before the host is made, so building that device counts towards the result. A fresh room
// for each iteration means no listing is left from the one before.
void BM_HostStartedToListedOnJoiner(benchmark::State& state) {
  for (auto _ : state) {
    Room room;
    Lan& joiner = room.Make("ann", false);
    const auto started = Clock::now();
    Lan& host = room.Make("hal", true, {joiner.Address()});
    if (!room.RunUntil([&] { return joiner.discovery->broadcastsReceived.contains(host.Address()); })) {
      state.SkipWithError("the host was never listed");
      return;
    }
    state.SetIterationTime(Seconds(started));
  }
}
BENCHMARK(BM_HostStartedToListedOnJoiner)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_JoinToFirstMessage(benchmark::State& state) {
  for (auto _ : state) {
    Room room;
    Lan& joiner = room.Make("ann", false);
    Lan& host = room.Make("hal", true, {joiner.Address()});
    if (!room.RunUntil([&] { return joiner.discovery->broadcastsReceived.contains(host.Address()); })) {
      state.SkipWithError("the host was never listed");
      return;
    }
    // Discovery is finished by now, so only the way from the join call to the host holding the
    // entry for "ann", the id given to Make, is timed.
    const auto pressed = Clock::now();
    Room::On(joiner, [&] { joiner.connection->JoinNewRoomAndLeaveOlder(host.Address(), nullptr); });
    if (!room.RunUntil([&] { return host.connection->PlayersData.contains("ann"); })) {
      state.SkipWithError("the host never had the joiner's details");
      return;
    }
    state.SetIterationTime(Seconds(pressed));
  }
}
BENCHMARK(BM_JoinToFirstMessage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// One client's per-turn message, relayed by the host, until the last of the three others has
// dispatched it to its match data.
void BM_ActionReachesTheThreeOthers(benchmark::State& state) {
  Room room;
  std::vector<Lan*> clients{&room.Make("ann", false), &room.Make("bob", false), &room.Make("cid", false)};
  std::vector<std::string> targets;
  for (Lan* client : clients) targets.push_back(client->Address());
  Lan& host = room.Make("hal", true, targets);
  // Clients join one after another: each must hear the host, appear in its player data and have
  // its slot confirmed before the next one starts.
  for (Lan* client : clients) {
    if (!room.RunUntil([&] { return client->discovery->broadcastsReceived.contains(host.Address()); })) {
      state.SkipWithError("a client never heard the host");
      return;
    }
    Room::On(*client, [&] { client->connection->JoinNewRoomAndLeaveOlder(host.Address(), nullptr); });
    const std::string id = client->connection->UserId;
    if (!room.RunUntil([&] { return host.connection->PlayersData.contains(id); })) {
      state.SkipWithError("a client never joined");
      return;
    }
    Room::On(host, [&] { host.connection->UserSlotConfirmed(id); });
  }
  int arrived = 0;
  // The sender, clients[0], is left out, so one message raises the counter once on the host and
  // once on each of the other two clients. That is where the 3 awaited below comes from.
  for (Lan* receiver : {&host, clients[1], clients[2]}) {
    Room::On(*receiver, [&] {
      quorrel::MultiplayerHandler::Events().OnGameDataEvent.Subscribe([&](const std::string&, const Json&) { ++arrived; });
    });
  }
  std::vector<double> samples;
  int id = 1;
  for (auto _ : state) {
    arrived = 0;
    // Only the id changes from one message to the next, so each is a new message with otherwise
    // equal content.
    const Json turn{{"I", std::to_string(id++)}, {"S", "12345"}, {"L", "1"}, {"c", "4"}, {"i", "1"}, {"p", {"-2", "7H"}}};
    const auto sent = Clock::now();
    Room::On(*clients[0], [&] { clients[0]->connection->SendGameData(turn); });
    if (!room.RunUntil([&] { return arrived == 3; })) {
      state.SkipWithError("the action did not reach everybody");
      return;
    }
    samples.push_back(Seconds(sent));
    state.SetIterationTime(samples.back());
  }
  std::sort(samples.begin(), samples.end());
  // Picks from the sorted samples by rank. With 500 samples, 0.5 gives index 250 and 0.99 gives
  // index 495; the min keeps a q of 1 on the last element.
  const auto at = [&](double q) { return samples[std::min(samples.size() - 1, static_cast<std::size_t>(q * static_cast<double>(samples.size())))]; };
  state.counters["p50_ms"] = at(0.5) * 1000;
  state.counters["p99_ms"] = at(0.99) * 1000;
}
BENCHMARK(BM_ActionReachesTheThreeOthers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);

}  // namespace

BENCHMARK_MAIN();
