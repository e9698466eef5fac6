// Devices on the local network over real UDP on loopback, each on a port of its own, stepped in
// one process on their real clocks.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/LocalPlayer.h"
#include "platform/lan/LanHost.h"
#include "platform/lan/Utf16Text.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// One simulated device. The two raw pointers refer to components owned by the device's world, so
// they are valid only while device lives; the event handlers in Make write to heard through a
// reference to this struct, so it must not move or be copied.
struct LanDevice {
  std::unique_ptr<engine::Device> device;
  LocalMultiplayerHandler* connection = nullptr;
  LocalNetworkDiscovery* discovery = nullptr;
  std::vector<std::string> heard;  // what the connection's events told, as short texts

  // Makes this device the current one for the length of the call. LocalPlayer::Current,
  // DeviceWorld and MultiplayerHandler::Events work on the current device, so code that touches
  // them goes through here; the scope ends after the result has been computed.
  template <class Call>
  auto On(Call call) {
    engine::DeviceScope scope(*device);
    return call();
  }
  // Uses the port that was actually bound, since the requested one is 0. It has a meaning only
  // after Make has connected the device.
  std::string Address() const { return "127.0.0.1:" + std::to_string(discovery->BoundPort()); }
  bool Heard(const std::string& what) const { return std::find(heard.begin(), heard.end(), what) != heard.end(); }
};

class LocalNetworkTest : public ::testing::Test {
 protected:
  // The devices go first, so that none still has its data directory in use when the tree is
  // removed. The error_code overload keeps a failed removal from throwing out of a destructor.
  ~LocalNetworkTest() override {
    devices_.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // A device whose player id is `id`; a host announces to every client made before it.
  LanDevice& Make(const std::string& id, bool host) {
    // Held by pointer, so the reference returned and the ones captured by the event handlers stay
    // good when devices_ grows.
    auto made = std::make_unique<LanDevice>();
    LanDevice& lan = *made;
    // The index keeps two devices with one player id apart: with ann and hal already made, a
    // second ann gets the directory "ann2".
    const auto data = dir_ / (id + std::to_string(devices_.size()));
    std::filesystem::create_directories(data);
    lan.device = std::make_unique<engine::Device>(engine::DeviceOptions{.name = id, .dataDir = data, .randomSeed = 1, .echoLog = false});
    lan.On([&] {
      LocalPlayer::Current().socialId = id;
      LocalPlayer::Current().shortProfile = {{"N", "Name of " + id}, {"A", Json::object()}, {"F", ""}, {"f", "0"}};
      engine::GameObject& object = engine::DeviceWorld().Create("LocalNetwork");
      lan.connection = &object.AddComponent<LocalMultiplayerHandler>();
      lan.discovery = &object.AddComponent<LocalNetworkDiscovery>();
      // Set before ConnectToServer below. Port 0 asks the system for a free port, which lets
      // several devices listen on one machine.
      lan.discovery->port = 0;
      if (host) {
        // This device is not in devices_ yet, so it cannot target itself. A client made after the
        // host is not a target either and hears no announcement from it.
        for (const auto& other : devices_) {
          if (other->discovery && other->discovery->IsClient) lan.discovery->broadcastTargets.push_back(other->Address());
        }
      }
      auto& events = MultiplayerHandler::Events();
      // The handlers are subscribed before ConnectToServer, so that events raised while connecting
      // are recorded too. They turn an event into a short text such as "joined ann" or "status hal
      // 0", which the tests look for in heard.
      events.OnPlayerJoinedOrLeft.Subscribe([&lan](const std::string& user, bool joined) {
        lan.heard.push_back((joined ? "joined " : "left ") + user);
      });
      events.OnUserStatusEvent.Subscribe([&lan](const std::string& user, int status) {
        lan.heard.push_back("status " + user + " " + std::to_string(status));
      });
      events.OnUserDetailsEvent.Subscribe([&lan](const std::string& user, const Json&) { lan.heard.push_back("details " + user); });
      events.OnPlayAgainEvent.Subscribe([&lan](const std::string&, const Json& payload) {
        lan.heard.push_back("play again " + payload.value("I", ""));
      });
      events.OnLoadSceneEvent.Subscribe([&lan](const std::string& user, const Json&) { lan.heard.push_back("load " + user); });
      lan.connection->ConnectToServer(false, host ? LocalMultiplayerHandler::kHost : LocalMultiplayerHandler::kClient);
    });
    devices_.push_back(std::move(made));
    return lan;
  }

  // Gives the devices the real time since the last step plus extraSeconds, which lets a test jump
  // ahead without waiting. The extra is not stored in last_, so the next step is again measured in
  // real time alone.
  void Step(double extraSeconds = 0) {
    const auto now = std::chrono::steady_clock::now();
    const double delta = std::chrono::duration<double>(now - last_).count() + extraSeconds;
    last_ = now;
    for (auto& lan : devices_) lan->device->Step(delta);
  }

  // Tests the condition before stepping, so one that already holds returns true with no step
  // taken. The short sleep leaves real time for packets to travel between steps; the limit is real
  // seconds as well.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 3) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Step();
    }
    return true;
  }

  // A client that has joined the host and been given a slot.
  void JoinAndAdmit(LanDevice& client, LanDevice& host) {
    // Waits until the client holds the host's announcement under the very address string that is
    // then passed to the join.
    ASSERT_TRUE(RunUntil([&] { return client.discovery->broadcastsReceived.contains(host.Address()); }));
    bool joined = false;
    client.On([&] { client.connection->JoinNewRoomAndLeaveOlder(host.Address(), [&](bool ok) { joined = ok; }); });
    // Both ends have to be done: the client's callback has fired and the host has heard the
    // client's details. Confirming the slot earlier would name a player the host does not know
    // yet. The callback writes to a local, so this wait also keeps that local alive until it has
    // fired.
    ASSERT_TRUE(RunUntil([&] { return joined && host.Heard("details " + client.connection->UserId); }));
    host.On([&] { host.connection->UserSlotConfirmed(client.connection->UserId); });
  }

  // The process id keeps test processes that run side by side out of one another's files.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("quorrel-lan-" + std::to_string(::getpid()));
  std::vector<std::unique_ptr<LanDevice>> devices_;
  // Starts at construction, so the first step also covers the time spent making the devices.
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

