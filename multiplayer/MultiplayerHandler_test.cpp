/*
 * Tests the connection in both directions through a component that writes down what it is asked to
 * send. Incoming messages go into HandleMessage, and the tests compare the events raised, the
 * replies sent, the master id and the count of dropped-message log lines. Outgoing commands are
 * called directly and compared with the text of their envelope. Both recordings are lists of text
 * lines that grow until a test clears them, so the order and number of lines count as much as
 * their content. The last tests cover the event class, the choice of the own id and the reading of
 * whole numbers without a connection.
 */
#include "multiplayer/MultiplayerHandler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AnalyticsController.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MessageChecks.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;
using Lines = std::vector<std::string>;

// A connection whose transport writes down what it is asked to send.
class RecordingConnection final : public engine::Cloneable<RecordingConnection, MultiplayerHandler> {
 public:
  // IsLan compares this text with "LAN", so changing it mid-test switches the rules the base
  // applies without building another connection.
  std::string type = "Chat";
  // Left empty unless a test fills it. A broadcast master claim is checked against this list, so a
  // test of such a claim has to seat its sender here first.
  std::vector<std::string> room;
  Lines sent;

  std::string MultiplayerType() const override { return type; }
  std::vector<std::string> PlayersInRoom() const override { return room; }
  // dump() writes an object's keys in sorted order and without blanks, so the same message gives
  // the same line whatever order its members were added in.
  void SendPrivateMessage(const std::string& userId, const Json& message) override {
    sent.push_back("private " + userId + " " + message.dump());
  }
  // The check flag becomes part of the line. A sender that passes the wrong flag therefore fails
  // its comparison even when its envelope is right.
  void SendPublicMessage(const Json& message, bool check) override {
    sent.push_back(std::string(check ? "public " : "public unchecked ") + message.dump());
  }
  void ForwardPublicMessageToOthersExceptSender(const std::string& sender, const Json& message) override {
    sent.push_back("forward except " + sender + " " + message.dump());
  }
};

class ConnectionTest : public ::testing::Test {
 protected:
  // The scope is built from harness, so harness must stay declared before it: members are
  // initialised in declaration order and destroyed in reverse. The own id is set by hand here, so
  // the tests know which sender counts as this device.
  ConnectionTest() : scope(harness.device()) {
    connection = &harness.device().GetWorld().Create("Connection").AddComponent<RecordingConnection>();
    connection->UserId = "me";
    // In this JSON library a braced list whose elements are all pairs starting with a text becomes
    // an object, so "A" holds {"I":1,"T":-1} and not a list of lists. This profile is what the
    // replies, invitations and confirmations below are expected to carry.
    LocalPlayer::Current().shortProfile = Json{{"N", "Me"}, {"A", {{"I", 1}, {"T", -1}}}, {"F", ""}, {"f", "2"}};
    RecordEvents();
  }

  // Every event writes "Name sender payload" to seen.
  void RecordEvents() {
    auto& e = MultiplayerHandler::Events();
    // The inner handler copies name because it runs long after this lambda has returned; a
    // reference to the parameter would dangle. The event itself is used just during the call and
    // can be taken by reference.
    auto record = [this](MessageEvent& event, std::string name) {
      event.Subscribe([this, name](const std::string& sender, const Json& payload) {
        seen.push_back(name + " " + sender + " " + payload.dump());
      });
    };
    record(e.OnUserDetailsEvent, "Details");
    record(e.OnUserInvitationResponseEvent, "InvitationResponse");
    record(e.OnProfileDataEvent, "Profiles");
    record(e.OnLoadSceneEvent, "LoadScene");
    record(e.OnGameDataEvent, "GameData");
    record(e.OnFullGameDataEvent, "FullGameData");
    record(e.OnReadyStatusEvent, "Ready");
    record(e.OnSearchStartEvent, "SearchStart");
    record(e.OnJoinRoomEvent, "JoinRoom");
    record(e.OnTeamFormedEvent, "TeamFormed");
    record(e.OnPlayAgainEvent, "PlayAgain");
    record(e.OnLiveChatEvent, "LiveChat");
    record(e.OnInviteConfirmedEvent, "InviteConfirmed");
    record(e.OnHostClosedEvent, "HostClosed");
    record(e.OnGameDataRequestedEvent, "GameDataRequested");
    record(e.OnRequestedGameDataEvent, "RequestedGameData");
    record(e.OnChatDataEvent, "ChatData");
    // This event passes a payload and no sender, so it can't go through record. The inviter shows
    // up as "I" inside the recorded payload.
    e.OnInvitePopupEvent.Subscribe([this](const Json& data) { seen.push_back("InvitePopup " + data.dump()); });
  }

