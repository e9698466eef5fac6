// Recorded matches rebuilt through the real match logic: single-player and online recordings come
// out with the same moves, hands, piles and winner; seeking lands where playing does; damaged
// records are refused with their reason.
#include "app/replay/ReplayRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/autoplay/Autoplay.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "table/match/GameController.h"
#include "table/replay/ReplayPlayback.h"
#include "table/replay/ReplayRecorder.h"
#include "table/replay/ReplaySession.h"
#include "table/replay/ReplayStore.h"
#include "table/replay/TableCards.h"
#include "table/scene/TableScene.h"

namespace quorrel {
namespace {

namespace fs = std::filesystem;

// Gives an empty directory, whatever an earlier run left there. The process id keeps parallel test
// processes apart, but using a name twice in one process empties the directory of the first use.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("quorrel-replay-test-" + name + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The replays a directory holds, oldest first (the order the matches were played in).
std::vector<fs::path> ReplayFiles(const fs::path& dataDir) {
  std::vector<fs::path> files;
  for (const auto& item : fs::directory_iterator(dataDir / "Replays")) files.push_back(item.path());
  // A directory iterator promises no order, so the order of play rests on the file names sorting
  // that way.
  std::sort(files.begin(), files.end());
  return files;
}

// One match's lines of an autoplay log, numbered as the first match.
std::string LinesOfMatch(const std::string& log, int match) {
  std::istringstream in(log);
  std::string line, out;
  // The space keeps match 1 from also taking the lines of match 10. For match 3, "3 12 0 WIN 40"
  // becomes "1 12 0 WIN 40", because RunReplay prints its match as number 1.
  const std::string prefix = std::to_string(match) + " ";
  while (std::getline(in, line)) {
    if (line.starts_with(prefix)) out += "1 " + line.substr(prefix.size()) + "\n";
  }
  return out;
}

struct RulesCase {
  // Becomes the test's name as well as part of its directory, so it must be unique and hold only
  // letters, digits and underscores.
  const char* name;
  bool wild;
  bool team;
  std::int32_t seed;
};

class RecordedSinglePlayerTest : public ::testing::TestWithParam<RulesCase> {};

// Autoplay writes the log and the recordings in one go; each recording is then replayed alone and
// held against its own part of that log.
TEST_P(RecordedSinglePlayerTest, ReplaysToTheSameMovesCardsAndWinner) {
  const RulesCase& rules = GetParam();
  const fs::path dir = FreshDir(rules.name);
  std::ostringstream played;
  const auto summary = RunAutoplay(
      {.matches = 3, .seed = rules.seed, .wild = rules.wild, .team = rules.team, .replayDir = dir}, played);
  const auto files = ReplayFiles(dir);
  ASSERT_EQ(static_cast<int>(files.size()), summary.matchesDecided);
  // Without a single decided match the loop below would pass and check nothing.
  ASSERT_GE(files.size(), 1u);
  int match = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Capped matches keep no replay; find the decided match this file belongs to.
    do {
      // Raised before the look, so each file moves on to a later match. If match 1 was capped and
      // 2 and 3 were decided, the first file is paired with match 2 and the second with match 3.
      // The equal counts checked above let the search end.
      ++match;
    } while (LinesOfMatch(played.str(), match).find("WIN") == std::string::npos);
    std::ostringstream replayed;
    const auto result = RunReplay(files[i], replayed);
    EXPECT_EQ(result.kind, ReplayRunResult::Kind::Reproduced) << result.reason;
    EXPECT_EQ(replayed.str(), LinesOfMatch(played.str(), match)) << files[i];
    // The final tables are indexed like the files, by decided match, and not by match number.
    EXPECT_EQ(result.finalTable, summary.finalTables[i]);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Rules, RecordedSinglePlayerTest,
                         ::testing::Values(RulesCase{"classic", false, false, 7}, RulesCase{"wild", true, false, 21},
                                           RulesCase{"team", false, true, -5}, RulesCase{"wild_team", true, true, 99}),
                         [](const auto& test) { return std::string(test.param.name); });

// Each device records the match as its own table saw it, so each record is replayed alone and
// compared with the cards on that same device.
TEST(RecordedOnlineMatchTest, EveryDevicesRecordReplaysToThatDevicesTable) {
  const fs::path dir = FreshDir("online");
  InProcessMatch match({.humans = {0, 1, 2}, .wild = true, .seed = 4242, .dataDir = dir});
  for (auto* member : match.Members()) {
    // The recorder is added on the member's own device before the match starts, on an object kept
    // across scenes, so that loading the table does not take it away.
    match.On(member->serverIndex, [] {
      auto& keeper = engine::DeviceWorld().Create("Replays");
      engine::DeviceWorld().KeepAcrossScenes(keeper);
      keeper.AddComponent<ReplayRecorder>();
    });
  }
  ASSERT_TRUE(match.Connect());
  ASSERT_TRUE(match.StartMatch());
  ASSERT_EQ(match.PlayToEnd(1000, 3000), InProcessMatch::Outcome::Decided);
  for (auto* member : match.Members()) {
    std::string table;
    std::vector<ReplayStore::Entry> kept;
    // Both calls work on the current device, so they run inside the member's.
    match.On(member->serverIndex, [&] {
      table = DescribeTableCards();
      kept = ReplayStore::List();
    });
    ASSERT_EQ(kept.size(), 1u) << "device " << member->serverIndex;
    ASSERT_TRUE(kept[0].record) << kept[0].damage;
    std::ostringstream replayed;
    const auto result = RunReplay(kept[0].file, replayed);
    EXPECT_EQ(result.kind, ReplayRunResult::Kind::Reproduced) << result.reason;
    EXPECT_EQ(result.finalTable, table) << "device " << member->serverIndex;
  }
  fs::remove_all(dir);
}

// A device at the table playing one record.
class PlaybackTable {
 public:
  // The members are built in the order of their declaration: the device, then its scope. The
  // session is an optional because it can be opened only after SetUpDevice has run in the body.
  explicit PlaybackTable(const ReplayRecord& record)
      : device_({.name = "playback", .dataDir = FreshDir("playback"), .randomSeed = 1, .echoLog = false}),
        scope_(device_) {
    SetUpDevice(device_);
    session_.emplace(record);
    Load();
  }
  ~PlaybackTable() {
    // Closed by hand so that the session is gone before the folder is removed.
    session_.reset();
    fs::remove_all(device_.DataDir());
  }

