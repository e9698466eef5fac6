// The host's lobby slots: invitations and their answers, readiness, bots, departures, and the seat
// list the host builds from them. The connection here writes down what it sends; the lobby flow
// tests drive the same handler over the chat service.
#include "multiplayer/seats/MultiplayerSlotHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/seats/LobbySeating.h"
#include "multiplayer/sync/SeatList.h"
#include "table/match/MatchSettings.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// Only the private send is replaced, so answers fed to HandleMessage still take the real dispatch
// path of MultiplayerHandler to the slot handler.
class RecordingConnection final : public engine::Cloneable<RecordingConnection, MultiplayerHandler> {
 public:
  std::vector<std::string> sent;  // "user letter" of every private message
  void SendPrivateMessage(const std::string& userId, const Json& message) override {
    // The type and the letter are joined without a space, so an invitation is recorded as "amy QI"
    // and a confirmation as "amy RC". Both keys must be present as strings, because a const json
    // cannot add a missing one.
    sent.push_back(userId + " " + message["T"].get<std::string>() + message["W"].get<std::string>());
  }
};

// The reply envelope: the letter tells which request is being answered, and the payload travels
// under "D".
Json Reply(std::string_view letter, Json payload) { return Json{{"T", "R"}, {"W", letter}, {"D", std::move(payload)}}; }
Json Profile(const std::string& name) { return Json{{"N", name}, {"A", {{"I", 0}, {"T", 0}}}, {"F", ""}, {"f", "0"}}; }

class SlotHandlerTest : public ::testing::Test {
 protected:
  SlotHandlerTest() : scope(harness.device()) {
    engine::GameObject& carrier = harness.device().GetWorld().Create("Lobby");
    connection = &carrier.AddComponent<RecordingConnection>();
    connection->UserId = "host";
    slots = &carrier.AddComponent<MultiplayerSlotHandler>();
    // The source reads the online map at the moment of each call, so a test changes who can be
    // invited by editing the map. The invite list picks at once, inside the click, instead of
    // waiting for a user.
    slots->inviteSource = {
        .hasCandidates = [this] { return !online.empty(); },
        .openInviteList = [this](auto pick) { pick(picked); },
        .profileOf = [this](const std::string& id) -> std::optional<Json> {
          if (const auto found = online.find(id); found != online.end()) return found->second;
          return std::nullopt;
        },
        .markInvited = [this](const std::string& id, bool invited) { marks.push_back(id + (invited ? "+" : "-")); },
    };
    slots->OnReadyStatusChange = [this](bool ready) { lastReady = ready; };
    slots->OnSlotInviteConfirm = [this](const std::string& id) { confirmed.push_back(id); };
  }

  void Answer(const std::string& from, std::string_view letter, Json payload) {
    connection->HandleMessage(from, Reply(letter, std::move(payload)));
  }
  // The id must be stored before the click, because openInviteList hands it to pick while the
  // click is still running.
  void Invite(int slot, const std::string& id) {
    picked = id;
    slots->OnProfileSlotClick(slot);
  }

  // Declared before scope, which is built from its device: members are built in this order and
  // destroyed in reverse.
  engine::Harness harness;
  engine::DeviceScope scope;
  RecordingConnection* connection = nullptr;
  MultiplayerSlotHandler* slots = nullptr;
  std::map<std::string, Json> online{{"amy", Profile("Amy")}, {"ben", Profile("Ben")}};
  std::string picked;
  std::vector<std::string> marks;
  std::vector<std::string> confirmed;
  // Empty until the handler first reports readiness, so value() throws if the report never came.
  std::optional<bool> lastReady;
};

TEST_F(SlotHandlerTest, AnAcceptedInvitationPlacesTheFriendAndConfirmsOnce) {
  Invite(0, "amy");
  // A reference into the handler's array, so the checks below see the slot change after each
  // answer.
  const LobbySlot& slot = slots->ProfileAt(0);
  EXPECT_EQ(slot.userId, "amy");
  EXPECT_TRUE(slot.isInvited && slot.showLoader);
  EXPECT_EQ(connection->sent, (std::vector<std::string>{"amy QI"}));
  // Free slots are ignored here, so only the unanswered invitation in slot 0 can make this false.
  EXPECT_FALSE(slots->CheckIfAllReady(true)) << "a pending invitation is not ready";

  Answer("amy", "I", {{"A", "A"}});
  EXPECT_TRUE(slot.IsPlaced());
  EXPECT_FALSE(slot.showLoader || slot.showPlus);
  EXPECT_EQ(slot.profile["N"], "Amy");
  EXPECT_EQ(connection->sent.back(), "amy RC");
  EXPECT_EQ(confirmed, (std::vector<std::string>{"amy"}));
  EXPECT_TRUE(MatchSettings::Current().IsPlayingWithFriend);

  Answer("amy", "I", {{"A", "A"}});  // a repeated answer confirms nothing more
  EXPECT_EQ(confirmed.size(), 1u);

  Answer("amy", "S", {{"R", "1"}});
  EXPECT_TRUE(slot.isReady);
  EXPECT_TRUE(lastReady.value());
  Answer("amy", "S", {{"R", "0"}});
  EXPECT_FALSE(slot.isReady);
  EXPECT_FALSE(lastReady.value());

  Answer("amy", "I", {{"A", "N"}});  // withdrawn: another host's room took her
  EXPECT_TRUE(slot.IsFree());
}

