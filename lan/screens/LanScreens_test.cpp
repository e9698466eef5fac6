// The host and join screens on headless phones over real UDP on loopback, each phone on a port of
// its own: the host-or-join choice from the main menu, the list of rooms heard, and four phones
// that meet through the screens and load one match together.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "lan/LanConnection.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "lan/screens/HostLostNotice.h"
#include "lan/screens/LanScreens.h"
#include "lan/screens/LocalMultiplayerRoomHost.h"
#include "lan/screens/LocalMultiplayerRoomSearch.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/profiles/SeatProfilesView.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "platform/chat/InProcessChatService.h"
#include "multiplayer/lobby/LobbyScreens.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "shell/menu/MainMenuUI.h"
#include "multiplayer/sync/MatchDevice.h"
#include "shell/menu/Scenes.h"
#include "shell/screens/PopupUI.h"
#include "table/cards/PseudoRandom.h"
#include "table/scene/TableScene.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

// The virtual time of one step: a wait of 3 seconds is about 90 steps.
constexpr double kFrame = 1.0 / 30.0;

// One headless device with its own harness. Its helpers enter the device's scope where they need
// the current device, so a test can go from phone to phone without mixing up their state.
struct Phone {
  explicit Phone(const std::string& id) : userId(id), harness({.name = id, .frameStep = kFrame}) {}
  std::string userId;
  engine::Harness harness;
  // Counted by the table scene's builder that Add registers, so it tells both whether a match was
  // loaded and whether it was loaded twice.
  int tableLoads = 0;

  template <class Call>
  auto On(Call call) {
    engine::DeviceScope scope(harness.device());
    return call();
  }
  // Null while the current connection is of another kind, which the tests read as being off the
  // local network. It is looked up afresh on each call because opening and closing the screens
  // changes the current handler.
  LocalMultiplayerHandler* Lan() {
    return On([] { return dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance()); });
  }
  // Where this phone listens, once it does.
  std::string Address() {
    // Empty while the phone is off the local network; OpenHostRoom relies on that to leave such
    // phones out of its targets.
    LocalMultiplayerHandler* lan = Lan();
    LocalNetworkDiscovery* discovery = lan ? lan->Discovery() : nullptr;
    return discovery ? "127.0.0.1:" + std::to_string(discovery->BoundPort()) : std::string();
  }
  std::string TextOf(std::string_view name) {
    engine::GameObject* object = harness.Find(name);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    // A missing text gives a telling string, not an empty one, so a failed comparison names what
    // was not shown. A test for "not empty" is therefore also true when the object is missing.
    return text ? text->text : "<no shown text " + std::string(name) + ">";
  }
  std::string TextIn(std::string_view row, std::string_view child) {
    // Looks for the row first and then inside it, because names such as "HostName" or "Invite"
    // occur once in each row.
    engine::GameObject* parent = harness.Find(row);
    engine::GameObject* object = parent ? parent->Find(child) : nullptr;
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no shown text " + std::string(child) + " in " + std::string(row) + ">";
  }
  bool Shows(std::string_view name) { return harness.Find(name) != nullptr; }
  void Tap(std::string_view control) {
    // A failed ASSERT leaves the lambda and not the test, which runs on with the failure recorded.
    On([&] { ASSERT_TRUE(harness.Tap(control)) << userId << ": no shown control named " << control; });
  }
  // Taps a control inside a named object (a list row).
  void TapIn(std::string_view row, std::string_view control) {
    On([&] {
      engine::GameObject* parent = harness.Find(row);
      engine::GameObject* target = parent ? parent->Find(control) : nullptr;
      ASSERT_NE(target, nullptr) << userId << ": no " << control << " in " << row;
      // Taps the middle of the object found in this row; a tap by name could land on the control
      // of the same name in another row.
      harness.Tap(engine::Harness::CentreOf(*target));
    });
  }
};

