// Match searches of several devices over the in-process chat service on one virtual clock: which
// channel each one lands in, who is master, when the search ends, who sits where, and what a
// device does when the server is down or another player sends what is not its to send.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/matchmaking/ChannelNames.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "platform/chat/InProcessChatService.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/LocalChatServer.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using platform::chat::InProcessChatService;

// The three pointers borrow components owned by the device's world, so they are good only while
// device lives.
struct Searcher {
  std::string userId;
  std::unique_ptr<engine::Device> device;
  ChatServiceHandler* connection = nullptr;
  MultiplayerDataController* data = nullptr;
  MatchSearchController* search = nullptr;
  // Empty until onLoadMatch fires. Tests therefore read it in two ways: EXPECT_FALSE(x.loaded)
  // means no match has been loaded yet, while *x.loaded tells which kind it was.
  std::optional<bool> loaded;  // the match it loaded: true with others, false alone
  std::vector<SearchPopup> popups;
};

// Keeps one clock for the chat service and the devices: Step moves them all by the same frame, so
// twenty seconds of waiting cost only as long as the frames take to compute, unless a real server
// is in use.
class SearchTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  // The devices go before their data directories are removed. The error_code overload keeps a
  // failed removal from throwing out of the destructor.
  ~SearchTest() override {
    searchers_.clear();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The returned reference survives later calls, since the vector holds pointers and growing it
  // does not move the Searcher itself. It ends when the searcher is erased or the list is cleared.
  Searcher& Add(const std::string& userId, bool team = false) {
    auto searcher = std::make_unique<Searcher>();
    searcher->userId = userId;
    std::filesystem::create_directories(dir_ / userId);
    // The seed follows the number of searchers already added: 5 for the first, 6 for the second.
    // Devices in one test draw different random numbers, yet a rerun repeats them.
    searcher->device = std::make_unique<engine::Device>(engine::DeviceOptions{
        .name = userId, .dataDir = dir_ / userId, .randomSeed = searchers_.size() + 5, .echoLog = false});
    // MatchSettings::Current and LocalPlayer::Current resolve to the device in scope, so the
    // settings below land on this searcher and not on one added earlier.
    engine::DeviceScope scope(*searcher->device);
    auto& settings = MatchSettings::Current();
    settings.Is2v2 = team;
    settings.Mode = GameMode::Default;
    LocalPlayer::Current().cloudUserId = userId;
    LocalPlayer::Current().shortProfile = {{"N", userId}, {"A", nlohmann::json::object()}, {"F", ""}, {"f", "0"}};
    engine::World& world = searcher->device->GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    // Kept across scene loads, as is the screen below, because the test goes on reading these
    // components through plain pointers after a match has loaded.
    world.KeepAcrossScenes(carrier);
    searcher->connection = &carrier.AddComponent<ChatServiceHandler>();
    // Which service to use is decided when a client is made, not here, so UseRealServer also
    // reaches a searcher added earlier that has not connected yet.
    searcher->connection->clientFactory = [this]() -> std::unique_ptr<platform::chat::ChatClient> {
      if (xmppServer_) return std::make_unique<platform::chat::XmppChatClient>(*xmppServer_, xmppTokens_);
      return service_.NewClient();
    };
    searcher->data = &carrier.AddComponent<MultiplayerDataController>();
    engine::GameObject& screen = world.Create("MatchSearch");
    world.KeepAcrossScenes(screen);
    searcher->search = &screen.AddComponent<MatchSearchController>();
    // The callbacks capture the address of the Searcher. The local unique_ptr is moved from a few
    // lines below, so capturing it by reference would leave them with a dangling name.
    Searcher* self = searcher.get();
    // Setting this also keeps the controller from loading the table scene, so a test sees the
    // decision without starting a match.
    searcher->search->onLoadMatch = [self](bool multiplayer) { self->loaded = multiplayer; };
    searcher->search->onPopup = [self](const SearchPopup& popup) { self->popups.push_back(popup); };
    searchers_.push_back(std::move(searcher));
    return *searchers_.back();
  }

  // Runs inside the searcher's own scope, so Is2v2 is the value Add gave that device. The empty
  // partner and null profile start a 2v2 search as a solo player.
  void Search(Searcher& searcher) {
    engine::DeviceScope scope(*searcher.device);
    if (MatchSettings::Current().Is2v2) {
      searcher.search->StartHosting("", nlohmann::json());
    } else {
      searcher.search->JoinRandomRoom();
    }
  }

  void Step() {
    // The service's time moves before the devices step, so each frame they run against the
    // service's new time.
    service_.AdvanceTime(kFrame);
    // A real server's answers take real time; its clients are read every frame as in the game.
    if (xmppServer_) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
    // Devices step in the order they were added.
    for (auto& searcher : searchers_) searcher->device->Step(kFrame);
  }

  // The searchers of this test go through a private chat server instead of the in-process one.
  void UseRealServer(const platform::chat::LocalChatServer& server) {
    // Takes effect for connections made afterwards, so it has to run before the first search of
    // the test.
    const auto key = platform::chat::LoadTokenKey(server.KeyFile());
    ASSERT_TRUE(key) << key.error().message;
    xmppTokens_ = std::make_shared<platform::chat::SelfHostedTokenSource>(key.value());
    xmppServer_ = platform::chat::XmppClientOptions{.defaultServer = server.Address()};
  }
  // The condition is checked before each step and once more after the last one. A condition that
  // already holds costs no time, and one that the final frame makes true still counts.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  // The condition never holds, so the whole time passes; Run(0.5) is about 15 frames.
  void Run(double seconds) { RunUntil([] { return false; }, seconds); }

  // Ids come in list order, with bots included as entries such as B1. That order is the same on
  // devices that agree on the seating, while localIndex differs from device to device.
  static std::vector<std::string> SeatIds(const Searcher& searcher) {
    std::vector<std::string> ids;
    for (const auto& seat : searcher.data->OnlinePlayers) ids.push_back(seat.userId);
    return ids;
  }

  // The process id keeps test processes that run side by side out of each other's directories.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("quorrel-search-" + std::to_string(::getpid()));
  // Declared before searchers_, and so destroyed after it: members go in reverse order, and the
  // clients were made by this service.
  InProcessChatService service_;
  std::optional<platform::chat::XmppClientOptions> xmppServer_;
  std::shared_ptr<platform::chat::SelfHostedTokenSource> xmppTokens_;
  std::vector<std::unique_ptr<Searcher>> searchers_;
};