TEST_F(LocalNetworkTest, AClientHearsTheHostJoinsItAndEntersTheRoomOnlyWhenGivenASlot) {
  LanDevice& client = Make("ann", false);
  LanDevice& host = Make("hal", true);
  ASSERT_TRUE(host.discovery->IsServer && client.discovery->IsClient);
  int announcementsHeard = 0;
  client.On([&] {
    LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Subscribe([&](const HeardHosts&) { ++announcementsHeard; });
  });
  // Waiting for a second announcement gives the size check below its point: the later one replaced
  // the first under the same address instead of adding an entry.
  ASSERT_TRUE(RunUntil([&] { return announcementsHeard >= 2; }, 3));  // one a second, from the start
  ASSERT_EQ(client.discovery->broadcastsReceived.size(), 1u);  // newest per address
  const auto announcement = Json::parse(client.discovery->broadcastsReceived.begin()->second.broadcastData);
  EXPECT_EQ(announcement["I"], "hal");
  EXPECT_EQ(announcement["N"], "Name of hal");
  EXPECT_EQ(announcement["T"].get<std::string>().size(), 3u);
  EXPECT_TRUE(host.discovery->broadcastsReceived.empty());  // a host hears no announcements

  bool joined = false;
  client.On([&] { client.connection->JoinNewRoomAndLeaveOlder(host.Address(), [&](bool ok) { joined = ok; }); });
  ASSERT_TRUE(RunUntil([&] { return host.Heard("details ann"); }));
  EXPECT_TRUE(joined);
  EXPECT_EQ(client.connection->MasterUserId, "hal");
  EXPECT_TRUE(client.Heard("joined hal"));
  EXPECT_TRUE(host.connection->PlayersData.contains("ann"));
  // The host knows the player by now, but knowing is not admitting: the room count stays 0 until
  // UserSlotConfirmed, which also raises "joined ann" on the host.
  EXPECT_EQ(host.discovery->PlayersInRoom(), 0);
  host.On([&] { host.connection->UserSlotConfirmed("ann"); });
  EXPECT_TRUE(host.Heard("joined ann"));
  EXPECT_EQ(host.discovery->PlayersInRoom(), 1);

  // The host starts: the room hears the scene load, the announcements stop.
  const bool alone = host.On([&] { return host.connection->DisconnectIfSinglePlayerOrSendSceneLoadCommand(); });
  // Ann holds a slot, so the host is not a single player: the call returns false and sends the
  // scene load instead of disconnecting.
  EXPECT_FALSE(alone);
  EXPECT_FALSE(host.discovery->IsBroadcasting());
  ASSERT_TRUE(RunUntil([&] { return client.Heard("load hal"); }));
}