class LanScreensTest : public ::testing::Test {
 protected:
  // realTable: the match is played on the table; else loading it is only counted.
  Phone& Add(const std::string& userId, bool realTable = false) {
    // Held by pointer, so the returned reference and the one captured by the scene builder below
    // stay good as more phones are added.
    phones_.push_back(std::make_unique<Phone>(userId));
    Phone& phone = *phones_.back();
    phone.On([&] {
      engine::Device& device = phone.harness.device();
      // The builder runs whenever the table scene loads. Without realTable the world stays empty,
      // which is enough for tests that end once the match is loaded.
      RegisterScenes(device.Scenes(), [&phone, realTable](engine::World& world) {
        ++phone.tableLoads;
        if (realTable) BuildTableScene(world);
      });
      InstallLobbyScreens(device);
      InstallLanScreens(device);
      // Set before a screen can open the local network. Port 0 lets the system pick a free one, so
      // that the phones can share a machine.
      LanEndpoint::Current().port = 0;
      LocalPlayer::Current().socialId = userId;
      LocalPlayer::Current().shortProfile = {{"N", "Name of " + userId}, {"A", nlohmann::json::object()}, {"F", ""}, {"f", "0"}};
      device.Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
      // Loaded last, so that the menu comes up with the identity, settings and screens already in
      // place.
      EXPECT_TRUE(device.Scenes().LoadScene(kMenuScene));
    });
    Run(0.3);
    return phone;
  }

  // Menu, "PlayWithFriends", then "Join": the phone listens for rooms.
  void OpenRoomList(Phone& phone) {
    // The pauses of 0.4 seconds, about 12 steps, let one screen finish opening before the next
    // tap. Phones that are to hear a room have to come through here before the host opens it.
    phone.Tap("PlayWithFriends");
    Run(0.4);
    phone.Tap("Join");
    Run(0.4);
    ASSERT_TRUE(phone.Shows("LocalMultiplayerRoomSearch"));
  }
  // Menu, "PlayWithFriends", "Host", the rules (2v2 when team), "Play": a room announced to the
  // phones that listen already.
  void OpenHostRoom(Phone& host, bool team = false, bool wild = false) {
    host.On([&] {
      // Filled before the host's screens open, from the phones that have an address at this
      // moment. A phone that starts listening later is not announced to by this host.
      std::vector<std::string>& targets = LanEndpoint::Current().broadcastTargets;
      for (auto& phone : phones_) {
        if (phone.get() != &host && !phone->Address().empty()) targets.push_back(phone->Address());
      }
    });
    host.Tap("PlayWithFriends");
    Run(0.4);
    host.Tap("Host");
    Run(0.4);
    if (team) host.Tap("Team");
    if (wild) host.Tap("Wild");
    host.Tap("Play");
    Run(0.4);
    ASSERT_TRUE(host.Shows("LocalMultiplayerRoomHost"));
  }

