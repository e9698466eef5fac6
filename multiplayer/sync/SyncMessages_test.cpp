// The decoders and rules under the match data controller: seat numbers, the random-match
// seating, seat lists, per-turn messages, snapshots and the rejoin window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "multiplayer/sync/MasterTerm.h"
#include "multiplayer/sync/MatchSnapshot.h"
#include "multiplayer/sync/RejoinInfo.h"
#include "multiplayer/sync/SeatList.h"
#include "multiplayer/sync/SeatNumbering.h"
#include "multiplayer/sync/TurnAccount.h"
#include "multiplayer/sync/TurnMessage.h"
#include "table/cards/PseudoRandom.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

// Fills in only the user id and the bot mark, and takes the mark from the id itself, so "B1" is a
// bot and "me" is not. A list built here therefore never contradicts itself on who is a bot, which
// the faulty lists further down do on purpose.
std::vector<OnlinePlayerData> Seats(const std::vector<std::string>& ids) {
  std::vector<OnlinePlayerData> seats;
  for (const auto& id : ids) {
    OnlinePlayerData seat;
    seat.userId = id;
    seat.isBot = IsBotUserId(id);
    seats.push_back(seat);
  }
  return seats;
}

std::vector<std::string> Ids(const std::vector<OnlinePlayerData>& seats) {
  std::vector<std::string> ids;
  for (const auto& seat : seats) ids.push_back(seat.userId);
  return ids;
}

// Checks that numbering turns the master's list until the device's own entry sits at seat 0 while
// the order around the table stays the same. For "c", at list position 2 of four, the seat of
// position k is (k - 2 + 4) % 4, which gives 2, 3, 0, 1. When no entry is the device's own
// ("nobody"), the list order stands unchanged.
TEST(SeatNumberingTest, EveryDeviceSeesItselfAtSeatZeroInTheMastersOrder) {
  struct Case {
    std::string self;
    std::vector<int> expected;  // seat of each list position
  };
  for (const Case& c : {Case{"a", {0, 1, 2, 3}}, Case{"c", {2, 3, 0, 1}}, Case{"d", {1, 2, 3, 0}},
                        Case{"nobody", {0, 1, 2, 3}}}) {
    auto seats = Seats({"a", "b", "c", "d"});
    NumberSeats(seats, [&](const OnlinePlayerData& seat) { return seat.userId == c.self; });
    for (std::size_t k = 0; k < seats.size(); ++k) EXPECT_EQ(seats[k].localIndex, c.expected[k]) << c.self << " " << k;
    // Server index and seat are inverse through the master's seat (the first entry's).
    const int master = seats[0].localIndex;
    // The round trip must hold for each self, because the master's seat differs per device: it is
    // 0 on "a", 2 on "c" and 1 on "d".
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ServerIndexOfSeat(SeatOfServerIndex(k, master, 4), master, 4), k);
  }
  // An index outside 0..3, or a table of no seats, gives -1 instead of wrapping round to
  // somebody's seat.
  EXPECT_EQ(SeatOfServerIndex(-1, 0, 4), -1);
  EXPECT_EQ(SeatOfServerIndex(4, 0, 4), -1);
  EXPECT_EQ(ServerIndexOfSeat(0, 0, 0), -1);
}

