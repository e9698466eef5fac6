// Headless online players that find each other through matchmaking and play whole matches over
// the in-process chat service on one virtual clock: every device prints the same lines, also when
// the master leaves mid-match or a device's connection is cut and it comes back.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/online/OnlineBotClient.h"
#include "multiplayer/sync/DeviceMatchState.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "platform/chat/InProcessChatService.h"
#include "table/match/GameController.h"

namespace quorrel {
namespace {

// Runs several clients in one process against one chat service. The streams are held apart from
// the bots, so the output of a bot that a test destroys can still be read. bots_ is declared last
// and therefore destroyed first, while the service and the streams its clients refer to still
// exist.
class BotsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 30.0;

  void Start(int count, OnlineBotOptions options) {
    for (int k = 0; k < count; ++k) {
      OnlineBotOptions own = options;
      own.userId = "bot" + std::to_string(k);
      // The ordinary random source differs per device (101, 102 and so on), while options.seed is
      // alike for all of them.
      own.randomSeed = static_cast<std::uint64_t>(k) + 101;
      outputs_.push_back(std::make_unique<std::ostringstream>());
      bots_.push_back(std::make_unique<OnlineBotClient>(own, [this] { return service_.NewClient(); }, *outputs_.back()));
    }
  }
  void Step() {
    service_.AdvanceTime(kFrame);
    for (auto& bot : bots_) {
      // An empty slot is a device that a test has taken away.
      if (bot) bot->Step(kFrame);
    }
  }
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    // The limit is virtual time: 1200 seconds are about 36000 steps, with no real waiting. The
    // condition is asked once more after the last step.
    for (double t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  bool AllDone() const {
    // A bot that was taken away counts as done, otherwise the others could never satisfy this.
    return std::all_of(bots_.begin(), bots_.end(), [](const auto& bot) { return !bot || bot->Done(); });
  }
  // The turn the bot's table is at, -1 without a table.
  int TurnOf(int k) {
    auto& bot = *bots_[static_cast<std::size_t>(k)];
    // The controller instance is looked up on the current device, so the bot's own device has to
    // be entered first.
    engine::DeviceScope scope(bot.Device());
    return GameController::Instance() ? bot.Controller().turnCounter : -1;
  }
  std::string Output(int k) const { return outputs_[static_cast<std::size_t>(k)]->str(); }
  // The lines from the given match on.
  static std::string From(const std::string& text, int match) {
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line)) {
      if (std::stoi(line) >= match) kept += line + "\n";
    }
    return kept;
  }
  static void ExpectWholeMatches(const std::string& text, int matches) {
    for (int m = 1; m <= matches; ++m) {
      // The end line must be followed directly by the state line of the same match: "1 42 3 WIN"
      // or "1 60 CAP", then "1 STATE" and sixteen hex digits.
      const std::regex end("(^|\n)" + std::to_string(m) + " ([0-9]+ [0-3] WIN|[0-9]+ CAP)\n" + std::to_string(m) +
                           " STATE [0-9a-f]{16}\n");
      EXPECT_TRUE(std::regex_search(text, end)) << "match " << m << " has no end:\n" << text.substr(0, 2000);
    }
  }

  platform::chat::InProcessChatService service_;
  std::vector<std::unique_ptr<std::ostringstream>> outputs_;
  std::vector<std::unique_ptr<OnlineBotClient>> bots_;
};

TEST_F(BotsTest, FourStartedAtOnceFindEachOtherAndPrintTheSameLines) {
  Start(4, {.matches = 2, .seed = 17});
  ASSERT_TRUE(RunUntil([&] { return AllDone(); }, 1200));
  ExpectWholeMatches(Output(0), 2);
  // The log has to open with match 1, turn 1 and a draw; the codes of draws start with a minus
  // sign.
  EXPECT_TRUE(std::regex_search(Output(0), std::regex("^1 1 [0-3] (-2|-4)\n"))) << Output(0).substr(0, 200);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(Output(k), Output(0)) << "bot " << k;
}

TEST_F(BotsTest, FourTeamPlayersFormTeamsAndAgree) {
  Start(4, {.matches = 1, .wild = true, .team = true, .seed = 5});
  ASSERT_TRUE(RunUntil([&] { return AllDone(); }, 900));
  ExpectWholeMatches(Output(0), 1);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(Output(k), Output(0)) << "bot " << k;
}