  // The phones step on a shared virtual clock; the packets between them travel in real time.
  void Step() {
    // A real pause for packets in flight while the virtual clocks move on by a full frame. Three
    // virtual seconds can thus pass in about 27 milliseconds of sleep, so limits in virtual time
    // leave the network far less real time than they seem to.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    for (auto& phone : phones_) {
      phone->harness.Step();
      // Plays the phone's own seat after its frame, so a match on a real table moves on without
      // taps from the test.
      phone->On([] { PressPlayForLocalSeat(); });
    }
  }
  // The host's room with these guests seated and ready, started.
  void StartMatch(Phone& host, const std::vector<Phone*>& guests) {
    // The guests listen first, since OpenHostRoom collects its targets from phones that already
    // have an address.
    for (Phone* guest : guests) OpenRoomList(*guest);
    OpenHostRoom(host);
    const std::string room = "Host " + host.Address();
    for (Phone* guest : guests) {
      // One guest is taken the whole way before the next begins: row seen, joined, offered to the
      // host, invited, ready. Each wait covers a message that has to cross the network before the
      // following tap has something to hit.
      ASSERT_TRUE(RunUntil([&] { return guest->Shows(room); }, 3));
      guest->TapIn(room, "Join");
      ASSERT_TRUE(RunUntil([&] { return host.Shows("Player " + guest->userId); }, 3));
      host.TapIn("Player " + guest->userId, "Invite");
      ASSERT_TRUE(RunUntil([&] { return guest->TextOf("Status") == MultiplayerInvitedUI::kPressReady; }, 3));
      guest->Tap("Ready");
    }
    // The label is back to the start text only once the seated players are ready, so the tap below
    // really starts the match.
    ASSERT_TRUE(RunUntil([&] { return host.TextIn("Start", "Label") == LocalMultiplayerRoomHost::kStartText; }, 3));
    host.Tap("Start");
    ASSERT_TRUE(RunUntil([&] {
      // Looks at all phones of the test, so this helper suits tests in which each of them plays
      // and has loaded no match before.
      return std::all_of(phones_.begin(), phones_.end(), [](const auto& phone) { return phone->tableLoads == 1; });
    }, 5));
  }
  std::string PopupTitle(Phone& phone) {
    return phone.On([] {
      const PopupUI* popup = PopupUI::Instance();
      // A popup that is closing may still be the instance, so a destroyed one counts as none; the
      // result is then empty, as it is with no popup.
      return popup && !popup->gameObject().IsDestroyed() && popup->titleText ? popup->titleText->text : std::string();
    });
  }
  // Destroys the phone at once, with no closing steps. References to it must not be used
  // afterwards.
  void Remove(Phone& phone) {
    std::erase_if(phones_, [&](const auto& held) { return held.get() == &phone; });
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    // The limit is virtual time, counted in frames. The condition is tested once more after the
    // last step, so a change made by that step still counts.
    for (double t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  void Run(double seconds) { RunUntil([] { return false; }, seconds); }
  // For what the transport times on the wall clock (a connection attempt nobody answers).
  bool RunUntilInRealTime(const std::function<bool()>& condition, double seconds) {
    // Sleeps a whole frame of real time for each virtual frame, so both clocks run at about the
    // same pace and a timeout on the wall clock can expire within the limit.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
      Step();
    }
    return true;
  }

  // Members are destroyed in reverse order, so this has to stay declared above phones_.
  platform::chat::InProcessChatService chat_;  // outlives the phones that use it
  std::vector<std::unique_ptr<Phone>> phones_;
};

