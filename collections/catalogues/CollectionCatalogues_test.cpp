/*
 * Checks the catalogues from two sides. The shipped files are loaded through a harness device and
 * their pictures looked up on disk, while short JSON texts go straight to the parsers to show that
 * each broken rule is refused. The colour functions are covered by a plain table of expected
 * values.
 */
#include "collections/catalogues/CollectionCatalogues.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "collections/catalogues/RarityColors.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/Resources.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

TEST(CollectionCataloguesTest, TheShippedCataloguesLoadAndTheirPicturesExist) {
  engine::Harness harness;
  // Makes the harness's device current, which DeviceCatalogues relies on to find its resources and
  // its storage.
  engine::DeviceScope scope(harness.device());
  const auto& catalogues = DeviceCatalogues();
  // Must stop the test on failure, since the next line takes the value.
  ASSERT_TRUE(catalogues.ok()) << catalogues.error().message;
  const CollectionCatalogues& all = catalogues.value();
  EXPECT_GE(all.emoticons.size(), 12u);
  EXPECT_GE(all.messages.size(), 9u);
  EXPECT_GE(all.deckBacks.size(), 8u);
  EXPECT_GE(all.frames.size(), 8u);
  // An exact count, unlike the minimums above, because ParseThemes accepts exactly one entry per
  // theme.
  EXPECT_EQ(all.themes.size(), 5u);
  const auto& a = all.avatars;
  // Rupee avatars are left out of the sum, as that list may be empty.
  EXPECT_GE(a.freeAvatars.size() + a.cashAvatars.size() + a.coinAvatars.size() + a.earnAvatars.size(), 12u);

  const std::filesystem::path assets = engine::Resources::DefaultAssetDir();
  // Catalogue paths carry no extension, so it is added here. EXPECT lets the test go on and report
  // every missing picture in one run.
  const auto exists = [&](const std::string& path, const char* extension) {
    EXPECT_TRUE(std::filesystem::exists(assets / (path + extension))) << path;
  };
  for (const auto& e : all.emoticons) {
    // An emoticon names an animation and not a picture, so the animation is loaded and the sprite
    // of each of its parts is checked.
    const auto& animation = engine::DeviceAnimation(e.animation);
    ASSERT_TRUE(animation.ok()) << animation.error().message;
    for (const auto& part : animation.value().parts) exists(part.sprite, ".png");
  }
  for (const auto& d : all.deckBacks) exists(d.sprite, ".png");
  for (const auto& f : all.frames) exists(f.sprite, ".png");
  for (const auto& t : all.themes) exists(t.sprite, ".png");
  for (const auto* list : {&a.freeAvatars, &a.cashAvatars, &a.coinAvatars, &a.rupeeAvatars, &a.earnAvatars}) {
    for (const auto& avatar : *list) exists(avatar.sprite, ".png");
  }
}

TEST(CollectionCataloguesTest, FaultyCataloguesAreRefusedWithTheReason) {
  // The four default emoticons, ending in a comma so that further entries can follow. Each
  // animation is only a name here, as the parser does not open it.
  const std::string defaults = R"({"id":0,"animation":"a"},{"id":1,"animation":"a"},{"id":2,"animation":"a"},{"id":3,"animation":"a"},)";
  // One entry for each rarity but Classified, which the cases supply themselves. Ids start at 5 to
  // leave 4 for that entry.
  const std::string pools = R"({"id":5,"animation":"a","rarity":"Rare","currency":"Coins","cost":5},{"id":6,"animation":"a","rarity":"Legendary"},{"id":7,"animation":"a","rarity":"Special"})";
  struct Case {
    std::string json;
    std::string reason;
  };
  // Each text breaks one rule first, and the reason is a piece of the message for it. In the "used
  // twice" case the entry at index 4 takes id 3 again, which a default already holds.
  const Case cases[] = {
      {"{}", "must be a JSON list"},
      {"[" + defaults + R"({"id":4,"animation":"a","rarity":"Classified"},)" + pools + "]", "needs a price"},
      {"[" + defaults + R"({"id":4,"animation":"a","rarity":"Classified","cost":5},)" + pools + "]", "needs a currency"},
      {"[" + defaults + R"({"id":3,"animation":"a","rarity":"Classified","currency":"Cash","cost":5},)" + pools + "]", "used twice"},
      {"[" + defaults + R"({"id":4,"animation":"a","rarity":"Mythic"},)" + pools + "]", "unknown rarity"},
      {"[" + defaults + pools + "]", "needs a Classified emoticon"},
      {R"([{"id":0,"animation":"a"}])", "needs the default emoticon 1"},
      {"[" + defaults + R"({"id":4,"animation":"a","rarity":"Classified","currency":"Cash","cost":-5},)" + pools + "]", "from 0"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseEmoticons(c.json, "Emoticons");
    ASSERT_FALSE(parsed.ok()) << c.json;
    EXPECT_NE(parsed.error().message.find(c.reason), std::string::npos) << parsed.error().message;
  }
  // The same pieces with a proper Classified entry parse, so the refusals above come from the
  // changed part and not from the shared text.
  EXPECT_TRUE(ParseEmoticons("[" + defaults + R"({"id":4,"animation":"a","rarity":"Classified","currency":"Cash","cost":5},)" + pools + "]", "E").ok());

  EXPECT_FALSE(ParseChatMessages(R"([{"id":0,"message":"Hi","isEarneable":true}])", "C").ok()) << "message 0 must be free";
  EXPECT_FALSE(ParseThemes(R"([{"id":5,"sprite":"s"}])", "T").ok()) << "5 names no theme";
  EXPECT_FALSE(ParseAvatars(R"({"freeAvatars":[{"sprite":"s","cost":3}]})", "A").ok()) << "free avatars have no cost";
  // The cash list is read before the coin list, so the missing cost is met before the missing coin
  // avatars.
  EXPECT_FALSE(ParseAvatars(R"({"freeAvatars":[{"sprite":"s"}],"cashAvatars":[{"sprite":"s"}]})", "A").ok()) << "a cash avatar needs a cost";
}

TEST(CollectionCataloguesTest, RarityAndPriceKindColours) {
  EXPECT_EQ(RarityColor(RarityType::Common), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(RarityColor(RarityType::Classified), (engine::Color{0, 1, 1, 1}));
  EXPECT_EQ(RarityColor(RarityType::Rare), (engine::Color{0.9098039f, 0.6f, 0.05882353f, 1}));
  EXPECT_EQ(RarityColor(RarityType::Legendary), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(RarityColor(RarityType::Special), (engine::Color{0.7803922f, 0.01568628f, 1, 1}));
  // 9 lies outside the enumeration and must fall back to white.
  EXPECT_EQ(RarityColor(static_cast<RarityType>(9)), (engine::Color{1, 1, 1, 1}));
  // Cash with the earnable flag gives red, and without it cyan, so the flag outranks the currency.
  EXPECT_EQ(PriceKindColor(true, CurrencyType::Cash), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(PriceKindColor(false, CurrencyType::Cash), (engine::Color{0, 1, 1, 1}));
  EXPECT_EQ(PriceKindColor(false, CurrencyType::Rupees), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(PriceKindColor(false, CurrencyType::None), (engine::Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace quorrel