TEST_F(SearchTest, OverARealChatServerFourSearchersMeetInOneGameRoomAndTheFifthWaitsInTheNextChannel) {
  // Skipped rather than failed, as the server program is an optional part of the machine running
  // the tests.
  if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "prosody is not installed";
  platform::chat::LocalChatServer server;
  const auto started = server.Start();
  ASSERT_TRUE(started.ok()) << started.error().message;
  UseRealServer(server);
  std::vector<Searcher*> five;
  for (const char* id : {"ann", "bob", "cid", "dan", "eve"}) {
    five.push_back(&Add(id));
    Search(*five.back());
    Run(0.5);  // one after another, each in its channel before the next comes
  }
  // The limit also proves that the fourth arrival cut the wait short: the first searcher has been
  // waiting about 2.5 s here, and 2.5 + 15 = 17.5 s is still less than the 20 s of a full wait.
  ASSERT_TRUE(RunUntil([&] { return five[0]->loaded && five[1]->loaded && five[2]->loaded && five[3]->loaded; }, 15));
  const std::string room = five[0]->connection->RoomName;
  EXPECT_FALSE(IsSearchChannel(room));
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(*five[k]->loaded);
    EXPECT_EQ(five[k]->connection->RoomName, room);
    // Comparing with the first device's list checks that the seat order was agreed on, not just
    // that the same people are present.
    EXPECT_EQ(SeatIds(*five[k]), SeatIds(*five[0]));
  }
  // The first channel was taken by four, so the fifth opened number 2 and, being first in it, is
  // its master.
  EXPECT_EQ(five[4]->connection->RoomName, SearchChannelName(SearchKind::Singles, 2, "000"));
  EXPECT_TRUE(five[4]->connection->IsMaster());
  EXPECT_FALSE(five[4]->loaded);
}