  void Load() {
    device_.Scenes().LoadScene(kTableSceneName);
    // The table is built during this step, so the controller exists only afterwards. Each load
    // makes a new table, and a playback reference taken before a Restart must not be used after
    // it.
    device_.Step(kFrame);
    playback_ = &GameController::Instance()->gameObject().AddComponent<ReplayPlayback>();
  }
  // Back to the deal, as a seek to an earlier turn does.
  void Restart() {
    session_->Restart();
    Load();
  }
  ReplayPlayback& Playback() { return *playback_; }
  bool StepUntil(const std::function<bool()>& done, int frames = 200000) {
    // The default limit is about 6667 seconds of device time, so a playback that stalls fails the
    // test instead of hanging it.
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      device_.Step(kFrame);
    }
    return done();
  }

 private:
  static constexpr double kFrame = 1.0 / 30;
  engine::Device device_;
  engine::DeviceScope scope_;
  std::optional<ReplaySession> session_;
  ReplayPlayback* playback_ = nullptr;
};

// Plays and records one match, then parses the file's text. The seed has to lead to a decided
// match: a capped one leaves no file, and at(0) would throw.
ReplayRecord RecordOneMatch(const std::string& name, std::int32_t seed) {
  const fs::path dir = FreshDir(name);
  std::ostringstream ignored;
  (void)RunAutoplay({.matches = 1, .seed = seed, .replayDir = dir}, ignored);
  const auto text = engine::ReadWholeFile(ReplayFiles(dir).at(0));
  // The text is already in memory, so the folder can go before it is parsed.
  fs::remove_all(dir);
  // The parser is given the card codes it may accept: 4 suits by 13 ranks make 52, rank first, as
  // in "10S".
  std::vector<std::string> codes;
  for (const char* suit : {"S", "C", "D", "H"}) {
    for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
      codes.push_back(std::string(rank) + suit);
    }
  }
  return ReadReplay(text.value(), codes).value();
}

