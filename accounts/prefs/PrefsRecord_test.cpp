/*
 * Pins the record format byte by byte, then checks that encoding and decoding are inverses, that
 * damaged bytes are refused with the right reason, and that the hash gives fixed values. The last
 * test covers the UTF-8 conversions, where invalid input is replaced instead of refused. Expected
 * bytes are written out by hand, so a change to the format fails here even if both directions
 * change together.
 */
#include "accounts/prefs/PrefsRecord.h"

#include <gtest/gtest.h>

#include "accounts/prefs/Utf16Text.h"

namespace quorrel {
namespace {

// Taking int lets a test list bytes above 0x7F without a narrowing error where char is signed.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (const int value : values) bytes.push_back(static_cast<char>(value));
  return bytes;
}

std::u16string Units(std::initializer_list<int> values) {
  std::u16string units;
  for (const int value : values) units.push_back(static_cast<char16_t>(value));
  return units;
}

TEST(PrefsRecordTest, WritesTheLengthPrefixedScrambledText) {
  EXPECT_EQ(EncodeRecord(u"").value(), Bytes({0x00}));
  EXPECT_EQ(EncodeRecord(u"A :: 1").value(), Bytes({6, 'N', '-', 'G', 'G', '-', '>'}));
  // U+00F3 + 13 = U+0100, two bytes in UTF-8: the prefix counts bytes, not characters.
  EXPECT_EQ(EncodeRecord(u"\u00F3").value(), Bytes({2, 0xC4, 0x80}));
  // 200 bytes need a second 7-bit group.
  EXPECT_EQ(EncodeRecord(std::u16string(200, u'a')).value().substr(0, 3), Bytes({0xC8, 0x01, 'n'}));
  // The offset can turn a character into a lone surrogate (three bytes), wrap past U+FFFF, and
  // move the high half of a pair into the low range.
  EXPECT_EQ(EncodeRecord(u"\uD7F5").value(), Bytes({3, 0xED, 0xA0, 0x82}));
  EXPECT_EQ(EncodeRecord(u"\uFFFA").value(), Bytes({1, 0x07}));
  const std::u16string emoji = u"\U0001F600";  // D83D DE00 -> D84A DE0D, still a pair
  EXPECT_EQ(EncodeRecord(emoji).value(), Bytes({4, 0xF0, 0xA2, 0xA8, 0x8D}));
}

TEST(PrefsRecordTest, EveryCodeUnitSequenceRoundTrips) {
  std::u16string all;
  // The counter is wider than the unit because a char16_t would wrap to 0 after 0xFFFF and the
  // loop would never end.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) all.push_back(static_cast<char16_t>(unit));
  EXPECT_EQ(DecodeRecord(EncodeRecord(all).value()).value(), all);
  // The shift carries these units across the surrogate borders. DBF5 DFF5 is a pair that becomes
  // DC02 E002, which is none, while D7F3 DBF3 is no pair but becomes D800 DC00, which is one.
  for (const std::u16string& text : {Units({0xD83D, 0xDE00, 'x'}), Units({0xDBF5, 0xDFF5}), Units({0xDFF3, 0xD7F3}),
                                     Units({0xD7F3, 0xDBF3}), Units({0xDBF3, 0xDBF3, 0xDFF3})}) {
    EXPECT_EQ(DecodeRecord(EncodeRecord(text).value()).value(), text);
  }
}

TEST(PrefsRecordTest, RejectsBytesThatAreNotOneRecord) {
  // Each input passes the checks that come before the one it is meant to fail. FF FF FF FF 0F, for
  // example, is a complete prefix of five bytes, but its value 4294967295 is above the limit of
  // 2147483647.
  const std::pair<std::string, const char*> cases[] = {
      {"", "length prefix cut short"},
      {Bytes({0x80}), "length prefix cut short"},
      {Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), "length prefix too long"},
      {Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), "length prefix out of range"},
      {Bytes({0x05, 'a', 'b'}), "text cut short"},
      {Bytes({0x01, 0xFF}), "text is not UTF-8"},
      {Bytes({0x02, 0xC0, 0x80}), "text is not UTF-8"},                          // overlong
      {Bytes({0x04, 0xF4, 0x90, 0x80, 0x80}), "text is not UTF-8"},              // past U+10FFFF
      {Bytes({0x02, 0xE0, 0xA0}), "text is not UTF-8"},                          // sequence cut short
      {Bytes({0x06, 0xED, 0xA0, 0x80, 0xED, 0xB0, 0x80}), "text is not UTF-8"},  // pair as two halves
  };
  for (const auto& [bytes, reason] : cases) {
    const auto decoded = DecodeRecord(bytes);
    // This has to stop the test, since the next line reads an error that exists only on failure.
    ASSERT_FALSE(decoded.ok()) << reason;
    EXPECT_EQ(decoded.error().message, reason);
  }
  EXPECT_EQ(DecodeRecord(Bytes({0x01, 'N', 'x', 'y'})).value(), u"A") << "bytes after the record are ignored";
  EXPECT_EQ(DecodeRecord(Bytes({0x81, 0x00, 'N'})).value(), u"A") << "a longer prefix form still reads";
}

TEST(PrefsRecordTest, HashIsFnv1aOverTheCodeUnits) {
  // With no units the hash stays at its starting value 2166136261, which is -2128831035 as a
  // signed 32-bit number.
  EXPECT_EQ(HashTextOf(u""), "-2128831035");
  EXPECT_EQ(HashTextOf(u"Coins :: 100 :: 2"), "549328878");
  EXPECT_NE(HashText(u"ab"), HashText(u"ba"));
}

TEST(Utf16TextTest, InvalidUtf8BecomesReplacementCharacters) {
  // The literal is split because b is a hex digit and would otherwise become part of the \xFF
  // escape.
  EXPECT_EQ(ValidUtf8("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(ValidUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD") << "encoded surrogates are not text";
  EXPECT_EQ(ValidUtf8("\xC3"), "\xEF\xBF\xBD");
  const std::string valid = "\xE2\x99\xA0 \xF0\x9F\x98\x80 \xC3\xA9";
  EXPECT_EQ(ValidUtf8(valid), valid);
  EXPECT_EQ(CodeUnitsToUtf8(Units({'x', 0xD800, 'y'})), "x\xEF\xBF\xBDy");
}

}  // namespace
}  // namespace quorrel
