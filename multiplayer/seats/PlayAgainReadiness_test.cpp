// Who has to ask for another match and when the waiting ends, from the seat flags alone.
#include "multiplayer/seats/PlayAgainReadiness.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

// The rows below fill these by position: {false, false, true, true} is a human who has asked and
// is connected.
struct Flags {
  bool bot, timedOut, asked, connected;
};

std::vector<OnlinePlayerData> Seats(std::initializer_list<Flags> flags) {
  std::vector<OnlinePlayerData> seats;
  for (const Flags& f : flags) {
    OnlinePlayerData seat;
    // Taken before the seat is added, so the seats number themselves 0, 1, 2 and so on.
    seat.localIndex = static_cast<int>(seats.size());
    seat.isBot = f.bot;
    seat.isTimedOut = f.timedOut;
    seat.hasAskedForPlayAgain = f.asked;
    seat.isConnected = f.connected;
    seats.push_back(seat);
  }
  return seats;
}

// In every row with seats, the first is a connected human who has asked, so the verdict depends on
// the others. The human who left has not asked either, which shows PlayerLeft winning over
// Waiting. The timed-out bot that left had asked, which shows that a request does not make up for
// a lost player.
TEST(PlayAgainReadiness, BotsNeverAskAndADepartedHumanEndsTheWait) {
  struct Case {
    const char* name;
    std::vector<OnlinePlayerData> seats;
    PlayAgainVerdict verdict;
  };
  // An ordinary bot's flags must not matter: the rows leave its asked flag false, and one also has
  // it disconnected, yet the verdict is still AllAsked.
  const Case cases[] = {
      {"two humans asked, two bots", Seats({{false, false, true, true}, {true, false, false, true},
                                            {false, false, true, true}, {true, false, false, true}}),
       PlayAgainVerdict::AllAsked},
      {"one human still to ask", Seats({{false, false, true, true}, {false, false, false, true},
                                        {true, false, false, true}, {true, false, false, true}}),
       PlayAgainVerdict::Waiting},
      {"a bot that left is skipped", Seats({{false, false, true, true}, {true, false, false, false},
                                            {false, false, true, true}, {true, false, false, true}}),
       PlayAgainVerdict::AllAsked},
      {"a human who left", Seats({{false, false, true, true}, {false, false, false, false},
                                  {true, false, false, true}, {true, false, false, true}}),
       PlayAgainVerdict::PlayerLeft},
      {"a timed-out bot must ask", Seats({{false, false, true, true}, {true, true, false, true},
                                          {true, false, false, true}, {true, false, false, true}}),
       PlayAgainVerdict::Waiting},
      {"a timed-out bot that left", Seats({{false, false, true, true}, {true, true, true, false},
                                           {true, false, false, true}, {true, false, false, true}}),
       PlayAgainVerdict::PlayerLeft},
      {"no seats at all", {}, PlayAgainVerdict::PlayerLeft},
  };
  for (const Case& c : cases) {
    // Names the row in a failure, as the loop carries on after a failed expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JudgePlayAgain(c.seats), c.verdict);
  }
}

}  // namespace
}  // namespace quorrel