TEST_F(SearchTest, FiveSearchersFillTheFirstChannelAndTheFifthWaitsAsMasterOfTheSecond) {
  std::vector<Searcher*> five;
  for (const char* id : {"ann", "bob", "cid", "dan", "eve"}) {
    five.push_back(&Add(id));
    Search(*five.back());
    Run(0.2);  // they come one after another
  }
  const std::string first = SearchChannelName(SearchKind::Singles, 1, "000");
  const std::string second = SearchChannelName(SearchKind::Singles, 2, "000");
  // Spelled out in full on purpose: players meet only if their devices build the same text, so a
  // changed format has to show up here.
  EXPECT_EQ(first, "randommatchmaking_1_000_v1.0.2");
  EXPECT_EQ(five[4]->connection->RoomName, second);
  EXPECT_TRUE(five[4]->connection->IsMaster());
  EXPECT_EQ(five[0]->connection->MasterUserId, "ann");

  // The fourth arrival ends the search at once: the four move to one game room long before 20 s.
  ASSERT_TRUE(RunUntil([&] { return five[0]->loaded && five[1]->loaded && five[2]->loaded && five[3]->loaded; }, 8));
  const std::string room = five[0]->connection->RoomName;
  EXPECT_FALSE(IsSearchChannel(room));
  EXPECT_EQ(room.size(), 36u);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_TRUE(*five[k]->loaded);
    EXPECT_EQ(five[k]->connection->RoomName, room);
    EXPECT_EQ(five[k]->connection->MasterUserId, "ann");
    EXPECT_EQ(SeatIds(*five[k]), SeatIds(*five[0]));
  }
  // The master stays ann through the move to the game room and takes the first entry of the list.
  EXPECT_EQ(SeatIds(*five[0]).front(), "ann");
  for (const auto& id : SeatIds(*five[0])) EXPECT_FALSE(IsBotUserId(id));
  EXPECT_FALSE(five[4]->loaded);
  // Nobody else comes: the fifth plays alone against bots after its wait.
  ASSERT_TRUE(RunUntil([&] { return five[4]->loaded.has_value(); }, 30));
  EXPECT_FALSE(*five[4]->loaded);
}

TEST_F(SearchTest, APlayerAloneGetsBotsWithGuestProfilesAfterTheWait) {
  Searcher& alone = Add("ann");
  Search(alone);
  Run(0.5);
  EXPECT_TRUE(alone.search->statusText.starts_with("Waiting for players (Est: ")) << alone.search->statusText;
  // This ends at about 19.5 s, just inside the wait of 20 s; the next 2 s lead to about 21.5 s,
  // past the wait and the finish delay of 1 s.
  Run(19);
  EXPECT_FALSE(alone.loaded) << "the wait lasts 20 s";
  Run(2);
  // The mixed-case text belongs to a player left alone; with company the screen shows the capitals
  // checked in the test of two players.
  EXPECT_EQ(alone.search->statusText, "All players joined.");
  ASSERT_TRUE(RunUntil([&] { return alone.loaded.has_value(); }, 4));
  EXPECT_FALSE(*alone.loaded);
  EXPECT_FALSE(alone.data->IsMultiplayer);
  // Seat 0 is the player's own. The other three need a made-up name of nine characters, which is
  // "Guest" and four more.
  for (std::size_t seat = 1; seat < 4; ++seat) {
    const std::string name = alone.search->seatProfiles[seat].value("N", "");
    EXPECT_TRUE(name.starts_with("Guest") && name.size() == 9) << name;
  }
}