TEST(ReplayPlaybackTest, SeekingToATurnLandsWhereStepppingThroughTheTurnsDoes) {
  const ReplayRecord record = RecordOneMatch("seek", 3);
  // The record must be long enough for six turns to be stepped through.
  ASSERT_GT(record.moves.size(), 12u);
  PlaybackTable table(record);
  // Turn by turn, at the table's own pace.
  std::vector<std::pair<std::size_t, std::string>> turnStarts;
  for (int turn = 0; turn < 6; ++turn) {
    // The turn's start is a number of moves. RunTo pauses once that many are played, so the cards
    // are described exactly between two turns.
    const std::size_t next = table.Playback().NextTurnStart();
    table.Playback().RunTo(next);
    ASSERT_TRUE(table.StepUntil([&] { return table.Playback().Paused(); }));
    ASSERT_EQ(table.Playback().MovesPlayed(), next);
    turnStarts.emplace_back(next, DescribeTableCards());
  }
  // Back to the deal and straight to the fourth of those turns.
  table.Restart();
  table.Playback().RunTo(turnStarts[3].first);
  ASSERT_TRUE(table.StepUntil([&] { return table.Playback().Paused(); }));
  EXPECT_EQ(DescribeTableCards(), turnStarts[3].second);
  table.Playback().SetSpeed(4);
  // Playing on to the end shows that the seek left a table that still reaches the stored result,
  // and not merely one whose cards look alike.
  table.Playback().Play();
  ASSERT_TRUE(table.StepUntil([&] { return table.Playback().GetOutcome() != ReplayPlayback::Outcome::Playing; }));
  EXPECT_EQ(table.Playback().GetOutcome(), ReplayPlayback::Outcome::Reproduced) << table.Playback().OutcomeReason();
}

// The damage is done to the parsed record; kind is the result expected, and reason is a piece of
// text that the reported reason has to contain.
struct DamageCase {
  const char* name;
  std::function<void(nlohmann::json&)> damage;
  ReplayRunResult::Kind kind;
  const char* reason;
};

class DamagedReplayTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedReplayTest, IsRefusedWithItsReason) {
  // Recorded once for all cases. Each case parses its own copy of the text, so no damage carries
  // over to the next.
  static const ReplayRecord good = RecordOneMatch("damage", 12);
  nlohmann::json json = nlohmann::json::parse(WriteReplay(good));
  GetParam().damage(json);
  const fs::path file = FreshDir(GetParam().name) / "replay.json";
  // The truncated case turns the whole value into a string holding half of the record's text. It
  // is written as it stands, since dump would put it in quotes and make valid JSON of it.
  std::ofstream(file) << (json.is_string() ? json.get<std::string>() : json.dump());
  std::ostringstream out;
  const auto result = RunReplay(file, out);
  EXPECT_EQ(result.kind, GetParam().kind) << result.reason;
  EXPECT_NE(result.reason.find(GetParam().reason), std::string::npos) << result.reason;
  fs::remove_all(file.parent_path());
}

// The opening draw turned into a discard: a seat of five cards must draw, whatever card it names.
void DiscardInsteadOfTheFirstDraw(nlohmann::json& json) {
  // A move is an array with its code at index 2. The first code without a minus sign is copied
  // over the opening move, so the card is a known one and only the move itself is illegal.
  auto& moves = json["moves"];
  for (const auto& move : moves) {
    if (!move[2].get<std::string>().starts_with("-")) {
      moves[0][2] = move[2];
      return;
    }
  }
}

void DropTheLastMoves(nlohmann::json& json) {
  // The last index is worked out anew on each pass, as the array shrinks by one; the deciding move
  // is among the three.
  for (int i = 0; i < 3; ++i) json["moves"].erase(json["moves"].size() - 1);
}

// The kinds follow how far a record gets. Four cases already fail to load, the illegal move stops
// the playback as damaged, and the last two play legal moves that do not lead to the stored
// result. The changed winner stays a valid seat: 3 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedReplayTest,
    ::testing::Values(
        DamageCase{"truncated", [](nlohmann::json& j) { j = j.dump().substr(0, j.dump().size() / 2); },
                   ReplayRunResult::Kind::Unreadable, "cut off"},
        DamageCase{"other_format", [](nlohmann::json& j) { j["format"] = 2; }, ReplayRunResult::Kind::Unreadable,
                   "format version 2"},
        DamageCase{"unknown_card", [](nlohmann::json& j) { j["moves"][1][2] = "ZZ"; },
                   ReplayRunResult::Kind::Unreadable, "unknown card"},
        DamageCase{"three_seats", [](nlohmann::json& j) { j["seats"].erase(3); }, ReplayRunResult::Kind::Unreadable,
                   "four seats"},
        DamageCase{"illegal_move", DiscardInsteadOfTheFirstDraw, ReplayRunResult::Kind::Damaged, "does not fit"},
        DamageCase{"moves_cut_short", DropTheLastMoves, ReplayRunResult::Kind::Differs, "before the match is decided"},
        DamageCase{"other_winner", [](nlohmann::json& j) { j["result"]["seat"] = (j["result"]["seat"].get<int>() + 1) % 4; },
                   ReplayRunResult::Kind::Differs, "the record says"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace quorrel
