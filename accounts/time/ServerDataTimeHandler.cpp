/*
 * Keeps a server time running on the app's own seconds and decides from it whether a new UTC day
 * has begun since the stored login. TakeAnswerDate has to succeed once first; until then IsNewDay
 * answers false and stores nothing. IsNewDay is const but writes the "LastLogin" preference, so
 * asking twice on a new day gives true, then false.
 */
#include "accounts/time/ServerDataTimeHandler.h"

#include <charconv>
#include <cmath>
#include <string>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/time/HttpDate.h"
#include "accounts/time/UnixTime.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

constexpr std::string_view kLastLoginKey = "LastLogin";

void StoreLogin(std::chrono::sys_seconds now) {
  AppPrefs::SetString(kLastLoginKey, std::to_string(ToUnixTime(now)));
}

// The stored login, or nothing when the text is not a decimal number of milliseconds.
std::optional<UtcMillis> ReadLogin(const std::string& text) {
  // Being unsigned, it accepts no minus sign. The text must also be used up to its end, so "12x"
  // is refused, as is a number too large for 64 bits.
  std::uint64_t ms = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return FromUnixTime(ms);
}

struct DayOfYear {
  int year;
  int day;  // 1-based
};

DayOfYear DayOfYearOf(std::chrono::sys_time<std::chrono::milliseconds> when) {
  const auto days = std::chrono::floor<std::chrono::days>(when);
  const std::chrono::year_month_day date{days};
  const std::chrono::sys_days newYear{date.year() / std::chrono::January / 1};
  // 5 March 2024 lies 31 + 29 + 4 = 64 days after 1 January, so it is day 65.
  return {static_cast<int>(date.year()), static_cast<int>((days - newYear).count()) + 1};
}

}  // namespace

ServerDataTimeHandler::ServerDataTimeHandler(SecondsSinceStart secondsSinceStart)
    : secondsSinceStart_(std::move(secondsSinceStart)) {}

bool ServerDataTimeHandler::TakeAnswerDate(std::string_view dateHeader) {
  if (fetched_) return true;
  const auto parsed = ParseHttpDate(dateHeader);
  if (!parsed) return false;
  serverTime_ = *parsed;
  // Taken together with the server time, so that the seconds before the answer do not count.
  startTime_ = secondsSinceStart_();
  fetched_ = true;
  return true;
}

std::chrono::sys_seconds ServerDataTimeHandler::Now() const {
  if (!fetched_) return serverTime_;
  // To the millisecond first, so that the sum of many frame steps does not lose a whole second.
  const std::chrono::milliseconds elapsed{std::llround((secondsSinceStart_() - startTime_) * 1000.0)};
  return serverTime_ + std::chrono::floor<std::chrono::seconds>(elapsed);
}

bool ServerDataTimeHandler::IsNewDay(bool returnTrueOnFirstTime) const {
  if (!fetched_) return false;
  auto& log = engine::Device::Current().GetLog();
  const auto now = Now();
  log.Info("Now: " + FormatUtc(now));
  const auto stored = AppPrefs::GetString(kLastLoginKey, "");
  const auto read = stored.empty() ? std::nullopt : ReadLogin(stored);
  if (!read) {
    // A damaged stamp is started afresh like an empty one, so the day test works again tomorrow.
    if (!stored.empty()) log.Warning("LastLogin is not a time stamp; starting afresh");
    StoreLogin(now);
    // Only an empty stamp can answer with the flag. A damaged one, or a false flag, goes on with
    // last equal to now and so ends as the same day.
    if (stored.empty() && returnTrueOnFirstTime) return true;
  }
  const UtcMillis last = read.value_or(UtcMillis{now});
  log.Info("LastLogin: " + FormatUtc(std::chrono::floor<std::chrono::seconds>(last)));
  const DayOfYear lastDay = DayOfYearOf(last);
  const DayOfYear nowDay = DayOfYearOf(now);
  // The year is needed as well: from 31 December 2023 (day 365) to 1 January 2024 (day 1) the day
  // number falls, but the smaller year makes it a new day.
  if (lastDay.day >= nowDay.day && lastDay.year >= nowDay.year) return false;
  StoreLogin(now);
  return true;
}

}  // namespace quorrel