TEST(SeatListTest, RandomMatchSeatingPutsBotsInFreeSeatsAndThePartnerOpposite) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  std::vector<OnlinePlayerData> bots;
  // An empty list is filled with four bots, one per seat, so that bot Bk can later stand in for
  // seat k.
  MakeOrRenumberBotSeats(bots);
  ASSERT_EQ(Ids(bots), (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
  const OnlinePlayerData me = Seats({"me"})[0];
  struct Case {
    std::vector<std::string> others;
    std::string partner;
    std::vector<std::string> expected;
  };
  // Human players fill seat 2 first, then seat 1, then seat 3, and a seat k left over goes to bot
  // Bk: "x" and "y" give me, y, x, B3. A named partner must end up at seat 2, and whoever would
  // have sat there gets the partner's seat: naming "z" turns me, y, x, z into me, y, z, x.
  for (const Case& c : {Case{{}, "", {"me", "B1", "B2", "B3"}}, Case{{"x"}, "", {"me", "B1", "x", "B3"}},
                        Case{{"x", "y"}, "", {"me", "y", "x", "B3"}}, Case{{"x", "y", "z"}, "", {"me", "y", "x", "z"}},
                        Case{{"x", "y", "z"}, "z", {"me", "y", "z", "x"}}, Case{{"x", "y"}, "y", {"me", "x", "y", "B3"}}}) {
    const auto seats = GenerateRandomMatchSeats(me, Seats(c.others), bots, c.partner);
    EXPECT_EQ(Ids(seats), c.expected);
    // The device's own player comes first in the result, so list position and seat number
    // coincide.
    for (std::size_t k = 0; k < seats.size(); ++k) EXPECT_EQ(seats[k].localIndex, static_cast<int>(k));
  }
}

TEST(SeatListTest, WrittenListReadsBackAndFaultyListsAreRefused) {
  auto seats = Seats({"me", "B1", "you", "B3"});
  const Json written = WriteSeatList(seats, "me");
  // The master is marked by the presence of "M" with the text "1"; another player's entry leaves
  // the key out instead of writing "0".
  EXPECT_EQ(written[0]["M"], "1");
  EXPECT_FALSE(written[2].contains("M"));
  auto read = ReadSeatList(written);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value().masterUserId, "me");
  EXPECT_EQ(Ids(read.value().seats), Ids(seats));

  // Each change works on a fresh copy of the valid list, so a refusal can only come from that one
  // change.
  const auto with = [&](const std::function<void(Json&)>& change) {
    Json list = written;
    change(list);
    return list;
  };
  // In order: an empty list, a single entry in place of a list, a fifth entry repeating "B1", one
  // user id at two seats, a bot mark given as text, a bot id marked as no bot, two masters, a bot
  // as the only master, and an empty user id.
  for (const Json& faulty : {Json::array(), Json(written[0]), with([](Json& l) { l.push_back(l[1]); }),
                             with([](Json& l) { l[2]["I"] = "me"; }), with([](Json& l) { l[1]["B"] = "true"; }),
                             with([](Json& l) { l[1]["B"] = false; }), with([](Json& l) { l[2]["M"] = "1"; }),
                             with([](Json& l) { l[1]["M"] = "1"; l[0].erase("M"); }),
                             with([](Json& l) { l[2]["I"] = ""; })}) {
    EXPECT_FALSE(ReadSeatList(faulty)) << faulty.dump();
  }
}

