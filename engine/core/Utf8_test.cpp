/*
 * Checks that malformed bytes are replaced one at a time and that writing and reading agree at the
 * borders between sequence lengths.
 */
#include "engine/core/Utf8.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf8Test, EachMalformedSequenceGivesOneReplacementAndSkipsOneByte) {
  struct Case {
    std::string_view bytes;
    std::u32string codePoints;
  };
  const Case cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x82\xA1", U"a\u00E9\u20AC\U0001F0A1"},
      {"\xC1\x81", U"\uFFFD\uFFFD"},              // an overlong 'A' must not read as 'A'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},    // a surrogate is no UTF-8
      {"\xE2\x82", U"\uFFFD\uFFFD"},              // cut short
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF" "b", U"\uFFFDb"},
  };
  for (const Case& c : cases) {
    std::u32string read;
    // The loop relies on each call advancing at. ED A0 80 takes three calls, as A0 and 80 cannot
    // start a sequence either.
    for (std::size_t at = 0; at < c.bytes.size();) read += NextUtf8CodePoint(c.bytes, at);
    EXPECT_EQ(read, c.codePoints) << testing::PrintToString(std::string(c.bytes));
  }
}

TEST(Utf8Test, WritesWhatItReads) {
  // Values on both sides of each change of length, such as U+07FF in two bytes and U+0800 in
  // three, and the highest code point.
  for (const char32_t codePoint : {U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    AppendUtf8(bytes, codePoint);
    std::size_t at = 0;
    EXPECT_EQ(NextUtf8CodePoint(bytes, at), codePoint);
    EXPECT_EQ(at, bytes.size());
  }
}

}  // namespace
}  // namespace engine