  // Searching backwards from position 0 can match at the start of the line alone, so this is a
  // prefix test, and its true or false adds 1 or 0. The log isn't cleared between messages: a
  // caller compares with an earlier count or expects the total for the whole test.
  int DropLines() {
    int count = 0;
    for (const auto& line : harness.device().GetLog().Lines()) count += line.rfind("Dropped a message", 0) == 0;
    return count;
  }

  engine::Harness harness;
  engine::DeviceScope scope;
  RecordingConnection* connection = nullptr;
  Lines seen;
};

// A turn payload that passes the checks, also used as the base that the malformed cases spoil one
// member at a time. "S" is a JSON number while the other numbers travel as text. Its keys are not
// in sorted order, so expected lines have to parse and dump it rather than use it directly.
const char* const kTurn = R"({"I":"4","S":-77,"L":"2","c":"3","i":"1","p":["-2","H5"]})";
const char* const kProfile = R"({"N":"Ann","A":{"I":3,"T":2},"F":"","f":"1"})";

// Both lists are complete expectations: an empty one demands that no event was raised or nothing
// was sent, not that the result doesn't matter.
struct DispatchCase {
  const char* name;
  std::string kind;  // "Chat" or "LAN"
  std::string sender;
  std::string message;
  Lines events;
  Lines sent;
};