TEST_F(LanScreensTest, TheChoiceFromTheMenuHostsAfterTheRulesOrListsRoomsAndCloseLeavesTheLocalNetwork) {
  Phone& phone = Add("ann");
  // An online connection is set up first, so that the test can see it step aside for the local
  // network and become current again afterwards.
  ChatServiceHandler* online = phone.On([&] {
    MatchSettings::Current().AllowPause = true;
    engine::World& world = phone.harness.device().GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    // Without this the carrier would go with the menu when the table scene loads, and the checks
    // after the lone start would have no connection to find.
    world.KeepAcrossScenes(carrier);
    auto* connection = &carrier.AddComponent<ChatServiceHandler>();
    connection->clientFactory = [this] { return chat_.NewClient(); };
    carrier.AddComponent<MultiplayerDataController>();
    return connection;
  });
  // Being the current instance is not enough; the handler must also have been enabled again.
  const auto onlineIsCurrent = [&] { return phone.On([&] { return MultiplayerHandler::Instance() == online && online->Enabled(); }); };
  phone.Tap("PlayWithFriends");
  Run(0.4);
  ASSERT_TRUE(phone.Shows("LocalMultiplayerModeSelection"));
  EXPECT_FALSE(phone.On([] { return MatchSettings::Current().AllowPause; })) << "a match with friends cannot be paused";
  phone.Tap("Close");
  Run(0.6);
  EXPECT_FALSE(phone.Shows("LocalMultiplayerModeSelection"));
  EXPECT_EQ(phone.Lan(), nullptr) << "choosing nothing joins no network";

  OpenRoomList(phone);
  ASSERT_NE(phone.Lan(), nullptr);
  EXPECT_TRUE(phone.Lan()->Discovery()->IsClient);
  // Begins with the text on show and adds each new one. Four entries need three changes: two dots,
  // three dots, then back to one, which shows that the cycle wraps. The limit of four status steps
  // leaves one to spare.
  std::vector<std::string> statuses{phone.TextOf("Status")};
  RunUntil([&] {
    if (phone.TextOf("Status") != statuses.back()) statuses.push_back(phone.TextOf("Status"));
    return statuses.size() == 4;
  }, 4 * LocalMultiplayerRoomSearch::kStatusStepSeconds);
  EXPECT_EQ(statuses, (std::vector<std::string>{"Searching hosted games .", "Searching hosted games ..",
                                                "Searching hosted games ...", "Searching hosted games ."}));
  phone.Tap("Close");
  Run(0.6);
  EXPECT_FALSE(phone.Shows("LocalMultiplayerRoomSearch"));
  EXPECT_EQ(phone.Lan(), nullptr) << "closed without joining: off the local network";
  EXPECT_TRUE(onlineIsCurrent()) << "and back on the chat service";

  OpenHostRoom(phone, /*team=*/true);
  EXPECT_EQ(phone.On([] { return MatchSettings::Current().Mode; }), GameMode::LAN);
  EXPECT_TRUE(phone.Lan()->Discovery()->IsServer);
  EXPECT_TRUE(phone.Lan()->IsMaster());
  EXPECT_EQ(phone.TextOf("GameType"), "Classic");
  EXPECT_TRUE(phone.Shows("VS"));
  EXPECT_EQ(phone.TextIn("Start", "Label"), LocalMultiplayerRoomHost::kStartText) << "empty seats are the computer's";
  phone.Tap("Close");
  Run(0.6);
  EXPECT_FALSE(phone.Shows("LocalMultiplayerRoomHost"));
  EXPECT_EQ(phone.Lan(), nullptr);
  EXPECT_TRUE(onlineIsCurrent());
  EXPECT_EQ(phone.tableLoads, 0);

  // Started alone: played here against the computer, off the local network.
  OpenHostRoom(phone);
  phone.Tap("Start");
  // No other player joined, so this load comes from the host's phone alone, with IsMultiplayer off
  // and the chat connection restored.
  ASSERT_TRUE(RunUntil([&] { return phone.tableLoads == 1; }, 3));
  EXPECT_FALSE(phone.On([] { return MultiplayerDataController::Instance()->IsMultiplayer; }));
  EXPECT_EQ(phone.Lan(), nullptr);
  EXPECT_TRUE(onlineIsCurrent());
}

