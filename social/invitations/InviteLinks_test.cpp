/*
 * Pins down what InviteLinks writes and what it accepts. Links are built and read with the
 * settings of one helper, whose addresses differ from the defaults, so a prefix fixed in the code
 * instead of taken from the settings would fail here.
 */
#include "social/invitations/InviteLinks.h"

#include <gtest/gtest.h>

namespace quorrel {
namespace {

InviteLinkSettings Settings() {
  return {.BaseLink = "https://go.quorrel.test/link", .DeepLink = "https://quorrel.test", .BundleID = "com.q", .AppStoreID = "42"};
}

TEST(InviteLinks, TheLongLinkWrapsTheDeepLinkInTheServicesFixedQuery) {
  EXPECT_EQ(LongInviteLink(Settings(), "amy"),
            "https://go.quorrel.test/link?afl=&amv=0&apn=com.q&ibi=com.q&ifl=&ipfl=&efr=1&isi=42"
            "&link=https://quorrel.test/invited/amy");
  // Reading the built link back holds the writer and the reader to one format.
  EXPECT_EQ(InviterOfLink(Settings(), LongInviteLink(Settings(), "amy")), "amy");
}

// "Amy" comes back in lower case, and "am%79" gives "amy" because 0x79 is "y". A deep link inside
// another host's query gives nothing, since the prefix must open the address. In the last row the
// value of "link" is itself encoded and has to be decoded before its prefix can match.
TEST(InviteLinks, OnlyOurOwnLinksNameASenderAndOnlyAValidId) {
  const struct {
    const char* url;
    std::optional<std::string> inviter;
  } cases[] = {
      {"https://quorrel.test/invited/amy", "amy"},
      {"https://quorrel.test/invited/Amy?utm=x", "amy"},
      {"https://quorrel.test/invited/amy/", "amy"},
      {"https://quorrel.test/invited/amy#top", "amy"},
      {"https://quorrel.test/invited/am%79", "amy"},
      {"https://quorrel.test/invited/", std::nullopt},
      {"quorrel://invited/amy", "amy"},
      {"quorrel://invited/a@b", std::nullopt},
      {"https://quorrel.test/invited/a%40b", std::nullopt},           // "@" once decoded
      {"https://evil.test/?x=https://quorrel.test/invited/amy", std::nullopt},
      {"https://evil.test/invited/amy", std::nullopt},
      {"https://go.quorrel.test/link?link=https://evil.test/invited/amy", std::nullopt},
      {"https://go.quorrel.test/link?apn=x&link=https%3A%2F%2Fquorrel.test%2Finvited%2Fben", "ben"},
  };
  for (const auto& c : cases) EXPECT_EQ(InviterOfLink(Settings(), c.url), c.inviter) << c.url;
}

// "/l/" must open the path, so "/x/l/Ab12" has no code. The code is not decoded, so the "%" in
// "a%2Fb" rules it out.
TEST(InviteLinks, ShortLinksGiveTheirCode) {
  EXPECT_EQ(ShortLinkCode("http://127.0.0.1:9000/l/Ab12cd"), "Ab12cd");
  EXPECT_EQ(ShortLinkCode("https://go.quorrel.test/l/Ab12?x=1"), "Ab12");
  EXPECT_FALSE(ShortLinkCode("https://go.quorrel.test/x/l/Ab12"));
  EXPECT_FALSE(ShortLinkCode("https://go.quorrel.test/l/"));
  EXPECT_FALSE(ShortLinkCode("https://go.quorrel.test/l/a%2Fb"));
  EXPECT_FALSE(ShortLinkCode("/l/Ab12"));
}

}  // namespace
}  // namespace quorrel