TEST_F(LocalNetworkTest, AHostNotHeardForFiveSecondsIsForgotten) {
  LanDevice& client = Make("ann", false);
  LanDevice& host = Make("hal", true);
  ASSERT_TRUE(RunUntil([&] { return !client.discovery->broadcastsReceived.empty(); }));
  host.On([&] { host.discovery->Disconnect(); });
  // The age of an announcement is measured on the client's clock. The jump to about 4.5 seconds
  // stays under the limit of five, and the next one brings it to about 5.5, which is past it.
  Step(4.5);
  EXPECT_FALSE(client.discovery->broadcastsReceived.empty());
  Step(1);
  EXPECT_TRUE(client.discovery->broadcastsReceived.empty());
  // The host's component starts again.
  EXPECT_TRUE(host.On([&] { return host.discovery->Initialize() && host.discovery->StartAsServer(); }));
  // A second start while the first is running is refused with false and a log line, and leaves the
  // running server as it is.
  EXPECT_FALSE(host.On([&] { return host.discovery->StartAsServer(); }));
  EXPECT_TRUE(host.device->GetLog().Contains("NetworkDiscovery StartAsServer already started"));
}

TEST_F(LocalNetworkTest, TheHostRelaysABroadcastUnderItsFirstSenderAndDropsForgedOnes) {
  LanDevice& ann = Make("ann", false);
  LanDevice& bob = Make("bob", false);
  LanDevice& host = Make("hal", true);
  JoinAndAdmit(ann, host);
  JoinAndAdmit(bob, host);
  // The clients are connected to the host and not to each other, so Bob can hear this only by
  // relay. The text must name ann, the first sender, and not hal, whose connection delivered it.
  ann.On([&] { ann.connection->SendPlayAgainCommand(); });
  ASSERT_TRUE(RunUntil([&] { return bob.Heard("play again ann"); }));
  EXPECT_TRUE(host.Heard("play again ann"));
  EXPECT_FALSE(ann.Heard("play again ann"));  // never back to its sender
  host.On([&] { host.connection->SendPlayAgainCommand(); });
  ASSERT_TRUE(RunUntil([&] { return ann.Heard("play again hal") && bob.Heard("play again hal"); }));

  // Ann's connection speaking for Bob, or a client loading the scene: dropped, not relayed.
  const auto annConnection = std::find_if(host.discovery->connectedUsers.begin(), host.discovery->connectedUsers.end(),
                                          [](const auto& entry) { return entry.second == "ann"; })->first;
  // The count before the three messages. Had one of them been relayed, Bob would end up with more
  // than one new text.
  const std::size_t bobHeard = bob.heard.size();
  host.On([&] {
    // The first claims bob on Ann's connection, the second names no sender, and the third names
    // ann correctly but has "L" in "W", the scene load that a client may not send.
    for (const Json& forged : {Json{{"T", "G"}, {"W", "Y"}, {"D", Json::object()}, {"LAN_USER_ID", "bob"}},
                               Json{{"T", "G"}, {"W", "Y"}, {"D", Json::object()}},
                               Json{{"T", "G"}, {"W", "L"}, {"D", Json::object()}, {"LAN_USER_ID", "ann"}}}) {
      // Handed straight to the host's receiving method under Ann's connection, since Ann's own
      // handler would not write such messages.
      host.discovery->OnDataRecieved(annConnection, platform::lan::EncodeUtf16Le(forged.dump()));
    }
  });
  ann.On([&] { ann.connection->SendPlayAgainCommand(); });  // a marker that comes after them
  ASSERT_TRUE(RunUntil([&] { return bob.heard.size() > bobHeard; }));
  EXPECT_EQ(bob.heard.back(), "play again ann");
  EXPECT_EQ(bob.heard.size(), bobHeard + 1);
  EXPECT_TRUE(host.device->GetLog().Contains("not its connection's user"));
}