TEST_F(LanScreensTest, TheListShowsEveryHostWithItsRulesDropsOneThatFellSilentAndSaysWhenAJoinFails) {
  Phone& ann = Add("ann");
  // Ann listens before either room is opened, so both hosts find her address when they collect
  // their targets.
  OpenRoomList(ann);
  Phone& bob = Add("bob");
  OpenHostRoom(bob);
  Phone& cid = Add("cid");
  OpenHostRoom(cid, /*team=*/true, /*wild=*/true);
  const auto rooms = [&] { return ann.On([] { return LocalMultiplayerRoomSearch::Instance()->rooms.size(); }); };
  ASSERT_TRUE(RunUntil([&] { return rooms() == 2; }, 3));
  EXPECT_FALSE(ann.Shows("Status")) << "the searching text shows only while no room is listed";
  // The two rooms differ in both rules, so a row that showed the other host's announcement would
  // fail: bob's is classic and for singles, cid's is wild and 2v2.
  const struct {
    Phone& host;
    const char* name;
    const char* rules;
    const char* team;
  } expected[] = {{bob, "Name of bob", "Classic", "Singles"}, {cid, "Name of cid", "Quorrel", "2v2"}};
  for (const auto& entry : expected) {
    const std::string row = "Host " + entry.host.Address();
    EXPECT_EQ(ann.TextIn(row, "HostName"), entry.name);
    EXPECT_EQ(ann.TextIn(row, "GameType"), entry.rules);
    EXPECT_EQ(ann.TextIn(row, "TeamType"), entry.team);
  }

  // A host that stops announcing is gone within 5 s and the next status step.
  const std::string silent = "Host " + bob.Address();
  // Stops the announcements but leaves the host running, so the row can go only by its age.
  bob.On([&] { bob.Lan()->Discovery()->StopBroadcast(); });
  double waited = 0;
  ASSERT_TRUE(RunUntil([&] {
    waited += kFrame;
    return rooms() == 1;
  }, 7));
  // With one announcement a second, the last one may be almost a second old at the stop, which
  // leaves a little over 4 of the 5 seconds. The upper bound adds one status step, when the list
  // is next looked through, and 0.2 seconds of slack.
  EXPECT_GT(waited, 4.0);
  EXPECT_LT(waited, LocalMultiplayerRoomSearch::kListedHostSeconds + LocalMultiplayerRoomSearch::kStatusStepSeconds + 0.2);
  EXPECT_FALSE(ann.Shows(silent));

  // A host that vanished between its last announcement and the join: the player stays on the list.
  const std::string gone = "Host " + cid.Address();
  cid.Tap("Close");
  // Long enough for the close to take effect, yet far too short for the row to age out, so it can
  // still be tapped.
  Run(0.1);
  ann.TapIn(gone, "Join");
  // The attempt gets no answer and ends on the transport's wall clock, so stepping in virtual time
  // would run out before it does. The comparison below also catches a missing "Notice", which this
  // wait would let through.
  ASSERT_TRUE(RunUntilInRealTime([&] { return !ann.TextOf("Notice").empty(); }, 6));
  EXPECT_EQ(ann.TextOf("Notice"), LocalMultiplayerRoomSearch::kJoinFailedText);
  EXPECT_TRUE(ann.Shows("LocalMultiplayerRoomSearch"));
  EXPECT_TRUE(ann.harness.device().GetLog().Contains("Joined: False"));
}