TEST_F(SearchTest, TwoInAChannelMoveToAGameRoomAndSitOppositeWithBotsBeside) {
  Searcher& ann = Add("ann");
  Searcher& bob = Add("bob");
  Search(ann);
  Run(3);
  Search(bob);
  Run(17.5);  // 20.5 s after ann entered: her wait has ended, the command not yet sent
  EXPECT_EQ(ann.connection->RoomName, SearchChannelName(SearchKind::Singles, 1, "000"));
  ASSERT_TRUE(RunUntil([&] { return ann.loaded && bob.loaded; }, 6));
  EXPECT_TRUE(*ann.loaded && *bob.loaded);
  EXPECT_EQ(ann.connection->RoomName, bob.connection->RoomName);
  // Bots hold seats but no connection, so four seats go with only two subscribers.
  EXPECT_EQ(service_.ChannelSubscribers(ann.connection->RoomName).size(), 2u);
  const std::vector<std::string> seats = SeatIds(ann);
  // Position 2 is opposite position 0, so the second human goes there and the bots fill positions
  // 1 and 3.
  EXPECT_EQ(seats, (std::vector<std::string>{"ann", "B1", "bob", "B3"}));
  EXPECT_EQ(SeatIds(bob), seats);
  // Bob is entry 2 of the shared list, yet his own device counts seats from him, which makes his
  // local index 0.
  EXPECT_EQ(bob.data->OnlinePlayers[2].localIndex, 0) << "every device sees itself at seat 0";
  EXPECT_EQ(ann.search->statusText, "ALL PLAYERS JOINED.");
}

TEST_F(SearchTest, FourSoloTeamSearchersFormTwoTeamsThatMeetInOneRoom) {
  std::vector<Searcher*> four;
  for (const char* id : {"ann", "bob", "cid", "dan"}) {
    four.push_back(&Add(id, true));
    Search(*four.back());
    // The gap fixes the order of arrival, and with it who leads whom: the first and third arrivals
    // lead, the second and fourth follow.
    Run(0.3);
  }
  ASSERT_TRUE(RunUntil([&] { return four[0]->loaded && four[1]->loaded && four[2]->loaded && four[3]->loaded; }, 40));
  const std::vector<std::string> seats = SeatIds(*four[0]);
  ASSERT_EQ(seats.size(), 4u);
  for (const auto& id : seats) EXPECT_FALSE(IsBotUserId(id)) << "all four humans are seated";
  // ann led bob, cid led dan: partners sit opposite each other.
  const auto position = [&](const std::string& id) { return std::find(seats.begin(), seats.end(), id) - seats.begin(); };
  // Adding 2 modulo 4 gives the opposite seat from either side: 1 leads to 3, and 3 leads to 5 % 4
  // = 1. The check holds whichever partner comes first in the list.
  EXPECT_EQ((position("ann") + 2) % 4, position("bob"));
  EXPECT_EQ((position("cid") + 2) % 4, position("dan"));
  for (auto* searcher : four) {
    EXPECT_TRUE(*searcher->loaded);
    EXPECT_EQ(SeatIds(*searcher), seats);
    EXPECT_EQ(searcher->connection->RoomName, four[0]->connection->RoomName);
  }
}

TEST_F(SearchTest, WhenTheSearchMasterLeavesTheNextSeatsEverybodyStillThere) {
  Searcher& ann = Add("ann");
  Searcher& bob = Add("bob");
  Searcher& cid = Add("cid");
  for (Searcher* searcher : {&ann, &bob, &cid}) {
    Search(*searcher);
    Run(0.3);
  }
  Run(1);
  // Killed at the service before the device is destroyed, so that the others see a sudden loss and
  // not the tidy goodbye of a closing search screen. After the erase below, the reference ann must
  // not be used.
  service_.Kill("ann");  // the phone is gone for good
  std::erase_if(searchers_, [](const auto& searcher) { return searcher->userId == "ann"; });
  Run(0.5);
  EXPECT_EQ(bob.connection->MasterUserId, "bob");
  EXPECT_EQ(cid.connection->MasterUserId, "bob");
  EXPECT_TRUE(bob.device->GetLog().Contains("Master is: bob"));
  // The new master asked for the details again, so cid is seated, not replaced by a bot.
  ASSERT_TRUE(RunUntil([&] { return bob.loaded && cid.loaded; }, 30));
  // Bob heads the list as the new master, and cid gets the opposite seat although he came third.
  EXPECT_EQ(SeatIds(cid), (std::vector<std::string>{"bob", "B1", "cid", "B3"}));
}

