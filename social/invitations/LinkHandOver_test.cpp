// A link handed over by a second start of the game: taken once, checked as it is taken, and acted
// on by the running game.
#include "social/invitations/LinkHandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "accounts/screens/testing/AccountApp.h"
#include "engine/testing/Harness.h"
#include "social/friends/FriendsList.h"

namespace quorrel {
namespace {

// The second hand-over replaces the first instead of queueing behind it, and taking the link
// empties the place, so a further take finds nothing.
TEST(LinkHandOver, AHandedOverLinkIsTakenOnceAndTheLastOneWins) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  const auto dir = harness.DataDir();
  ASSERT_TRUE(HandOverLink(dir, "quorrel://invited/amy"));
  ASSERT_TRUE(HandOverLink(dir, "quorrel://invited/ben"));
  EXPECT_EQ(TakeHandedOverLink(dir), "quorrel://invited/ben");
  EXPECT_FALSE(std::filesystem::exists(dir / kHandedOverLinkFile));
  EXPECT_EQ(TakeHandedOverLink(dir), std::nullopt);
  EXPECT_FALSE(HandOverLink(dir, "two\nlines"));
  // One character over the limit is refused when handing over, before anything is written.
  EXPECT_FALSE(HandOverLink(dir, std::string(kMaxLinkLength + 1, 'a')));
}

TEST(LinkHandOver, AFileThatHoldsNoLinkIsRemovedAndIgnored) {
  engine::Harness harness;
  engine::DeviceScope scope(harness.device());
  const auto dir = harness.DataDir();
  // The explicit length of 5 keeps the zero byte and the "x" after it in the string. The last two
  // entries fail at different steps: 2049 characters pass the file size limit of 2050 and fail the
  // link check, while 1 << 20 bytes are too big to be read.
  const std::string notLinks[] = {"", "\n", "a link\n", "one\ntwo\n", std::string("nul\0x", 5),
                                  std::string(kMaxLinkLength + 1, 'a'), std::string(1 << 20, 'a')};
  for (const std::string& content : notLinks) {
    std::ofstream(dir / kHandedOverLinkFile, std::ios::binary) << content;
    EXPECT_EQ(TakeHandedOverLink(dir), std::nullopt) << content.substr(0, 20);
    EXPECT_FALSE(std::filesystem::exists(dir / kHandedOverLinkFile));
  }
  // 2048 characters and "\r\n" make 2050 bytes, the largest file that is still read; both line end
  // characters are stripped.
  std::ofstream(dir / kHandedOverLinkFile, std::ios::binary) << std::string(kMaxLinkLength, 'a') << "\r\n";
  EXPECT_EQ(TakeHandedOverLink(dir), std::string(kMaxLinkLength, 'a'));
}

TEST(LinkHandOver, TheRunningGameActsOnALinkHandedOverToIt) {
  testing::AccountApp app;
  ASSERT_TRUE(app.menuShown);
  // The id is handed over as "Ben" but looked for as "ben" below, because ids are normalised when
  // a link is read. The count must be exactly one, so a friend added twice would fail too.
  ASSERT_TRUE(HandOverLink(app.harness.DataDir(), "quorrel://invited/Ben"));
  ASSERT_TRUE(app.harness.RunUntil([] { return std::ranges::count(LoadFriends(), std::string("ben")) == 1; }, 2))
      << "the friend of the link was not added";
  EXPECT_FALSE(std::filesystem::exists(app.harness.DataDir() / kHandedOverLinkFile));
}

}  // namespace
}  // namespace quorrel