TEST(TurnMessageTest, ReadsWhatIsWrittenAndRefusesValuesOutOfRange) {
  const std::vector<std::string> codes{"AS", "2S", "KH"};
  // The negative seed shows that the full signed 32-bit range travels, and the dealer and server
  // index lie within a table of four.
  const TurnMessage message{.id = 7, .seed = -1498392781, .dealer = 2, .turn = 5, .serverIndex = 3, .actions = {"-2", "KH"}};
  auto read = ReadTurnMessage(message.ToJson(), 4, codes);
  ASSERT_TRUE(read);
  // TurnMessage has no comparison of its own, so the two messages are compared through their JSON
  // forms.
  EXPECT_EQ(read.value().ToJson(), message.ToJson());
  EXPECT_EQ(message.ToJson()["I"], "7");
  EXPECT_TRUE(message.ToJson()["S"].is_number_integer());

  const auto with = [&](const char* key, const Json& value) {
    Json payload = message.ToJson();
    payload[key] = value;
    return payload;
  };
  // Each payload breaks one field by the smallest step or by its type. With four seats "i" and "L"
  // end at 3; "L" and "c" may be -1 but not -2; "I" starts at 1. 2147483648 is one more than a
  // signed 32-bit seed can hold. "QD" is not among the three known codes, "-5" lies past the last
  // mark, "p" must be a list, and 17 actions are more than one turn may carry.
  for (const Json& faulty :
       {with("i", "4"), with("i", "-1"), with("L", "4"), with("L", "-2"), with("c", "-2"), with("I", "0"),
        with("I", "x"), with("S", 2147483648.0), with("S", "2147483648"), with("p", Json::array({"QD"})),
        with("p", Json::array({"-5"})), with("p", "-2"), with("p", Json(std::vector<std::string>(17, "-2")))}) {
    EXPECT_FALSE(ReadTurnMessage(faulty, 4, codes)) << faulty.dump();
  }
  // With three seats the highest server index is 2, so the 3 that passed above is refused; the
  // dealer, 2, would still fit.
  EXPECT_FALSE(ReadTurnMessage(message.ToJson(), 3, codes)) << "\"i\" beyond a three-seat list";

  // The master's term travels as "m" and reads back; a message without one has none.
  TurnMessage fromMaster = message;
  fromMaster.term = 3;
  EXPECT_EQ(fromMaster.ToJson()["m"], "3");
  EXPECT_EQ(ReadTurnMessage(fromMaster.ToJson(), 4, codes).value().term, 3);
  // A missing term must stay empty and not become 0, since 0 is itself a valid term.
  EXPECT_FALSE(read.value().term);
  // A faulty term refuses the whole message; it is not dropped as if the message had none.
  for (const Json& term : {Json("-1"), Json("x"), Json(std::to_string(kMaxMasterTerm + 1)), Json::array()}) {
    EXPECT_FALSE(ReadTurnMessage(with("m", term), 4, codes)) << term.dump();
  }
}

// The term decides first, so server index 3 with term 1 beats index 0 with term 0. Only at equal
// terms does the lower index win. Two equal claims do not beat each other, so a master that meets
// its own claim has no reason to yield.
TEST(MasterTermTest, TheHigherTermWinsAndTheEarlierSeatAtTheSameTerm) {
  EXPECT_TRUE((MasterTerm{.term = 1, .serverIndex = 3}.Beats({.term = 0, .serverIndex = 0})));
  EXPECT_FALSE((MasterTerm{.term = 0, .serverIndex = 0}.Beats({.term = 1, .serverIndex = 3})));
  EXPECT_TRUE((MasterTerm{.term = 2, .serverIndex = 1}.Beats({.term = 2, .serverIndex = 2})));
  EXPECT_FALSE((MasterTerm{.term = 2, .serverIndex = 2}.Beats({.term = 2, .serverIndex = 2})));
  // A claim that says no term is of term 0; one that says a faulty term is refused.
  EXPECT_EQ(ReadClaimTerm(Json::object()).value(), 0);
  // A null payload counts like an empty map: a claim without a term.
  EXPECT_EQ(ReadClaimTerm(Json()).value(), 0);
  EXPECT_EQ(ReadClaimTerm(ClaimPayload(4)).value(), 4);
  EXPECT_FALSE(ReadClaimTerm(Json{{"m", "-3"}}));
  EXPECT_FALSE(ReadClaimTerm(Json{{"m", Json::object()}}));
}