TEST_F(LanScreensTest, FourPhonesMeetThroughTheScreensAndLoadOneMatchTogether) {
  std::vector<Phone*> guests;
  for (const char* id : {"bob", "cid", "dan"}) {
    guests.push_back(&Add(id));
    OpenRoomList(*guests.back());
  }
  Phone& host = Add("ann");
  OpenHostRoom(host, /*team=*/true);
  const std::string room = "Host " + host.Address();

  // The guests join one after another without waiting for the host, so it has to cope with several
  // joins under way at once.
  for (Phone* guest : guests) {
    ASSERT_TRUE(RunUntil([&] { return guest->Shows(room); }, 3)) << guest->userId << " hears the room";
    guest->TapIn(room, "Join");
  }
  ASSERT_TRUE(RunUntil([&] {
    for (Phone* guest : guests) {
      if (!host.Shows("Player " + guest->userId) || !guest->Shows("MultiplayerInvitedUI")) return false;
    }
    return true;
  }, 3)) << "the joined phones wait in the invited lobby and are offered to the host";
  Run(0.6);  // the list has faded out
  for (Phone* guest : guests) {
    EXPECT_FALSE(guest->Shows("LocalMultiplayerRoomSearch"));
    EXPECT_EQ(guest->TextOf("Status"), MultiplayerInvitedUI::kWaitingForSlot);
    const std::string hostSeat = guest->TextIn("Seat2", "Name");
    EXPECT_FALSE(hostSeat.empty() || hostSeat == SeatProfilesView::kWaitingName) << "the host sits opposite at once";
    EXPECT_EQ(guest->On([] { return MatchSettings::Current().Mode; }), GameMode::LAN);
    EXPECT_TRUE(guest->On([] { return MatchSettings::Current().Is2v2; })) << "the rules come with the room";
  }
  EXPECT_EQ(host.TextIn("Start", "Label"), LocalMultiplayerRoomHost::kStartText) << "nobody invited yet";

  // The order of the invitations decides the slots: bob gets 0, cid 1 and dan 2. The seat order
  // checked further down follows from it.
  for (Phone* guest : guests) {
    host.TapIn("Player " + guest->userId, "Invite");
    Run(0.1);
  }
  ASSERT_TRUE(RunUntil([&] {
    for (Phone* guest : guests) {
      if (guest->TextOf("Status") != MultiplayerInvitedUI::kPressReady) return false;
    }
    return true;
  }, 3)) << "seated players get the seat list and may press Ready";
  // Seated players who are not ready hold the start back, whereas empty seats did not a moment
  // ago.
  EXPECT_EQ(host.TextIn("Start", "Label"), LocalMultiplayerRoomHost::kNotReadyText);
  EXPECT_EQ(host.TextIn("Slot0", "Name"), "Name of bob") << "the first invited sits opposite";
  EXPECT_EQ(host.TextIn("Slot0", "State"), "NOT READY");

  for (Phone* guest : guests) guest->Tap("Ready");
  ASSERT_TRUE(RunUntil([&] { return host.TextIn("Start", "Label") == LocalMultiplayerRoomHost::kStartText; }, 3));
  for (Phone* guest : guests) EXPECT_EQ(guest->TextOf("Status"), MultiplayerInvitedUI::kWaitingForStart);

  host.Tap("Start");
  ASSERT_TRUE(RunUntil([&] {
    for (auto& phone : phones_) {
      // Waits for at least one load per phone; the later check for exactly one would show a phone
      // that loaded the match twice.
      if (phone->tableLoads == 0) return false;
    }
    return true;
  }, 5)) << "everybody loads the match";
  const auto seatIds = [](Phone& phone) {
    return phone.On([] {
      std::vector<std::string> ids;
      for (const OnlinePlayerData& seat : MultiplayerDataController::Instance()->OnlinePlayers) ids.push_back(seat.userId);
      return ids;
    });
  };
  // Going round the table from the host, slot 1 comes next, slot 0 sits opposite at index 2, and
  // slot 2 is last, hence ann, cid, bob, dan. The other phones must hold the same order, since
  // they are compared with this list.
  EXPECT_EQ(seatIds(host), (std::vector<std::string>{"ann", "cid", "bob", "dan"})) << "slot 0 opposite the host";
  for (auto& phone : phones_) {
    SCOPED_TRACE(phone->userId);
    EXPECT_EQ(phone->tableLoads, 1);
    EXPECT_TRUE(phone->On([] { return MultiplayerDataController::Instance()->IsMultiplayer; }));
    EXPECT_EQ(seatIds(*phone), seatIds(host));
    ASSERT_NE(phone->Lan(), nullptr) << "the local network is kept for the match";
  }
  EXPECT_FALSE(host.Lan()->Discovery()->IsBroadcasting()) << "a started room takes no newcomers";
}