TEST_F(BotsTest, WhenTheMasterLeavesMidMatchTheNextTakesOverAndTheRestAgree) {
  Start(4, {.matches = 1, .maxTurns = 60, .seed = 23});
  // Without a table TurnOf gives -1, so this waits until the match is really under way.
  ASSERT_TRUE(RunUntil([&] { return TurnOf(0) >= 4; }, 120));
  const std::string master = bots_[0]->Connection().MasterUserId;
  int masterBot = -1;
  // Which bot is master is not fixed beforehand, so it is found by its user id.
  for (int k = 0; k < 4; ++k) {
    if (bots_[static_cast<std::size_t>(k)]->Connection().UserId == master) masterBot = k;
  }
  ASSERT_GE(masterBot, 0);
  service_.Kill(master);
  bots_[static_cast<std::size_t>(masterBot)].reset();  // the master's phone is gone
  ASSERT_TRUE(RunUntil([&] { return AllDone(); }, 900));
  // The master's output stops in mid-match, so a bot that stayed has to serve as the reference.
  int reference = masterBot == 0 ? 1 : 0;
  ExpectWholeMatches(Output(reference), 1);
  for (int k = 0; k < 4; ++k) {
    if (k != masterBot) {
      EXPECT_EQ(Output(k), Output(reference)) << "bot " << k;
    }
  }
}

TEST_F(BotsTest, ADeviceWhoseConnectionIsCutComesBackAndAgreesAtTheEnd) {
  Start(4, {.matches = 1, .maxTurns = 80, .seed = 31});
  ASSERT_TRUE(RunUntil([&] { return TurnOf(0) >= 3; }, 120));
  const std::string cut = "bot2";
  service_.Kill(cut);  // the device runs on; its connection is gone
  ASSERT_TRUE(RunUntil([&] { return AllDone(); }, 900));
  // Shows that the cut was noticed and repaired; otherwise the test could pass without any
  // reconnecting.
  EXPECT_TRUE(bots_[2]->Device().GetLog().Contains("connecting again"));
  // Only the final state is compared, because the move lines may have a gap from the time the
  // device was away.
  const auto last = [](const std::string& text) { return text.substr(text.rfind("1 STATE")); };
  ExpectWholeMatches(Output(0), 1);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(last(Output(k)), last(Output(0))) << "bot " << k;
}

TEST_F(BotsTest, AServerThatIsDownIsTriedAgainUntilItAnswers) {
  // Set before Start, because a client begins its search in its constructor.
  service_.SetRefusingLogins(true);
  Start(1, {.matches = 1, .seed = 3});
  // Ten seconds leave room for the first retries, after pauses of 2 and 4 seconds.
  ASSERT_FALSE(RunUntil([&] { return AllDone(); }, 10));
  service_.SetRefusingLogins(false);
  // Alone, the player gets bots after the wait and plays the match out.
  ASSERT_TRUE(RunUntil([&] { return AllDone(); }, 400));
  ExpectWholeMatches(Output(0), 1);
}

TEST(MatchStateHash, DependsOnEveryPartOfTheState) {
  DeviceMatchState state{.hands = {{"2C", "3D"}, {"4H"}}, .pile = {"5S"}, .deck = {"6C"}, .winner = 1};
  const std::string hash = MatchStateHash(state);
  EXPECT_EQ(hash.size(), 16u);
  EXPECT_EQ(MatchStateHash(state), hash);
  // Each change touches one part. The swap keeps the same cards but moves them to other seats, so
  // a hash blind to the order of hands would fail.
  for (auto change : std::vector<std::function<void(DeviceMatchState&)>>{
           [](DeviceMatchState& s) { s.winner = 2; }, [](DeviceMatchState& s) { s.pile.clear(); },
           [](DeviceMatchState& s) { s.deck.push_back("7C"); }, [](DeviceMatchState& s) { std::swap(s.hands[0], s.hands[1]); }}) {
    DeviceMatchState other = state;
    change(other);
    EXPECT_NE(MatchStateHash(other), hash);
  }
}

}  // namespace
}  // namespace quorrel
