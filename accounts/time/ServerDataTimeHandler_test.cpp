/*
 * Tests the date parser and the server clock built on it. The fixture's handler runs on the
 * harness clock, so Advance moves its time without waiting, and the login stamp is read and
 * written through AppPrefs as the handler does. The day tests all follow one path: take a header
 * date, set or leave the stamp, ask IsNewDay and look at what was stored.
 */
#include "accounts/time/ServerDataTimeHandler.h"

#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/time/HttpDate.h"
#include "accounts/time/UnixTime.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

using namespace std::chrono;

// Builds the expected time from calendar types, without the parser under test.
sys_seconds At(int y, unsigned m, unsigned d, int hh, int mm, int ss = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{hh} + minutes{mm} + seconds{ss};
}

TEST(HttpDateTest, ReadsOnlyTheExactFixedForm) {
  EXPECT_EQ(ParseHttpDate("Tue, 05 Mar 2024 14:03:09 GMT"), At(2024, 3, 5, 14, 3, 9));
  EXPECT_EQ(ParseHttpDate("Thu, 29 Feb 2024 23:59:59 GMT"), At(2024, 2, 29, 23, 59, 59));
  // Among them are a one-digit day, a lower case month, another zone, a wrong weekday, hour 24 and
  // a trailing space. The last has the right length of 29 but its comma in the wrong place.
  for (const char* bad : {"", "Tue, 5 Mar 2024 14:03:09 GMT", "Tue, 05 mar 2024 14:03:09 GMT",
                          "Tue, 05 Mar 2024 14:03:09 UTC", "Wed, 05 Mar 2024 14:03:09 GMT",
                          "Thu, 30 Feb 2024 10:00:00 GMT", "Tue, 05 Mar 2024 24:00:00 GMT",
                          "Tue, 05 Mar 2024 14:03:09 GMT ", "Tuesday, 05-Mar-24 14:03:09 GMT",
                          "Tue, 05 Mar 2024 14:0x:09 GMT", "Tue 05 Mar 2024 14:03:09 GMT,"}) {
    EXPECT_FALSE(ParseHttpDate(bad)) << bad;
  }
}

class ServerDataTimeHandlerTest : public ::testing::Test {
 protected:
  engine::Harness harness{{.name = "clock"}};
  engine::DeviceScope scope{harness.device()};
  // Asks the harness clock anew at each call, so the harness must be declared before the handler
  // and outlive it.
  ServerDataTimeHandler handler{[this] { return harness.device().GetClock().RealTime(); }};

  // Uses the key and the millisecond text of the handler, so a test can plant any earlier or later
  // login.
  void SetLastLogin(sys_seconds when) { AppPrefs::SetString("LastLogin", std::to_string(ToUnixTime(when))); }
  std::string LastLogin() { return AppPrefs::GetString("LastLogin", ""); }
};

TEST_F(ServerDataTimeHandlerTest, UnknownUntilAnAnswerDateParsesThenAdvancesWithRealTime) {
  EXPECT_FALSE(handler.IsDateFetched());
  // Even with the flag true the answer is false and, as the next line shows, no stamp is written
  // from an unknown time.
  EXPECT_FALSE(handler.IsNewDay(true));
  EXPECT_EQ(LastLogin(), "");
  EXPECT_FALSE(handler.TakeAnswerDate("05 Mar 2024"));
  EXPECT_FALSE(handler.IsDateFetched());

  // These 10 seconds pass before the answer and must not count: 14:03:09 plus only the 61 later
  // seconds is 14:04:10.
  harness.Advance(10);
  ASSERT_TRUE(handler.TakeAnswerDate("Tue, 05 Mar 2024 14:03:09 GMT"));
  harness.Advance(61);
  EXPECT_TRUE(handler.TakeAnswerDate("Wed, 06 Mar 2024 00:00:00 GMT"));  // the first answer holds
  EXPECT_EQ(handler.Now(), At(2024, 3, 5, 14, 4, 10));
}