TEST_F(SearchTest, DetailsOfAFriendOutsideTheRoomDoNotMakeAPartner) {
  Searcher& ann = Add("ann", true);
  Searcher& friendOutside = Add("zed", true);
  Search(ann);
  Run(0.5);
  {
    engine::DeviceScope scope(*friendOutside.device);
    // Connects without starting a search, so zed can send messages but shares no channel with ann.
    friendOutside.connection->ConnectToServer(false, {});
  }
  Run(0.5);
  {
    engine::DeviceScope scope(*friendOutside.device);
    friendOutside.connection->SendUserDetailsToUser("ann");
  }
  Run(1);
  // Both are set to 2v2, so the missing shared room is what keeps zed from becoming a partner.
  EXPECT_TRUE(ann.search->partnerId.empty());
  // Ann is still in the channel for solo players looking for a partner.
  EXPECT_EQ(ann.connection->RoomName, SearchChannelName(SearchKind::SoloForPartner, 1, "010"));
}

TEST_F(SearchTest, AJoinOrLoadCommandFromAPlayerWhoLeadsNothingHereIsDropped) {
  Searcher& ann = Add("ann");
  Searcher& mallory = Add("mallory");
  Search(ann);
  {
    engine::DeviceScope scope(*mallory.device);
    mallory.connection->ConnectToServer(false, {});
  }
  Run(1);
  {
    engine::DeviceScope scope(*mallory.device);
    // Both commands name the same room, so obeying either one would show in ann's RoomName or in
    // isSearchFinished.
    mallory.connection->SendLoadSceneCommand("ann", nlohmann::json{{"R", "trap-room"}});
    mallory.connection->SendJoinRoomCommand("ann", nlohmann::json{{"R", "trap-room"}});
  }
  Run(1);
  EXPECT_EQ(ann.connection->RoomName, SearchChannelName(SearchKind::Singles, 1, "000"));
  EXPECT_FALSE(ann.search->isSearchFinished);
  // Shows that the load command did arrive and was turned down; without this line the test would
  // also pass if the message had been lost.
  EXPECT_TRUE(ann.device->GetLog().Contains("Dropped a scene load"));
}

TEST_F(SearchTest, AServerThatRefusesShowsTheNoInternetPopupAndARetryFindsTheMatch) {
  service_.SetRefusingLogins(true);
  Searcher& ann = Add("ann");
  Search(ann);
  Run(1);
  // Exactly one popup is expected, and the assertion stops the test before popups[0] could be read
  // from an empty list.
  ASSERT_EQ(ann.popups.size(), 1u);
  EXPECT_EQ(ann.popups[0].title, "NO INTERNET");
  EXPECT_EQ(ann.popups[0].text, "Internet connection is not available. Please check your internet.");
  // Longer than the 20 s search wait, so a countdown left running after the failure would have
  // loaded an offline match by now.
  Run(25);
  EXPECT_FALSE(ann.loaded) << "a failed search does not go on to an offline match by itself";
  service_.SetRefusingLogins(false);
  {
    engine::DeviceScope scope(*ann.device);
    // No choice is passed in again: the controller remembers how the search was started.
    ann.search->Retry();
  }
  Run(1);
  EXPECT_TRUE(ann.connection->IsConnected());
  EXPECT_EQ(ann.connection->RoomName, SearchChannelName(SearchKind::Singles, 1, "000"));
}