// One handler serves all the rows, so each round has to undo the one before. The placed column is
// false in every row: what differs is whether the invitation is given up or stays pending.
TEST_F(SlotHandlerTest, AnswersThatDoNotCountLeaveOrFreeTheSlot) {
  struct Case {
    const char* name;
    const char* from;
    Json answer;
    bool eraseEntry;
    bool placed;
    bool slotFree;
  };
  const Case cases[] = {
      {"a refusal", "amy", {{"A", "N"}}, false, false, true},
      {"an acceptance without an online entry", "amy", {{"A", "A"}}, true, false, true},
      {"an answer from somebody never invited", "eve", {{"A", "A"}}, false, false, false},
      {"an answer with another word", "amy", {{"A", "X"}}, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frees the slot the previous row may have left invited. The answer from "eve" leaves amy's
    // invitation pending, and without this the next row would not start from a free slot.
    slots->OnFriendDisconnected("amy");
    online = {{"amy", Profile("Amy")}};
    Invite(1, "amy");
    // Erased after the invitation went out, so inviting still works and it is the profile lookup
    // on acceptance that finds nobody.
    if (c.eraseEntry) online.erase("amy");
    Answer(c.from, "I", c.answer);
    const LobbySlot& slot = slots->ProfileAt(1);
    EXPECT_EQ(slot.IsPlaced(), c.placed);
    EXPECT_EQ(slot.IsFree(), c.slotFree);
    // The list is never cleared between rows, so this also proves that no earlier row confirmed
    // anyone.
    EXPECT_TRUE(confirmed.empty());
    if (c.slotFree) {
      EXPECT_EQ(marks.back(), "amy-") << "the friend's entry is not invited any more";
    }
  }
}

TEST_F(SlotHandlerTest, ReadinessFollowsTheSlots) {
  // The same three free slots give opposite results: they block when empty slots count and pass
  // when they are ignored.
  EXPECT_FALSE(slots->CheckIfAllReady(false)) << "three free slots";
  EXPECT_TRUE(slots->CheckIfAllReady(true)) << "free slots become bots";
  online.clear();
  EXPECT_TRUE(slots->CheckIfAllReady(true)) << "nobody to invite, empty slots ignored";

  online = {{"amy", Profile("Amy")}};
  Invite(0, "amy");
  Answer("amy", "I", {{"A", "A"}});
  EXPECT_FALSE(slots->CheckIfAllReady(true)) << "a placed friend who is not ready";
  Answer("eve", "S", {{"R", "1"}});  // a stranger's readiness changes nothing
  EXPECT_FALSE(slots->CheckIfAllReady(true));
  Answer("amy", "S", {{"R", "1"}});
  EXPECT_TRUE(slots->CheckIfAllReady(true));

  // Fills slots 1 and 2 and leaves amy in slot 0. She is ready and bots count as ready, so the
  // stricter check passes too.
  slots->AddBots();
  EXPECT_TRUE(slots->ProfileAt(1).IsBot() && slots->ProfileAt(2).IsBot());
  EXPECT_TRUE(slots->CheckIfAllReady(false));
  // Raised through the shared event instead of calling OnFriendDisconnected, so the handler's own
  // subscription is tested as well.
  MultiplayerHandler::Events().OnUserStatusEvent.Raise("amy", MultiplayerHandler::kOffline);
  EXPECT_TRUE(slots->ProfileAt(0).IsFree()) << "the friend went offline";
  EXPECT_FALSE(slots->CheckIfAllReady(false));
}

// Once the permanent opponents hold slots 1 and 2, slot 0 is the only one left for AddBots, and
// RemoveBots must give back just that one.
TEST_F(SlotHandlerTest, PermanentBotOpponentsSurviveRemovingBots) {
  slots->AddPermanentBotOpponents();
  slots->AddBots();
  slots->RemoveBots();
  EXPECT_TRUE(slots->ProfileAt(0).IsFree());
  EXPECT_TRUE(slots->ProfileAt(1).IsBot());
  EXPECT_TRUE(slots->ProfileAt(2).IsBot());
  // Searching backwards from position 0 can only match at the start, so a result of 0 means the
  // name begins with "Bot".
  EXPECT_EQ(slots->ProfileAt(1).profile["N"].get<std::string>().rfind("Bot", 0), 0u);
}

// Slots map to local seats as 0 to 2, 1 to 1 and 2 to 3, with the host at 0. That is why amy in
// slot 0 shows up as "amy2" and ben in slot 2 as "ben3".
TEST_F(SlotHandlerTest, TheLobbySeatsThePartnerOppositeAndOnlyAcceptedPlayers) {
  std::vector<OnlinePlayerData> bots;
  MakeOrRenumberBotSeats(bots);
  OnlinePlayerData own;
  own.userId = "host";
  // Builds the seats anew on each call from the current slots. An entry is the user id, a star for
  // a bot, then the local index: "B1*1" is bot B1 at local seat 1.
  const auto ids = [&] {
    std::vector<std::string> seated;
    for (const auto& seat : GenerateLobbySeats(own, slots->slots, bots)) {
      seated.push_back(seat.userId + (seat.isBot ? "*" : "") + std::to_string(seat.localIndex));
    }
    return seated;
  };
  Invite(0, "amy");
  Answer("amy", "I", {{"A", "A"}});
  Invite(2, "ben");  // not answered yet: a bot keeps the seat
  EXPECT_EQ(ids(), (std::vector<std::string>{"host0", "B1*1", "amy2", "B3*3"}));
  Answer("ben", "I", {{"A", "A"}});
  // Slot 1 now holds a bot, yet its seat is still B1: the seat takes its id from the bots list,
  // not the reserved slot id.
  slots->AddBots();
  EXPECT_EQ(ids(), (std::vector<std::string>{"host0", "B1*1", "amy2", "ben3"}));
}

}  // namespace
}  // namespace quorrel