// A small pack: 20 cards in the hands (the seat on turn with six), two on the pile, four drawn.
struct SnapshotCase {
  std::vector<std::string> codes;
  MatchSnapshot snapshot;
  // Deals the pack out in order so that each of the 27 codes lies in exactly one place: the hands
  // take C0 to C20 (seat 1 holds six, C5 to C10), the pile C21 and C22, and the deck C23 to C26.
  // The faulty payloads rely on this layout.
  SnapshotCase() {
    for (int k = 0; k < 27; ++k) codes.push_back("C" + std::to_string(k));
    snapshot.turn = TurnMessage{.id = 9, .seed = 1, .dealer = 0, .turn = 4, .serverIndex = 1, .actions = {"-2", "C5"}};
    std::size_t next = 0;
    for (int k = 0; k < 4; ++k) {
      std::vector<std::string> hand;
      // Seat 1 gets the sixth card because the turn message above names server index 1 as the one
      // on turn.
      for (int c = 0; c < (k == 1 ? 6 : 5); ++c) hand.push_back(codes[next++]);
      snapshot.hands.push_back(hand);
    }
    snapshot.pile = {codes[next], codes[next + 1]};
    next += 2;
    snapshot.deck.assign(codes.begin() + static_cast<long>(next), codes.end());
    snapshot.seatState = Json{{"t", "0"}};
  }
};

// Checks that a snapshot is accepted only when its cards add up to the whole pack and each part
// has a legal size. The known codes passed to the reader are the pack it is measured against.
TEST(MatchSnapshotTest, IsCheckedAsAWholeBeforeAnythingIsApplied) {
  const SnapshotCase base;
  auto read = ReadMatchSnapshot(base.snapshot.ToJson(), 4, base.codes);
  ASSERT_TRUE(read) << read.error().message;
  EXPECT_EQ(read.value().ToJson(), base.snapshot.ToJson());

  const auto with = [&](const std::function<void(Json&)>& change) {
    Json payload = base.snapshot.ToJson();
    change(payload);
    return payload;
  };
  struct Faulty {
    const char* what;
    Json payload;
  };
  // Where a size is at fault the card is moved, not added or lost, so all 27 cards are still there
  // and only the size can cause the refusal. The pile of three takes C23 from the deck, seat 0
  // gets a sixth card while seat 1 is on turn, and seat 2 gives C11 back to the deck. Writing C0
  // over C23 makes one card appear twice while the total count stays right.
  for (const Faulty& f : {Faulty{"unknown code", with([](Json& p) { p["D"][0] = "ZZ"; })},
                          Faulty{"a card twice", with([](Json& p) { p["D"][0] = p["P0"][0]; })},
                          Faulty{"a card missing", with([](Json& p) { p["D"].erase(0); })},
                          Faulty{"pile of three", with([](Json& p) { p["Z"].push_back(p["D"][0]); p["D"].erase(0); })},
                          Faulty{"six cards off turn", with([](Json& p) { p["P0"].push_back(p["D"][0]); p["D"].erase(0); })},
                          Faulty{"four cards", with([](Json& p) { p["D"].push_back(p["P2"][0]); p["P2"].erase(0); })},
                          Faulty{"hand missing", with([](Json& p) { p.erase("P3"); })},
                          Faulty{"not a list", with([](Json& p) { p["Z"] = "C20"; })},
                          Faulty{"bad seat state", with([](Json& p) { p["s"] = Json{{"t", 1}}; })},
                          Faulty{"bad direction", with([](Json& p) { p["d"] = "0"; })}}) {
    EXPECT_FALSE(ReadMatchSnapshot(f.payload, 4, base.codes)) << f.what;
  }
}