// An identity step that answers once its gate opens: with no error, or with the refusal.
struct IdentityGate {
  // Polled by PassGate, so the test opens it by setting the flag between steps.
  bool open = false;
  std::string refusal;
};
// The gate is taken by value, so the coroutine's frame shares ownership while it is suspended. The
// outcome is a reference and has to outlive the routine, which writes it only after the gate
// opens.
engine::Routine PassGate(std::shared_ptr<IdentityGate> gate, engine::Status& outcome) {
  auto opened = engine::WaitUntil([gate] { return gate->open; });
  co_await opened;
  // An empty refusal yields a default Status, meaning success; other text becomes the error's
  // message, which the test later finds in the log.
  outcome = gate->refusal.empty() ? engine::Status() : engine::Status(engine::Error{gate->refusal});
}

// Runs the search against a step that succeeds late, one that refuses and one that stays silent.
// Each must end either connected or with a popup.
TEST_F(SearchTest, TheConnectionWaitsForTheIdentityStepAndASearchWithoutAnIdFailsVisibly) {
  const struct {
    const char* what;
    double opensAfter;  // negative: never
    const char* refusal;
    bool connects;
    const char* logged;
  } cases[] = {
      {"an id made on the way", 2, "", true, ""},
      {"no id to be had", 0.5, "the sign-in failed", false, "no id the chat server logs in: the sign-in failed"},
      {"a step that never answers", -1, "", false, "the chat server did not answer in time"},
  };
  int player = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the previous case's device, so its popups and connection cannot count for this one.
    // The running number gives a new id and thereby a fresh data directory.
    searchers_.clear();
    auto gate = std::make_shared<IdentityGate>();
    gate->refusal = c.refusal;
    Searcher& ann = Add("ann" + std::to_string(++player));
    ann.connection->identityStep = [gate](engine::Status& outcome) { return PassGate(gate, outcome); };
    Search(ann);
    if (c.opensAfter >= 0) {
      Run(c.opensAfter);
      EXPECT_FALSE(ann.connection->IsConnected()) << "nothing logs in before the step answered";
      gate->open = true;
    }
    // One second beyond the connect timeout, so that the silent step has time to be given up and
    // reported. Cases that answer leave the loop earlier.
    const bool answered = RunUntil([&] { return ann.connection->IsConnected() || !ann.popups.empty(); },
                                   ChatServiceHandler::kConnectTimeout + 1);
    ASSERT_TRUE(answered) << "the search neither connects nor hangs";
    EXPECT_EQ(ann.connection->IsConnected(), c.connects);
    if (c.connects) {
      // Being connected is not enough: the search has to resume by itself and enter a room.
      EXPECT_TRUE(RunUntil([&] { return !ann.connection->RoomName.empty(); }, 1)) << "the search goes on";
    } else {
      ASSERT_EQ(ann.popups.size(), 1u);
      EXPECT_EQ(ann.popups[0].title, "NO INTERNET");
      // The player sees the same popup in both failures; the log is where the reason can be told
      // apart.
      EXPECT_TRUE(ann.device->GetLog().Contains(c.logged));
    }
  }
}

TEST(WaitingText, CountsDownInWholeSecondsRoundedUp) {
  // The time left and the extra are added before rounding: 20 - 0 + 2.5 = 22.5 gives 23, 20 - 19.9
  // + 2 = 2.1 gives 3, and 30 - 10 + 14.99 = 34.99 gives 35. Rounding down would show 22, 2 and
  // 34.
  EXPECT_EQ(WaitingText(20, 0, 2.5, "."), "Waiting for players (Est: 23s) .");
  EXPECT_EQ(WaitingText(20, 19.9, 2, "..."), "Waiting for players (Est: 3s) ...");
  EXPECT_EQ(WaitingText(30, 10, 14.99, ".."), "Waiting for players (Est: 35s) ..");
}

}  // namespace
}  // namespace quorrel
