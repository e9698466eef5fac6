/*
 * Feeds argument lists to ParseOptions and checks the fields that come out, or that the list is
 * refused. Accepted lists are tested option by option, including the defaults and the limit logic
 * of AppOptions. Refused lists are kept in tables, where each row should have one thing wrong, so
 * that the check it is meant for is the one that refuses it.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorrel {
namespace {

// Lets a test write its arguments as a braced list. The views are not copied, so the text behind
// them must last until the call returns.
engine::Result<AppOptions> Parse(std::vector<std::string_view> args) { return ParseOptions(args); }

TEST(OptionsTest, ReadsEveryOptionInBothSpellings) {
  // Mixes "--name value" and "--name=value" in one call, so a value taken from the wrong argument
  // would upset the options after it.
  const auto parsed = Parse({"--headless", "--screenshot", "out.png", "--seconds=2.5", "--width", "800", "--height=600"});
  ASSERT_TRUE(parsed) << parsed.error().message;
  const AppOptions& options = parsed.value();
  EXPECT_TRUE(options.headless);
  EXPECT_FALSE(options.help);
  EXPECT_EQ(options.screenshot, std::filesystem::path("out.png"));
  EXPECT_EQ(options.seconds, 2.5);
  EXPECT_FALSE(options.frames);
  EXPECT_EQ(options.width, 800);
  EXPECT_EQ(options.height, 600);
  // No frame limit was given, so 1000 frames do not end the run and 2.4 seconds are still short of
  // 2.5. The next line shows that reaching the limit exactly is enough.
  EXPECT_FALSE(options.LimitReached(1000, 2.4));
  EXPECT_TRUE(options.LimitReached(1, 2.5));
}

TEST(OptionsTest, ReadsTheLocalNetworkDevices) {
  // The seed "-4" starts with a single dash and must be read as a value, not as an option.
  const auto host = Parse({"--headless", "--lan-host", "--matches", "3", "--seed", "-4", "--wild", "--wait", "20"});
  ASSERT_TRUE(host) << host.error().message;
  EXPECT_TRUE(host.value().lanHost);
  EXPECT_EQ(host.value().matches, 3);
  EXPECT_EQ(host.value().waitSeconds, 20);
  const auto join = Parse({"--headless", "--lan-join", "--host-address", "10.0.0.1"});
  ASSERT_TRUE(join) << join.error().message;
  EXPECT_EQ(join.value().hostAddress, "10.0.0.1");
  // The address rows fail for different reasons: three parts, a part above 255, and a name in
  // place of numbers.
  const std::vector<std::vector<std::string_view>> refused{
      {"--lan-host"},
      {"--headless", "--lan-host", "--lan-join"},
      {"--headless", "--lan-host", "--autoplay", "1"},
      {"--headless", "--lan-host", "--host-address", "10.0.0.1"},
      {"--headless", "--lan-join", "--host-address", "10.0.0"},
      {"--headless", "--lan-join", "--host-address", "10.0.0.256"},
      {"--headless", "--lan-join", "--host-address", "host.example"},
      {"--headless", "--lan-join", "--wait", "0"},
  };
  for (const auto& args : refused) EXPECT_FALSE(Parse(args)) << args.back();
}

TEST(OptionsTest, TakesAnInviteLinkAndAnEmptyOneFromALinkHandlerStartedWithout) {
  const auto opened = Parse({"--open-link", "quorrel://invited/amy"});
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened.value().openLink, "quorrel://invited/amy");
  const auto none = Parse({"--open-link="});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none.value().openLink.empty());
  // The long string is a temporary, which lives until the end of the full expression and so
  // outlasts the parse.
  EXPECT_FALSE(Parse({"--open-link", std::string(3000, 'x')}));
}

TEST(OptionsTest, DefaultsToAWindowOfLandscapeSizeAndAOneFrameScreenshot) {
  const auto none = Parse({});
  ASSERT_TRUE(none);
  EXPECT_EQ(none.value().width, 1280);
  EXPECT_EQ(none.value().height, 720);
  EXPECT_FALSE(none.value().HasLimit());
  const auto shot = Parse({"--screenshot", "a.png"});
  ASSERT_TRUE(shot);
  // The limit comes from the screenshot alone, as no --frames was given.
  EXPECT_EQ(shot.value().frames, 1u);
  EXPECT_TRUE(Parse({"--help"}).value().help);
}

TEST(OptionsTest, ReadsTheChatServerOfTheOnlineSimulation) {
  const auto parsed = Parse({"--headless", "--simulate-online", "--server", "127.0.0.1:5347", "--chat-key", "/srv/chat/token.key"});
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(parsed.value().server, "127.0.0.1:5347");
  EXPECT_EQ(parsed.value().chatKey, std::filesystem::path("/srv/chat/token.key"));
}

TEST(OptionsTest, RefusesWhatItCannotUse) {
  // Rows that test one server rule carry what the other rules ask for: "host:99999" comes with a
  // key, so the missing key cannot be what refuses it.
  const std::vector<std::vector<std::string_view>> refused{
      {"--fullscreen"},
      {"extra"},
      {"-h"},
      {"--frames"},
      {"--frames", "0"},
      {"--frames", "-3"},
      {"--frames", "10x"},
      {"--frames", "1e3"},
      {"--seconds", "0"},
      {"--seconds", "nan"},
      {"--seconds", "inf"},
      {"--seconds", "-1"},
      {"--width", "0"},
      {"--height", "99999"},
      {"--width", ""},
      {"--screenshot", "--frames", "3"},
      {"--screenshot="},
      {"--frames", "3", "--seconds", "1"},
      {"--frames", "3", "--frames", "4"},
      {"--headless=yes"},
      {"--headless", "--simulate-online", "--server", "127.0.0.1:5222"},
      {"--headless", "--simulate-online", "--server", "host:99999", "--chat-key", "k"},
      {"--headless", "--simulate-online", "--server", "a:1", "--chat-key", "k", "--loss", "0.1"},
      {"--headless", "--server", "a:1", "--chat-key", "k"},
      {"--headless", "--simulate-online", "--chat-key", "k"},
  };
  for (const auto& args : refused) {
    std::string line;
    // Joins the row into one line, so that a failure names the arguments that were wrongly
    // accepted.
    for (const auto arg : args) line += std::string(arg) + " ";
    const auto parsed = Parse(args);
    EXPECT_FALSE(parsed) << line;
    // An error exists only when parsing failed, so its message is read behind this test.
    if (!parsed) {
      EXPECT_FALSE(parsed.error().message.empty());
    }
  }
}

}  // namespace
}  // namespace quorrel