// The window is 600000 milliseconds and includes its last one: a match started at 0 is offered at
// 600000 and no longer at 600001. A clock that stands even one millisecond before the start gets
// no offer.
TEST(RejoinInfoTest, TheWindowIsTenMinutesAndAStartInTheFutureHasExpired) {
  const std::int64_t start = 1'700'000'000'000;
  EXPECT_TRUE(IsRejoinOffered(start + 600000, start));
  EXPECT_FALSE(IsRejoinOffered(start + 600001, start));
  EXPECT_FALSE(IsRejoinOffered(start - 1, start));

  engine::Harness harness;
  auto& store = harness.device().Settings();
  const RejoinInfo info{.currentRoom = "room", .isWildEnabled = true, .is2v2 = false, .matchStartTime = start,
                        .cloudRegion = "eu"};
  info.Save(store);
  // The start time is stored as text, as 1700000000000 does not fit into 32 bits; the flag is
  // stored as the integer 1.
  EXPECT_EQ(store.GetString("MatchStartTime"), "1700000000000");
  EXPECT_EQ(store.GetInt("IsWildEnabled"), 1);
  const RejoinInfo loaded = RejoinInfo::Load(store);
  EXPECT_EQ(loaded.currentRoom, "room");
  EXPECT_EQ(loaded.matchStartTime, start);
  EXPECT_TRUE(loaded.isWildEnabled);
  EXPECT_EQ(loaded.cloudRegion, "eu");
  RejoinInfo::ClearCurrentRoom(store);
  // An unreadable start time loads as 0 and raises no error, which puts the start far outside the
  // window on any present-day clock.
  store.SetString("MatchStartTime", "garbage");
  EXPECT_EQ(RejoinInfo::Load(store).currentRoom, "");
  EXPECT_EQ(RejoinInfo::Load(store).matchStartTime, 0);
}

TEST(TurnAccountTest, AccountsAgreeOnWhatTheyDoToTheTable) {
  using Actions = std::vector<std::string>;
  struct Case {
    Actions applied, account;
    std::optional<std::size_t> aligned;
  };
  // The number returned is how many of the account's actions are already on the table, its "-3"
  // marks included. Applied "-2", "5C" against "-2", "-3", "5C" gives 3, because the mark is
  // passed over on the way to "5C". Applied "-2", "-3" gives 1: the applied mark is dropped, and
  // the count stops right after "-2". An account that plays another card or ends too soon gives
  // none.
  for (const Case& c : {Case{{}, {"-2", "5C"}, 0}, Case{{"-2"}, {"-2", "-3", "5C"}, 1}, Case{{"-2", "5C"}, {"-2", "-3", "5C"}, 3},
                        Case{{"-2", "-3"}, {"-2", "-3", "5C"}, 1}, Case{{"-2", "5C"}, {"-2", "-3", "4H"}, std::nullopt},
                        Case{{"-2", "5C"}, {"-2"}, std::nullopt}, Case{{"-4"}, {"-2", "5C"}, std::nullopt}}) {
    EXPECT_EQ(AlignedLength(c.applied, c.account), c.aligned) << testing::PrintToString(c.applied) << " / "
                                                              << testing::PrintToString(c.account);
  }
  // Without its mark the account is just "-2", the start of what was applied.
  EXPECT_TRUE(IsEarlierAccount({"-2", "-3"}, {"-2", "5C"}));
  EXPECT_TRUE(IsEarlierAccount({"-2", "-3", "5C"}, {"-2", "5C"}));
  EXPECT_FALSE(IsEarlierAccount({"-2", "-3", "4H"}, {"-2", "5C"}));
  EXPECT_FALSE(IsEarlierAccount({"-2", "5C"}, {"-2"}));
}

// The anchor is the seed at the match's first turn, 104 generator steps after the seed the last
// match ended on. The later seed lies 30 steps on, so a limit of 100 finds it and a limit of 29
// stops one short. The old seed lies behind the anchor, and even 100000 steps forward do not come
// back to it.
TEST(TurnAccountTest, AMatchsSeedsFollowFromItsFirstTurnAndTheMatchBeforesDoNot) {
  const std::int32_t previous = 12345;
  std::int32_t first = previous;
  for (int k = 0; k < 104; ++k) first = PseudoRandom::Next(first);  // the next deal's shuffles
  std::int32_t later = first;
  for (int k = 0; k < 30; ++k) later = PseudoRandom::Next(later);
  EXPECT_TRUE(SeedFollows(first, first, 100));
  EXPECT_TRUE(SeedFollows(first, later, 100));
  EXPECT_FALSE(SeedFollows(first, later, 29));
  EXPECT_FALSE(SeedFollows(first, previous, 100000));
}

}  // namespace
}  // namespace quorrel