TEST_F(LanScreensTest, APlayerNotSeatedWhenTheHostStartsIsToldTheGameClosed) {
  Phone& dan = Add("dan");
  Phone& eve = Add("eve");
  for (Phone* guest : {&dan, &eve}) OpenRoomList(*guest);
  Phone& host = Add("ann");
  OpenHostRoom(host);
  const std::string room = "Host " + host.Address();
  // Both guests join, but Dan alone is invited further down, so Eve is known to the host without
  // having a seat.
  for (Phone* guest : {&dan, &eve}) {
    ASSERT_TRUE(RunUntil([&] { return guest->Shows(room); }, 3));
    guest->TapIn(room, "Join");
  }
  ASSERT_TRUE(RunUntil([&] { return host.Shows("Player dan") && host.Shows("Player eve"); }, 3));
  host.TapIn("Player dan", "Invite");
  ASSERT_TRUE(RunUntil([&] { return dan.TextOf("Status") == MultiplayerInvitedUI::kPressReady; }, 3));
  dan.Tap("Ready");
  // The start text appears although Eve is still waiting: players without a seat do not hold the
  // start back.
  ASSERT_TRUE(RunUntil([&] { return host.TextIn("Start", "Label") == LocalMultiplayerRoomHost::kStartText; }, 3));
  host.Tap("Start");
  ASSERT_TRUE(RunUntil([&] { return PopupTitle(eve) == "GAME CLOSED"; }, 3)) << "the unseated player is not left waiting";
  // Eve's popup may show before the others have finished loading, so their loads get a wait of
  // their own.
  EXPECT_TRUE(RunUntil([&] { return dan.tableLoads == 1 && host.tableLoads == 1; }, 3));
  EXPECT_EQ(eve.tableLoads, 0);
}

TEST_F(LanScreensTest, AHostWhoLeavesTheRoomEndsTheLobbyOfThoseWaiting) {
  Phone& bob = Add("bob");
  OpenRoomList(bob);
  Phone& host = Add("ann");
  OpenHostRoom(host);
  const std::string room = "Host " + host.Address();
  ASSERT_TRUE(RunUntil([&] { return bob.Shows(room); }, 3));
  bob.TapIn(room, "Join");
  ASSERT_TRUE(RunUntil([&] { return host.Shows("Player bob"); }, 3));
  host.TapIn("Player bob", "Invite");
  ASSERT_TRUE(RunUntil([&] { return bob.TextOf("Status") == MultiplayerInvitedUI::kPressReady; }, 3));
  // Bob is seated but not ready, so the host leaves in the middle of the lobby and not after a
  // start.
  host.Tap("Close");
  ASSERT_TRUE(RunUntil([&] { return PopupTitle(bob) == "GAME CLOSED"; }, 3));
  EXPECT_EQ(host.Lan(), nullptr);
  // The popup must have reached its place before the tap, or the tap would miss its button.
  Run(0.5);  // slid in
  bob.Tap("Yes");
  Run(1);
  EXPECT_FALSE(bob.Shows("MultiplayerInvitedUI"));
  EXPECT_EQ(bob.Lan(), nullptr) << "the lobby closed without a match: off the local network";
}

TEST_F(LanScreensTest, AHostGoneDuringTheMatchIsToldAndThePlayerPlaysOnAsItsOwnMaster) {
  Phone& bob = Add("bob", /*realTable=*/true);
  Phone& host = Add("ann", /*realTable=*/true);
  // A deal whose match lasts well past the host's leaving: a random one may be won within a few turns.
  for (Phone* phone : {&bob, &host}) phone->On([] { PseudoRandom::SetSeed(42); });
  // Both phones play on real tables here, and the seed was set on them before the deal.
  StartMatch(host, {&bob});
  const auto turn = [&] { return bob.On([] { return MultiplayerDataController::Instance()->turnCounter; }); };
  // Three turns show that play has begun on Bob's phone. The limit of 60 is virtual seconds, so it
  // passes much faster in real time.
  ASSERT_TRUE(RunUntil([&] { return turn() >= 3; }, 60)) << "the match is under way";
  EXPECT_EQ(PopupTitle(bob), "");

  // From here on the host reference is dead, and the remaining checks use Bob's phone alone.
  Remove(host);  // the app is closed: its connection goes
  ASSERT_TRUE(RunUntil([&] { return PopupTitle(bob) == kHostLostTitle; }, 3));
  EXPECT_TRUE(bob.Lan()->IsMaster());
  // Read after the host has gone, so turns played together do not count. From turn 5, for example,
  // the wait ends at turn 8, reached by Bob's phone alone.
  const int before = turn();
  EXPECT_TRUE(RunUntil([&] { return turn() > before + 2; }, 60)) << "the computer plays the host's seat and the match goes on";
}

}  // namespace
}  // namespace quorrel