// Parsing and dumping again brings the envelope into the recorder's form: With("Q", "D", "null")
// gives {"D":null,"T":"Q","W":"D"}. The data must be valid JSON, since parse throws otherwise.
std::string With(const char* type, const char* what, const std::string& data) {
  return Json::parse(std::string(R"({"T":")") + type + R"(","W":")" + what + R"(","D":)" + data + "}").dump();
}

// Runs well-formed messages through dispatch. The sender's id replaces an "I" claimed in the
// payload: the invitation from ann says "forged" and the popup still gets "ann". Own turn data,
// seat lists, play-again and chat data coming back raise nothing, while an own room join and
// team-formed command do raise their events. On the LAN an invitation is accepted without a popup,
// its "T" echoed.
TEST_F(ConnectionTest, EveryCommandReachesItsEventWithItsValues) {
  const std::string me = R"({"A":{"I":1,"T":-1},"F":"","N":"Me","f":"2"})";
  const std::vector<DispatchCase> cases = {
      {"details asked", "Chat", "ann", With("Q", "D", "null"), {}, {"private ann " + With("R", "D", me)}},
      {"invitation", "Chat", "ann", With("Q", "I", R"({"N":"Ann","A":{},"F":"","T":"110","I":"forged"})"),
       {R"(InvitePopup {"A":{},"F":"","I":"ann","N":"Ann","T":"110"})"}, {}},
      {"invitation on LAN is accepted at once", "LAN", "ann",
       With("Q", "I", R"({"N":"Ann","A":{},"F":"","T":"112"})"), {},
       {"private ann " + With("R", "I", R"({"A":"A","T":"112"})")}},
      {"turn data asked", "Chat", "ann", With("Q", "E", R"({"c":"3"})"), {R"(GameDataRequested ann {"c":"3"})"}, {}},
      {"details", "Chat", "ann", With("R", "D", kProfile),
       {R"(Details ann {"A":{"I":3,"T":2},"F":"","I":"ann","N":"Ann","f":"1"})"}, {}},
      {"invitation answer", "Chat", "ann", With("R", "I", R"({"A":"N","I":"bob"})"),
       {R"(InvitationResponse ann {"A":"N","I":"ann"})"}, {}},
      {"confirmation", "Chat", "host", With("R", "C", R"({"N":"H","A":{},"F":"","T":"000","R":"room-1"})"),
       {R"(InviteConfirmed host {"A":{},"F":"","I":"host","N":"H","R":"room-1","T":"000"})"}, {}},
      {"confirmation ignored on LAN", "LAN", "host", With("R", "C", R"({"N":"H","A":{},"F":"","T":"002"})"), {}, {}},
      {"ready", "Chat", "ann", With("R", "S", R"({"R":"1"})"), {R"(Ready ann {"I":"ann","R":"1"})"}, {}},
      {"search start", "Chat", "host", With("R", "O", "{}"), {"SearchStart host {}"}, {}},
      {"host closed", "Chat", "host", With("R", "H", "{}"), {"HostClosed host {}"}, {}},
      {"join room", "Chat", "lead", With("R", "J", R"({"R":"abc-1"})"), {R"(JoinRoom lead {"R":"abc-1"})"}, {}},
      {"load scene", "Chat", "lead", With("R", "L", R"({"R":"abc-1"})"), {R"(LoadScene lead {"R":"abc-1"})"}, {}},
      {"asked turn data", "Chat", "boss", With("R", "E", kTurn), {std::string("RequestedGameData boss ") + Json::parse(kTurn).dump()}, {}},
      {"snapshot", "Chat", "boss", With("R", "F", R"({"I":"9","S":1,"L":"0","c":"2","i":"3","p":["-2"],"Z":["C2"],"D":["C3"],"P0":["C4"],"s":{"t":"0"},"d":"1","R":{}})"),
       {R"(FullGameData boss {"D":["C3"],"I":"9","L":"0","P0":["C4"],"R":{},"S":1,"Z":["C2"],"c":"2","d":"1","i":"3","p":["-2"],"s":{"t":"0"}})"}, {}},
      {"live chat", "Chat", "ann", With("R", "Z", R"({"M":"hi"})"), {R"(LiveChat ann {"I":"ann","M":"hi"})"}, {}},
      {"turn data", "Chat", "ann", With("G", "E", kTurn), {std::string("GameData ann ") + Json::parse(kTurn).dump()}, {}},
      {"own turn data", "Chat", "me", With("G", "E", kTurn), {}, {}},
      {"load scene without a master", "Chat", "me", With("G", "L", "{}"), {}, {}},
      {"own room join", "Chat", "me", With("G", "J", R"({"R":"r2"})"), {R"(JoinRoom me {"R":"r2"})"}, {}},
      {"own team formed", "Chat", "me", With("G", "T", "{}"), {"TeamFormed me {}"}, {}},
      {"seat list", "Chat", "boss",
       With("G", "P", R"([{"I":"boss","N":"B","A":{},"F":"","B":false,"M":"1"},{"I":"B1","N":"Bot","A":{},"F":"","B":true}])"),
       {R"(Profiles boss [{"A":{},"B":false,"F":"","I":"boss","M":"1","N":"B"},{"A":{},"B":true,"F":"","I":"B1","N":"Bot"}])"}, {}},
      {"own seat list", "Chat", "me", With("G", "P", R"([{"I":"me","N":"B","A":{},"F":"","B":false}])"), {}, {}},
      {"play again", "Chat", "ann", With("G", "Y", "{}"), {R"(PlayAgain ann {"I":"ann"})"}, {}},
      {"own play again", "Chat", "me", With("G", "Y", "{}"), {}, {}},
      {"chat data", "Chat", "ann", With("G", "X", R"({"P":"2","I":"7","T":"1"})"), {R"(ChatData ann {"I":"7","P":"2","T":"1"})"}, {}},
      {"own chat data", "Chat", "me", With("G", "X", R"({"P":"0","I":"7","T":"0"})"), {}, {}},
  };
  for (const auto& c : cases) {
    seen.clear();
    connection->sent.clear();
    connection->type = c.kind;
    // The own scene load case relies on no master being known. With "me" left here it would raise
    // LoadScene, as the next test shows.
    connection->MasterUserId.clear();
    connection->HandleMessage(c.sender, Json::parse(c.message));
    EXPECT_EQ(seen, c.events) << c.name;
    EXPECT_EQ(connection->sent, c.sent) << c.name;
  }
  // Messages that are valid but have no effect, such as own turn data or a confirmation on the
  // LAN, must be ignored silently; just malformed or forbidden ones may write a drop line.
  EXPECT_EQ(DropLines(), 0);
  // Details also remember the player, with frame 0 when its profile names none.
  connection->HandleMessage("bob", Json::parse(With("R", "D", R"({"N":"Bob","A":{},"F":"55"})")));
  // An ASSERT ends the test on failure, which is needed because at() below would throw if bob were
  // not stored.
  ASSERT_TRUE(connection->PlayersData.count("bob"));
  const auto& bob = connection->PlayersData.at("bob");
  // The stored profile gains the default "f" but not the "I" that the details event adds for its
  // receivers. Comparing parsed values makes the key order irrelevant.
  EXPECT_EQ(bob.profile, Json::parse(R"({"N":"Bob","A":{},"F":"55","f":"0"})"));
  EXPECT_EQ(bob.localIndex, -1);
  EXPECT_FALSE(bob.isBot);
  // A details reply also counts as a sign of presence: bob becomes online here although the test
  // never added him as a friend.
  EXPECT_EQ(connection->Friends.at("bob"), MultiplayerHandler::kOnline);
}

// A master claim is accepted from ann, who is in the room, and has no effect from a stranger. Once
// the own claim has made this device master, its own scene load raises the event that the same
// message didn't raise without a master.
TEST_F(ConnectionTest, MasterChangesAndSceneLoadsFollowTheMaster) {
  connection->room = {"me", "ann"};
  connection->HandleMessage("ann", Json::parse(With("G", "M", "{}")));
  EXPECT_EQ(connection->MasterUserId, "ann");
  EXPECT_FALSE(connection->IsMaster());
  connection->HandleMessage("stranger", Json::parse(With("G", "M", "{}")));  // not in the room
  EXPECT_EQ(connection->MasterUserId, "ann");
  connection->HandleMessage("me", Json::parse(With("G", "M", "{}")));
  EXPECT_TRUE(connection->IsMaster());
  connection->HandleMessage("me", Json::parse(With("G", "L", "{}")));
  // The single line also shows that the master changes above raised none of the recorded events.
  EXPECT_EQ(seen, Lines{"LoadScene me {}"});

  connection->UserId.clear();
  connection->MasterUserId.clear();
  EXPECT_FALSE(connection->IsMaster());  // two empty ids are nobody
}

// On the LAN the host passes a client's broadcast on to the others and handles it itself. Ann's
// play-again is thus forwarded once and raised once, while the host's own copy does neither. A
// master claim, a seat list and a scene load from a client are the host's business, so they are
// dropped, which makes the three log lines.
TEST_F(ConnectionTest, TheLanHostRelaysClientBroadcastsButNotTheHostsCommands) {
  connection->type = "LAN";
  // The LAN type together with equal own and master ids is what puts this connection in the host's
  // role.
  connection->UserId = connection->MasterUserId = "host";
  const std::string playAgain = With("G", "Y", "{}");
  connection->HandleMessage("ann", Json::parse(playAgain));
  connection->HandleMessage("host", Json::parse(playAgain));  // its own: the clients have it already
  connection->HandleMessage("ann", Json::parse(With("G", "M", "{}")));
  connection->HandleMessage("ann", Json::parse(With("G", "P", R"([{"I":"ann","N":"A","A":{},"F":"","B":false,"M":"1"}])")));
  connection->HandleMessage("ann", Json::parse(With("G", "L", "{}")));
  EXPECT_EQ(connection->sent, Lines{"forward except ann " + Json::parse(playAgain).dump()});
  EXPECT_EQ(connection->MasterUserId, "host");
  EXPECT_EQ(seen, Lines{R"(PlayAgain ann {"I":"ann"})"});
  EXPECT_EQ(DropLines(), 3);
}

TEST_F(ConnectionTest, MalformedMessagesAreLoggedAndDropped) {
  // Each pass wraps the previous object in a new one, so the depth grows with the loop while the
  // message stays small. The wide list is the opposite: almost flat, but with 5000 values.
  auto deep = Json::object();
  for (int i = 0; i < 40; ++i) deep = Json{{"x", deep}};
  auto wide = Json::array();
  for (int i = 0; i < 5000; ++i) wide.push_back(i);
  // Starts from a fresh valid turn on each call and replaces one member, so a drop can be put down
  // to that member and not to damage left by another case.
  auto turnWith = [](const char* key, Json value) {
    auto turn = Json::parse(kTurn);
    turn[key] = std::move(value);
    return Json{{"T", "G"}, {"W", "E"}, {"D", turn}};
  };
  auto seat = Json::parse(R"({"I":"a","N":"A","A":{},"F":"","B":false})");
  // A copy, so that giving it a text flag leaves seat valid for the cases that repeat it.
  auto textBot = seat;
  textBot["B"] = "true";
  struct Case {
    const char* name;
    std::string sender;
    Json message;
  };
  // Values lie outside what the checks accept. 4294967296 is 2 to the 32nd, one more than 32 bits
  // can hold, and 99999999999 is far beyond that. The bytes c3 28 are not UTF-8, because c3 must
  // be followed by a continuation byte; dumping such a text throws, so it must not reach a
  // subscriber. The large message holds 40 texts of 4000 characters, 160000 in total, each shorter
  // than the long text of 5000.
  const std::vector<Case> cases = {
      {"a list", "ann", Json::array({1, 2})},
      {"a text", "ann", "hello"},
      {"an empty map", "ann", Json::object()},
      {"no class", "ann", Json{{"W", "E"}, {"D", {}}}},
      {"a class as number", "ann", Json{{"T", 1}, {"W", "E"}}},
      {"a class of two letters", "ann", Json{{"T", "GG"}, {"W", "E"}}},
      {"an unknown class", "ann", Json{{"T", "K"}, {"W", "E"}}},
      {"an unknown letter", "ann", Json{{"T", "G"}, {"W", "K"}, {"D", {}}}},
      {"a letter of another class", "ann", Json{{"T", "Q"}, {"W", "Z"}, {"D", {{"M", "x"}}}}},
      {"details that are a list", "ann", Json{{"T", "R"}, {"W", "D"}, {"D", Json::array()}}},
      {"details without a name", "ann", Json{{"T", "R"}, {"W", "D"}, {"D", {{"A", {}}, {"F", ""}}}}},
      {"a ready flag of another value", "ann", Json{{"T", "R"}, {"W", "S"}, {"D", {{"R", "yes"}}}}},
      {"a room name with a slash", "ann", Json{{"T", "G"}, {"W", "J"}, {"D", {{"R", "a/b"}}}}},
      {"a turn number that is not a number", "ann", turnWith("c", "three")},
      {"a seat index below 0", "ann", turnWith("i", "-1")},
      {"a message number past 32 bits", "ann", turnWith("I", "99999999999")},
      {"a seed with a fraction", "ann", turnWith("S", 1.5)},
      {"a seed past 32 bits", "ann", turnWith("S", 4294967296LL)},
      {"too many actions", "ann", turnWith("p", Json(std::vector<std::string>(17, "-2")))},
      {"an action that is a number", "ann", turnWith("p", Json::array({-2}))},
      {"five seats", "ann", Json{{"T", "G"}, {"W", "P"}, {"D", Json::array({seat, seat, seat, seat, seat})}}},
      {"no seats", "ann", Json{{"T", "G"}, {"W", "P"}, {"D", Json::array()}}},
      {"one player in two seats", "ann", Json{{"T", "G"}, {"W", "P"}, {"D", Json::array({seat, seat})}}},
      {"a bot flag as text", "ann", Json{{"T", "G"}, {"W", "P"}, {"D", Json::array({textBot})}}},
      {"a card in two places", "boss", Json::parse(With("R", "F", R"({"I":"9","S":1,"L":"0","c":"2","i":"3","p":[],"Z":["C2"],"P1":["C2"]})"))},
      {"a hand of seven", "boss", Json::parse(With("R", "F", R"({"I":"9","S":1,"L":"0","c":"2","i":"3","p":[],"P1":["1","2","3","4","5","6","7"]})"))},
      {"a chat seat out of range", "ann", Json{{"T", "G"}, {"W", "X"}, {"D", {{"P", "4"}, {"I", "1"}, {"T", "1"}}}}},
      {"nesting 40 deep", "ann", Json{{"T", "G"}, {"W", "Y"}, {"D", deep}}},
      {"5000 values", "ann", Json{{"T", "G"}, {"W", "Y"}, {"D", {{"x", wide}}}}},
      {"a long text", "ann", Json{{"T", "R"}, {"W", "Z"}, {"D", {{"M", std::string(5000, 'a')}}}}},
      {"a large message", "ann", Json{{"T", "G"}, {"W", "Y"}, {"D", Json(std::vector<std::string>(40, std::string(4000, 'a')))}}},
      {"a text that is not UTF-8", "ann", Json{{"T", "R"}, {"W", "Z"}, {"D", {{"M", "\xc3\x28"}}}}},
      {"no sender", "", Json::parse(With("G", "Y", "{}"))},
      {"a sender with a blank", "a b", Json::parse(With("G", "Y", "{}"))},
  };
  for (const auto& c : cases) {
    // The log keeps the lines of earlier cases, so the count is taken anew. Exactly one more line
    // is required: neither a silent drop nor a message logged twice passes.
    const int before = DropLines();
    connection->HandleMessage(c.sender, c.message);
    EXPECT_EQ(DropLines(), before + 1) << c.name;
  }
  // Neither list is cleared in the loop, so this covers the whole table: a message is refused
  // before it raises an event or triggers a reply.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(connection->sent.empty());
}

// The function takes the base class, so the commands under test are the shared ones, and the
// recorder is reached through the virtual transport slots.
struct SenderCase {
  const char* name;
  std::function<void(MultiplayerHandler&)> send;
  std::string wire;
};

// Calls the senders and compares the full recorded line, which covers the receiver, private or
// public delivery, the check flag and the envelope. With the settings below, the invitation and
// the confirmation carry "101" under "T", whereas an acceptance repeats the code it was given,
// here "011".
TEST_F(ConnectionTest, SendersBuildTheirEnvelopes) {
  MatchSettings::Current() = MatchSettings{.IsWildCardEnabled = true, .Mode = GameMode::Custom};
  // Left without its closing brace on purpose: the cases append their further members and the
  // brace, for example ,"T":"101"}.
  const std::string me = R"({"A":{"I":1,"T":-1},"F":"","N":"Me","f":"2")";
  // The cases share one connection and their order matters. The confirmation without a room must
  // come before the one that sets RoomName, which stays set afterwards, and the master claim comes
  // last because the check after the loop reads the state it leaves.
  const std::vector<SenderCase> cases = {
      {"details asked", [](auto& c) { c.AskUserDetails("ann"); }, "private ann " + With("Q", "D", "null")},
      {"invitation", [](auto& c) { c.SendInviteToUser("ann"); }, "private ann " + With("Q", "I", me + R"(,"T":"101"})")},
      {"confirmation without a room", [](auto& c) { c.SendInviteResponseConfirmation("ann"); },
       "private ann " + With("R", "C", me + R"(,"T":"101"})")},
      {"confirmation with a room",
       [](auto& c) {
         c.RoomName = "r1";
         c.SendInviteResponseConfirmation("ann");
       },
       "private ann " + With("R", "C", me + R"(,"R":"r1","T":"101"})")},
      {"accept echoes the code", [](auto& c) { c.AcceptInvite("ann", Json{{"T", "011"}, {"N", "x"}}); },
       "private ann " + With("R", "I", R"({"A":"A","T":"011"})")},
      {"reject", [](auto& c) { c.RejectInvite("ann"); }, "private ann " + With("R", "I", R"({"A":"N"})")},
      {"not ready", [](auto& c) { c.SendReadyStatus("h", false); }, "private h " + With("R", "S", R"({"R":"0"})")},
      {"search start", [](auto& c) { c.SendSearchStartOrHostClosedCommand("p", true); }, "private p " + With("R", "O", "{}")},
      {"host closed", [](auto& c) { c.SendSearchStartOrHostClosedCommand("p", false); }, "private p " + With("R", "H", "{}")},
      {"team formed", [](auto& c) { c.SendTeamFormedCommand(); }, "public " + With("G", "T", "{}")},
      {"join room to all", [](auto& c) { c.SendJoinRoomCommand(Json{{"R", "x"}}); }, "public " + With("G", "J", R"({"R":"x"})")},
      {"join room to one", [](auto& c) { c.SendJoinRoomCommand("p", Json{{"R", "x"}}); }, "private p " + With("R", "J", R"({"R":"x"})")},
      {"scene load to all goes unchecked", [](auto& c) { c.SendLoadSceneCommand(Json::object()); }, "public unchecked " + With("G", "L", "{}")},
      {"scene load to one", [](auto& c) { c.SendLoadSceneCommand("p", Json{{"R", "x"}}); }, "private p " + With("R", "L", R"({"R":"x"})")},
      {"seat list", [](auto& c) { c.SendOnlinePlayersProfiles(Json::array()); }, "public " + With("G", "P", "[]")},
      {"turn data to all", [](auto& c) { c.SendGameData(Json{{"c", "1"}}); }, "public " + With("G", "E", R"({"c":"1"})")},
      {"turn data to one", [](auto& c) { c.SendGameData("p", Json{{"c", "1"}}); }, "private p " + With("R", "E", R"({"c":"1"})")},
      {"snapshot", [](auto& c) { c.SendFullGameData("p", Json{{"c", "2"}}); }, "private p " + With("R", "F", R"({"c":"2"})")},
      {"turn data asked", [](auto& c) { c.RequestGameData("m", Json{{"c", "3"}}); }, "private m " + With("Q", "E", R"({"c":"3"})")},
      {"chat data", [](auto& c) { c.SendChatData(Json{{"P", "1"}}); }, "public " + With("G", "X", R"({"P":"1"})")},
      {"play again", [](auto& c) { c.SendPlayAgainCommand(); }, "public " + With("G", "Y", "{}")},
      {"live message", [](auto& c) { c.SendLiveMessage("ann", "hello"); }, "private ann " + With("R", "Z", R"({"M":"hello"})")},
      {"master claim", [](auto& c) { c.MakeMeMaster(); }, "public " + With("G", "M", "{}")},
  };
  for (const auto& c : cases) {
    connection->sent.clear();
    c.send(*connection);
    EXPECT_EQ(connection->sent, Lines{c.wire}) << c.name;
  }
  // The recorder delivers nothing back, so the new master id must have been set by MakeMeMaster
  // itself and not by receiving its own broadcast.
  EXPECT_TRUE(connection->IsMaster());  // the claim takes effect at once

  // On the LAN a claim neither sends anything nor replaces the known master, here "host".
  connection->type = "LAN";
  connection->MasterUserId = "host";
  connection->sent.clear();
  connection->MakeMeMaster();
  EXPECT_TRUE(connection->sent.empty());
  EXPECT_EQ(connection->MasterUserId, "host");
}

// The event name ends in the match mode at the time of the answer, not the connection's type: the
// rejection is counted as Default although the connection is still of the LAN kind. The automatic
// acceptance on the LAN is counted too.
TEST_F(ConnectionTest, InvitationAnswersAreCountedByMode) {
  std::vector<std::string> events;
  AnalyticsController::SetSink([&](std::string_view name) { events.emplace_back(name); });
  MatchSettings::Current().Mode = GameMode::LAN;
  connection->type = "LAN";
  connection->HandleMessage("ann", Json::parse(With("Q", "I", R"({"N":"Ann","A":{},"F":"","T":"002"})")));
  MatchSettings::Current().Mode = GameMode::Default;
  connection->RejectInvite("bob");
  // The inner parentheses are needed because the macro would otherwise split its arguments at the
  // comma between the braces.
  EXPECT_EQ(events, (Lines{"InvitationAccepted_LAN", "InvitationRejected_Default"}));
  // The sink refers to the local events list, so it must be removed before the list goes out of
  // scope. The EXPECT above doesn't end the test on failure, so this line is still reached then.
  AnalyticsController::SetSink(nullptr);
}

// Changes the subscriptions from inside a running Raise. The second handler is removed before its
// turn and must be skipped, and the one added meanwhile must not be called in the same round, so a
// single line remains.
TEST(MultiplayerEvent, AHandlerRemovedWhileRaisingIsNotCalled) {
  MultiplayerEvent<int> event;
  Lines calls;
  // Declared before the first handler, which captures it by reference: the id is known once the
  // second Subscribe has returned, and it is read later, during Raise.
  int second = 0;
  event.Subscribe([&](int v) {
    calls.push_back("first " + std::to_string(v));
    event.Unsubscribe(second);
    event.Subscribe([&](int w) { calls.push_back("late " + std::to_string(w)); });
  });
  second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(calls, Lines{"first 1"});
}

// The first id that isn't empty wins, in the order of the arguments. The cloud and device ids come
// out in lower case: "AbC9" becomes "abc9".
TEST(OwnUserId, SocialThenCloudThenDeviceInLowerCase) {
  EXPECT_EQ(ChooseOwnUserId("1234", "Cloud", "dev"), "1234");
  EXPECT_EQ(ChooseOwnUserId("", "AbC9", "dev"), "abc9");
  EXPECT_EQ(ChooseOwnUserId("", "", "DEV-1"), "dev-1");
}

TEST(WholeNumbers, ReadFromTextOrJson) {
  // Both ends of the range are allowed. The fallback 99 lies outside it, so a failed read can't
  // look like the expected number.
  EXPECT_EQ(ReadWholeNumber("-1", -1, 3).value_or(99), -1);
  EXPECT_EQ(ReadWholeNumber(3, -1, 3).value_or(99), 3);
  // Text must be the number and nothing else, so a leading blank, a trailing letter and an empty
  // text fail, and "4" is above the maximum. 1.0 fails for being a floating-point value, although
  // it is whole. 18446744073709551615 is 2 to the 64th minus 1: converted to a signed 64-bit
  // number it would become -1 and fall inside the range, so it must be refused before such a
  // conversion.
  for (const Json& bad : {Json("4"), Json(" 1"), Json("1x"), Json(""), Json(1.0), Json(true), Json(18446744073709551615ULL)}) {
    EXPECT_FALSE(ReadWholeNumber(bad, -1, 3).ok()) << bad.dump();
  }
}

}  // namespace
}  // namespace quorrel