TEST_F(ServerDataTimeHandlerTest, AnEmptyLastLoginStoresNowAndAnswersTheFirstTimeFlag) {
  ASSERT_TRUE(handler.TakeAnswerDate("Tue, 05 Mar 2024 14:03:09 GMT"));
  // The flag changes only the answer; the stamp is stored either way.
  EXPECT_FALSE(handler.IsNewDay(false));
  EXPECT_EQ(LastLogin(), std::to_string(ToUnixTime(At(2024, 3, 5, 14, 3, 9))));
  // Makes the stamp empty again, so the first-time path runs a second time, now with the flag
  // true.
  AppPrefs::DeleteKey("LastLogin");
  EXPECT_TRUE(handler.IsNewDay(true));
  EXPECT_FALSE(handler.IsNewDay(true));  // recorded: the same day is no longer new
  EXPECT_TRUE(harness.device().GetLog().Contains("Now: 2024-03-05 14:03:09"));
  EXPECT_TRUE(harness.device().GetLog().Contains("LastLogin: 2024-03-05 14:03:09"));
}

TEST_F(ServerDataTimeHandlerTest, DaysChangeAtUtcMidnight) {
  struct Case {
    const char* name;
    sys_seconds lastLogin;
    const char* now;
    bool newDay;
  };
  // The second row goes from day 365 to day 1, so it needs the year. In the last, day 69 is ahead
  // of day 65 of the same year, which is no new day.
  const Case cases[] = {
      {"two minutes across midnight", At(2024, 3, 4, 23, 59), "Tue, 05 Mar 2024 00:01:00 GMT", true},
      {"across the new year", At(2023, 12, 31, 23, 59), "Mon, 01 Jan 2024 00:01:00 GMT", true},
      {"same day", At(2024, 3, 5, 0, 0), "Tue, 05 Mar 2024 23:59:59 GMT", false},
      {"stored ahead in the same year", At(2024, 3, 9, 8, 0), "Tue, 05 Mar 2024 12:00:00 GMT", false},
  };
  for (const Case& c : cases) {
    // A handler keeps its first date, so each row needs a new one. Its clock stands at 0, which
    // holds Now at the header's time.
    ServerDataTimeHandler fresh{[] { return 0.0; }};
    ASSERT_TRUE(fresh.TakeAnswerDate(c.now));
    SetLastLogin(c.lastLogin);
    EXPECT_EQ(fresh.IsNewDay(false), c.newDay) << c.name;
    // On a new day the stamp becomes Now; otherwise the planted one must be untouched.
    const auto expected = c.newDay ? ToUnixTime(fresh.Now()) : ToUnixTime(c.lastLogin);
    EXPECT_EQ(LastLogin(), std::to_string(expected)) << c.name << ": rewritten only on a new day";
  }
}

TEST_F(ServerDataTimeHandlerTest, ANewDayComesWhileTheGameRunsOn) {
  ASSERT_TRUE(handler.TakeAnswerDate("Tue, 05 Mar 2024 23:59:00 GMT"));
  // The stamp is empty here, so this call stores 5 March as the last login.
  EXPECT_FALSE(handler.IsNewDay(false));
  // 23:59:00 plus 61 seconds is 00:00:01 on 6 March, just past midnight.
  harness.Advance(61);
  EXPECT_TRUE(handler.IsNewDay(false));
  EXPECT_FALSE(handler.IsNewDay(false));
}

TEST_F(ServerDataTimeHandlerTest, ADamagedLastLoginStartsAfreshInsteadOfBlockingEveryNewDay) {
  ASSERT_TRUE(handler.TakeAnswerDate("Tue, 05 Mar 2024 12:00:00 GMT"));
  AppPrefs::SetString("LastLogin", "yesterday");
  // The flag is true, yet a damaged stamp is not a first time, so the answer is false.
  EXPECT_FALSE(handler.IsNewDay(true));
  EXPECT_EQ(LastLogin(), std::to_string(ToUnixTime(At(2024, 3, 5, 12, 0))));
}

}  // namespace
}  // namespace quorrel
