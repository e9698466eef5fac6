/*
 * Turns numbers, durations, names and JSON lists into display text, and reads durations back from
 * text. The public methods keep no state and lean on the small helpers above them: time texts are
 * split at colons, trimmed and read as whole numbers, while names are measured and cut in UTF-8
 * characters instead of bytes. Unusable input leads to a fallback value, not an exception.
 */
#include "common/StringFormatMethods.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

namespace quorrel {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // For " 12 " first is 1 and the last non-blank is at 2, so 2 - 1 + 1 = 2 characters remain.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Digits only: no sign, no blanks, nothing after; too large a number is none.
std::optional<std::int64_t> WholeNumber(std::string_view text) {
  // from_chars alone would accept "-5" and would stop quietly at the "s" of "5s", so everything
  // but digits is refused beforehand.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  // With only digits left, the remaining failure is a number beyond 64 bits.
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{}) return std::nullopt;
  return value;
}

std::string TwoDigits(std::int64_t value) {
  // Room for the longest 64-bit number, a sign and the terminating zero, so the length returned
  // below is never a cut one.
  char buffer[24];
  const int length = std::snprintf(buffer, sizeof buffer, "%02lld", static_cast<long long>(value));
  return std::string(buffer, static_cast<std::size_t>(length));
}

// Bytes of the character that starts at text[position]: a well-formed UTF-8 sequence counts as
// one character, and so does each byte that does not start one.
std::size_t CharacterLength(std::string_view text, std::size_t position) {
  const auto lead = static_cast<unsigned char>(text[position]);
  std::size_t length = 1;
  // C0 and C1 are left out because they could only start overlong forms; they count as single
  // bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  }
  // A sequence cut off by the end of the text counts byte by byte, which also keeps the loop below
  // inside the text.
  if (position + length > text.size()) return 1;
  for (std::size_t next = position + 1; next < position + length; ++next) {
    if ((static_cast<unsigned char>(text[next]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

std::int64_t CharacterCount(std::string_view text) {
  std::int64_t count = 0;
  // CharacterLength returns at least 1, so the walk always ends.
  for (std::size_t position = 0; position < text.size(); position += CharacterLength(text, position)) ++count;
  return count;
}

std::string_view FirstCharacters(std::string_view text, std::int64_t count) {
  std::size_t position = 0;
  for (; position < text.size() && count > 0; --count) position += CharacterLength(text, position);
  return text.substr(0, position);
}

// The blank-separated words, repeated blanks giving no empty words.
std::vector<std::string_view> Words(std::string_view text, std::size_t most) {
  std::vector<std::string_view> words;
  std::size_t position = 0;
  while (words.size() < most) {
    position = text.find_first_not_of(' ', position);
    if (position == std::string_view::npos) break;
    // The last word has no blank after it; min turns npos into the end of the text.
    const auto end = std::min(text.find(' ', position), text.size());
    words.push_back(text.substr(position, end - position));
    position = end;
  }
  return words;
}

}  // namespace

std::string StringFormatMethods::CommaFormatted(std::int64_t number) {
  if (number <= 0) return "0";
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t index = 0; index < digits.size(); ++index) {
    // A comma goes in where the digits still to come are a multiple of three: in "12345" at index
    // 2, with 3 left, giving "12,345".
    if (index > 0 && (digits.size() - index) % 3 == 0) grouped += ',';
    grouped += digits[index];
  }
  return grouped;
}

std::string StringFormatMethods::GetFormattedStringOfGivenSeconds(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  // 3725 seconds give 62 whole minutes, of which 62 % 60 = 2 are shown, and 5 seconds: "02:05",
  // with the hour put in front below.
  const std::string minutesAndSeconds = TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  if (seconds < 3600) return minutesAndSeconds;
  return TwoDigits(seconds / 3600) + ":" + minutesAndSeconds;
}

std::int64_t StringFormatMethods::GetTimeFromString(std::string_view text, std::int64_t defaultSeconds) {
  if (text.empty()) return defaultSeconds;
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto separator = text.find(':', start);
    // A colon at either end or two in a row leave an empty part, which WholeNumber later refuses.
    parts.push_back(text.substr(start, separator == std::string_view::npos ? separator : separator - start));
    if (separator == std::string_view::npos) break;
    start = separator + 1;
  }
  if (parts.size() > 3) return defaultSeconds;

  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t total = 0;
  std::int64_t unit = 1;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part, unit *= 60) {
    const std::optional<std::int64_t> value = WholeNumber(Trimmed(*part));
    // Dividing the room left by the unit tests for overflow before it can happen. For "2:30" the
    // total goes from 30 to 30 + 2 * 60 = 150.
    if (!value || *value > (kMax - total) / unit) return defaultSeconds;
    total += *value * unit;
  }
  return total;
}

std::string StringFormatMethods::GetShortString(std::string_view name, int maxLength) {
  const std::int64_t limit = maxLength;
  // With a limit of 12 this accepts 7 to 12 characters, so a very short first word does not stand
  // for the whole name.
  const auto fits = [limit](std::int64_t length) { return length > limit / 2 && length <= limit; };
  if (name.empty() || CharacterCount(name) <= limit) return std::string(name);
  const auto words = Words(name, 2);
  if (!words.empty() && fits(CharacterCount(words[0]))) return std::string(words[0]);
  if (words.size() == 2) {
    const std::string firstTwo = std::string(words[0]) + " " + std::string(words[1]);
    if (fits(CharacterCount(firstTwo))) return firstTwo;
  }
  return std::string(FirstCharacters(name, 10)) + "..";
}

std::vector<std::string> StringFormatMethods::GetStringListFromPrimitive(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (!list.is_array()) return texts;
  texts.reserve(list.size());
  for (const auto& element : list) {
    if (element.is_string()) {
      texts.push_back(element.get_ref<const std::string&>());
    } else {
      // Invalid UTF-8 inside a nested value is replaced; the default handler would throw.
      texts.push_back(element.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
  return texts;
}

}  // namespace quorrel
