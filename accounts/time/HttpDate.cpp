/*
 * Parses a date by position. ParseHttpDate checks the length and separators first, which makes the
 * fixed offsets valid, then reads the fields with Digits and NameIndex, and last checks that they
 * form a real date with the right weekday.
 */
#include "accounts/time/HttpDate.h"

#include <array>

namespace quorrel {

namespace {

// Starts with Sunday because the index is compared with c_encoding, where Sunday is 0.
constexpr std::array<std::string_view, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Has no bounds check, so the caller must have verified the length. Every character must be a
// digit: "05" gives 5, "5 " gives nothing.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

template <std::size_t N>
std::optional<unsigned> NameIndex(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == name) return static_cast<unsigned>(i);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::chrono::sys_seconds> ParseHttpDate(std::string_view text) {
  // "Tue, 05 Mar 2024 14:03:09 GMT": 29 characters with fixed separators.
  constexpr std::string_view kShape = "ddd, dd MMM yyyy HH:mm:ss GMT";
  if (text.size() != kShape.size()) return std::nullopt;
  // Only commas, spaces and colons are compared; the letters of the shape just mark where fields
  // lie.
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const char shape = kShape[i];
    const bool literal = shape == ',' || shape == ' ' || shape == ':';
    if (literal && text[i] != shape) return std::nullopt;
  }
  if (text.substr(26, 3) != "GMT") return std::nullopt;
  const auto weekday = NameIndex(kDays, text.substr(0, 3));
  const auto month = NameIndex(kMonths, text.substr(8, 3));
  const auto day = Digits(text, 5, 2);
  const auto year = Digits(text, 12, 4);
  const auto hour = Digits(text, 17, 2);
  const auto minute = Digits(text, 20, 2);
  const auto second = Digits(text, 23, 2);
  if (!weekday || !month || !day || !year || !hour || !minute || !second) return std::nullopt;
  if (*hour > 23 || *minute > 59 || *second > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{*month + 1},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  // Must precede the conversion to days, which would turn 30 February 2024 into 1 March.
  if (!date.ok()) return std::nullopt;
  const std::chrono::sys_days days{date};
  if (std::chrono::weekday{days}.c_encoding() != *weekday) return std::nullopt;
  return days + std::chrono::hours{*hour} + std::chrono::minutes{*minute} + std::chrono::seconds{*second};
}

}  // namespace quorrel