TEST_F(LocalNetworkTest, AConnectionMustNotClaimTheHostsIdOrNone) {
  LanDevice& host = Make("hal", true);
  // A bare transport end instead of a LocalMultiplayerHandler, so that the test decides what the
  // messages contain. The reference taken from it below depends on program staying in scope.
  auto program = platform::lan::LanHost::Open({.port = 0});
  ASSERT_TRUE(program);
  auto& other = *program.value();
  const auto connection = other.Connect("127.0.0.1", static_cast<std::uint16_t>(host.discovery->BoundPort()));
  ASSERT_TRUE(connection);
  // RunUntil calls this between steps, so the bare end is polled here while the host is stepped,
  // and the two can finish connecting.
  const auto connected = [&] {
    for (const auto& event : other.Poll()) {
      if (event.kind == platform::lan::LanEvent::Kind::Connected) return true;
    }
    return false;
  };
  ASSERT_TRUE(RunUntil(connected));
  const Json details{{"T", "R"}, {"W", "D"}, {"D", {{"N", "x"}, {"A", Json::object()}, {"F", ""}}}};
  // The host's own id, an empty one, a number instead of a string, and an id with a blank in it:
  // none of them may be taken as a user.
  for (const Json& claim : {Json("hal"), Json(""), Json(42), Json("has blank")}) {
    Json message = details;
    message["LAN_USER_ID"] = claim;
    ASSERT_TRUE(other.Send(connection.value(), platform::lan::EncodeUtf16Le(message.dump())));
  }
  // The acceptable id goes last on the same connection, as a marker. One "details" text in total
  // then means the four claims before it raised none, and that refusing them did not cost the
  // connection.
  Json honest = details;
  honest["LAN_USER_ID"] = "eve";
  ASSERT_TRUE(other.Send(connection.value(), platform::lan::EncodeUtf16Le(honest.dump())));
  ASSERT_TRUE(RunUntil([&] { return host.Heard("details eve"); }));
  EXPECT_EQ(std::count_if(host.heard.begin(), host.heard.end(), [](const std::string& h) { return h.starts_with("details"); }), 1);
}

TEST_F(LocalNetworkTest, APlayerWhoComesBackOnANewConnectionKeepsItsPlaceAsOneUser) {
  LanDevice& ann = Make("ann", false);
  LanDevice& host = Make("hal", true);
  JoinAndAdmit(ann, host);
  // Ann's app restarts: a new device with the same player id; the old one is silent meanwhile.
  LanDevice& again = Make("ann", false);
  // This device was made after the host and is not among its targets, so it is handed the rooms
  // the old device had heard.
  again.discovery->broadcastsReceived = ann.discovery->broadcastsReceived;
  bool joined = false;
  again.On([&] { again.connection->JoinNewRoomAndLeaveOlder(host.Address(), [&](bool ok) { joined = ok; }); });
  // The first "joined ann" came from the slot given in JoinAndAdmit. The second appears without
  // another UserSlotConfirmed, because the returning player keeps the place it had.
  ASSERT_TRUE(RunUntil([&] { return joined && std::count(host.heard.begin(), host.heard.end(), "joined ann") == 2; }));
  EXPECT_EQ(host.discovery->connectedUsers.size(), 1u);
  EXPECT_EQ(host.discovery->PlayersInRoom(), 1);
  EXPECT_FALSE(host.Heard("left ann"));
  host.On([&] { host.connection->SendLoadSceneCommand(Json::object()); });
  ASSERT_TRUE(RunUntil([&] { return again.Heard("load hal"); }));
  // The old device is still being stepped, so its silence shows that the room's messages now go to
  // the new connection alone.
  EXPECT_FALSE(ann.Heard("load hal"));
}

