/*
 * Exercises event logging through the two things a caller can observe: where the event ends up and
 * what the device's own log says. A capturing sink shows which names get through, a throwing sink
 * and an unwritable file show how failures are reported, and a second harness shows that sinks are
 * kept per device. Each fixture test gets a fresh device with the default sink.
 */
#include "common/AnalyticsController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

class AnalyticsControllerTest : public ::testing::Test {
 protected:
  // The two members below are initialised from the harness, so it has to come first.
  engine::Harness harness{{.name = "analytics"}};
  engine::DeviceScope scope{harness.device()};
  std::filesystem::path eventsLog = harness.DataDir() / "events.log";

  // A read that gives no value counts as an empty log.
  std::string EventsLog() const { return engine::ReadWholeFile(eventsLog).value_or(""); }
  std::size_t LogLinesContaining(std::string_view fragment) {
    std::size_t count = 0;
    // Adds one per matching line, however often the fragment occurs in it.
    for (const auto& line : harness.device().GetLog().Lines()) count += line.find(fragment) != std::string::npos;
    return count;
  }
};

TEST_F(AnalyticsControllerTest, EventsAreAppendedToTheLocalLogWithAUtcTimestamp) {
  AnalyticsController::LogEvent("ProfilePressed");
  AnalyticsController::LogEvent("Challenge_3_DoneAt_5");
  const std::regex expected(
      R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z ProfilePressed\n)"
      R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z Challenge_3_DoneAt_5\n)");
  // regex_match must cover the whole text, so this also proves there are exactly two lines, in the
  // order sent.
  EXPECT_TRUE(std::regex_match(EventsLog(), expected)) << EventsLog();
}

TEST_F(AnalyticsControllerTest, InvalidNamesAreDroppedWithOneLogLineEach) {
  std::vector<std::string> sent;
  AnalyticsController::SetSink([&sent](std::string_view name) { sent.emplace_back(name); });
  const std::string longest(100, 'a');
  // Covers an empty name, 101 bytes, a space, a newline, non-ASCII bytes, a slash, a colon and an
  // embedded NUL. The last needs the explicit length 3, since a plain literal would end at the NUL
  // and become the valid name "a".
  const std::vector<std::string> invalid = {"",         longest + "a", "Item Purchased", "a\nFake 1970-01-01 x",
                                            "Caf\xC3\xA9", "a/../b",      "Download_Game:2", std::string("a\0b", 3)};
  for (const auto& name : invalid) AnalyticsController::LogEvent(name);
  AnalyticsController::LogEvent(longest);
  AnalyticsController::LogEvent("Lucky-Wheel.Spun_7");
  EXPECT_EQ(sent, (std::vector<std::string>{longest, "Lucky-Wheel.Spun_7"}));
  EXPECT_EQ(LogLinesContaining("Analytics event dropped"), invalid.size());
  // The newline in the name appears as \x0A, so the warning stays on one line.
  EXPECT_TRUE(harness.device().GetLog().Contains(R"(invalid name: "a\x0AFake 1970-01-01 x")"))
      << "control characters are escaped in the log";
}

TEST_F(AnalyticsControllerTest, AFailingSinkIsReportedOnceAndNeverReachesTheCaller) {
  // A directory at the log's path makes opening the file fail, so both events below belong to one
  // run of failures.
  std::filesystem::create_directory(eventsLog);  // the events log cannot be opened for writing
  AnalyticsController::LogEvent("First");
  AnalyticsController::LogEvent("Second");
  EXPECT_EQ(LogLinesContaining("Analytics events are not being sent"), 1u);

  int calls = 0;
  // SetSink clears the failure flag, which is why this sink's first error is logged although the
  // file's failure was reported just before.
  AnalyticsController::SetSink([&calls](std::string_view) {
    ++calls;
    throw std::runtime_error("backend offline");
  });
  EXPECT_NO_THROW(AnalyticsController::LogEvent("Third"));
  EXPECT_NO_THROW(AnalyticsController::LogEvent("Fourth"));
  // A failing sink is still called for each event; only the repeated warning is held back.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(LogLinesContaining("not being sent: backend offline"), 1u);

  // The directory has to go before the local log can be created at that path.
  std::filesystem::remove(eventsLog);
  AnalyticsController::SetSink({});  // back to the local log, which works again
  AnalyticsController::LogEvent("Fifth");
  EXPECT_NE(EventsLog().find(" Fifth\n"), std::string::npos);
}

TEST_F(AnalyticsControllerTest, EachDeviceKeepsItsOwnSink) {
  std::vector<std::string> sent;
  AnalyticsController::SetSink([&sent](std::string_view name) { sent.emplace_back(name); });
  engine::Harness other{{.name = "analytics-other"}};
  {
    // Makes the other device current for this block only, so its event goes to its own default log
    // and not to the sink set above.
    engine::DeviceScope otherScope(other.device());
    AnalyticsController::LogEvent("OnTheOtherDevice");
  }
  AnalyticsController::LogEvent("OnThisDevice");
  EXPECT_EQ(sent, std::vector<std::string>{"OnThisDevice"});
  EXPECT_NE(engine::ReadWholeFile(other.DataDir() / "events.log").value_or("").find(" OnTheOtherDevice\n"),
            std::string::npos);
  // The sink took this device's only event, so no local log was ever created.
  EXPECT_FALSE(std::filesystem::exists(eventsLog));
}

// Blanks go from the middle and both ends of a suffix, and include tabs and newlines.
TEST(AnalyticsEventNameTest, SuffixesLoseTheirBlanks) {
  EXPECT_EQ(AnalyticsController::EventNameWithSuffix("ItemPurchased_", "Golden Scratch Card"),
            "ItemPurchased_GoldenScratchCard");
  EXPECT_EQ(AnalyticsController::EventNameWithSuffix("Download_", " Tab\tand\nLine "), "Download_TabandLine");
  EXPECT_EQ(AnalyticsController::EventNameWithSuffix("RewardCollected_", "12"), "RewardCollected_12");
}

}  // namespace
}  // namespace quorrel