TEST_F(LocalNetworkTest, AClientWhoseHostVanishesIsToldAndBecomesItsOwnMaster) {
  LanDevice& ann = Make("ann", false);
  LanDevice& host = Make("hal", true);
  JoinAndAdmit(ann, host);
  host.On([&] { host.discovery->Disconnect(); });
  // The client sends nothing here; losing the connection is enough to raise both the leave and the
  // status event, and to make its own id the master again.
  ASSERT_TRUE(RunUntil([&] { return ann.Heard("left hal"); }));
  EXPECT_TRUE(ann.Heard("status hal 0"));
  EXPECT_EQ(ann.connection->MasterUserId, "ann");
}

TEST_F(LocalNetworkTest, JoinsThatCannotWorkFailAtOnce) {
  LanDevice& ann = Make("ann", false);
  std::vector<bool> results;
  ann.On([&] {
    ann.connection->JoinNewRoomAndLeaveOlder("::1", [&](bool ok) { results.push_back(ok); });
    ann.connection->JoinNewRoomAndLeaveOlder("no address", [&](bool ok) { results.push_back(ok); });
  });
  // No step was taken since the calls, so both callbacks have run inside JoinNewRoomAndLeaveOlder
  // itself. An IPv6 address is refused just like text that is no address.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  // The prefix of an IPv4 address mapped into IPv6 and a trailing port are both cut off; three
  // number groups instead of four give no address at all.
  EXPECT_EQ(LocalNetworkDiscovery::GetIPAddress("::ffff:192.168.1.20"), "192.168.1.20");
  EXPECT_EQ(LocalNetworkDiscovery::GetIPAddress("10.0.0.7:8597"), "10.0.0.7");
  EXPECT_FALSE(LocalNetworkDiscovery::GetIPAddress("1.2.3:8597"));
}

TEST_F(LocalNetworkTest, BrokenAnnouncementsAndMessagesAreIgnoredWithALine) {
  LanDevice& ann = Make("ann", false);
  // After the two byte errors come JSON that breaks off, an array in place of an object, an object
  // without "I", one without "T", and 70000 blanks, which are 140000 bytes once encoded and hold
  // no JSON value.
  const std::vector<std::vector<std::uint8_t>> broken{
      {0x7B},                    // an odd byte count
      {0x3C, 0xD8, 0x7B, 0x00},  // an unpaired surrogate
      platform::lan::EncodeUtf16Le("{\"I\":"),
      platform::lan::EncodeUtf16Le("[1,2]"),
      platform::lan::EncodeUtf16Le("{\"T\":\"000\"}"),
      platform::lan::EncodeUtf16Le("{\"I\":\"hal\"}"),
      platform::lan::EncodeUtf16Le(std::string(70000, ' ')),
  };
  ann.On([&] {
    for (const auto& payload : broken) ann.discovery->OnBroadcastRecieved("10.0.0.9:8597", payload);
    for (const auto& payload : broken) ann.discovery->OnDataRecieved(7, payload);
  });
  EXPECT_TRUE(ann.discovery->broadcastsReceived.empty());
  // The seven payloads went through both receiving methods, so seven lines of each kind are
  // expected: one line for a refused payload, no more and no fewer.
  const auto& lines = ann.device->GetLog().Lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Ignored an announcement") != std::string::npos; }),
            static_cast<long>(broken.size()));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Ignored a message") != std::string::npos; }),
            static_cast<long>(broken.size()));
}

}  // namespace
}  // namespace quorrel
