// What a seat shows of a profile another device sent: the profile's own look when every field
// checks out, the default of each field that does not.
#include "multiplayer/seats/SeatProfileLook.h"

#include <gtest/gtest.h>

#include "collections/catalogues/CollectionCatalogues.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

using Json = nlohmann::json;

class SeatProfileLookTest : public ::testing::Test {
 protected:
  SeatProfileLookTest() : scope(harness.device()) {}
  // Calling value() relies on the harness's device having its catalogues loaded.
  const CollectionCatalogues& Catalogues() { return DeviceCatalogues().value(); }
  engine::Harness harness;
  engine::DeviceScope scope;
};

TEST_F(SeatProfileLookTest, AKnownProfileShowsItsAvatarFrameNameAndLevel) {
  const auto& cash = Catalogues().avatars.cashAvatars;
  // An ASSERT, not an EXPECT, because the test indexes cash[1] below and must stop if the list is
  // shorter.
  ASSERT_GE(cash.size(), 2u);
  // The last frame, so the lookup has to get past the entries before it.
  const auto& frame = Catalogues().frames.back();
  const SeatProfileLook look =
      ReadSeatProfile({{"N", "Zoë"}, {"A", {{"I", 1}, {"T", 1}}}, {"F", ""}, {"f", std::to_string(frame.id)}, {"L", "7"}});
  EXPECT_EQ(look.name, "Zoë");
  EXPECT_EQ(look.avatarSprite, cash[1].sprite);
  EXPECT_EQ(look.frameSprite, frame.sprite);
  EXPECT_EQ(look.level, 7);
}

TEST_F(SeatProfileLookTest, FieldsThatFailTheirChecksShowTheDefaults) {
  // Its name is the plain constant, while ReadSeatProfile uses the localized one, so the
  // comparisons need the harness's language to give the same text.
  const SeatProfileLook defaults;
  // The base has to pass every check with a look that differs from the defaults: avatar 0 of the
  // free list needs a sprite other than the default, and frame 0 a sprite that is not empty.
  const Json good{{"N", "Amy"}, {"A", {{"I", 0}, {"T", 0}}}, {"F", ""}, {"f", "0"}};
  struct Case {
    const char* name;
    const char* key;
    Json value;
    bool nameDefault, avatarDefault, frameGone;
  };
  // The two frame rows fail at different steps: "-3" is outside the accepted range, while "999999"
  // is inside it but not in the catalogue.
  const Case cases[] = {
      {"an empty name", "N", "", true, false, false},
      {"a name too long", "N", std::string(65, 'x'), true, false, false},
      {"a name with a control character", "N", "A\x01y", true, false, false},
      {"a name of broken text", "N", "\xff\xfe", true, false, false},
      {"a name that is a number", "N", 12, true, false, false},
      {"an avatar past its list", "A", {{"I", 100000}, {"T", 0}}, false, true, false},
      {"an avatar of an unknown list", "A", {{"I", 0}, {"T", 9}}, false, true, false},
      {"an avatar that is text", "A", "big", false, true, false},
      {"an unknown frame", "f", "999999", false, false, true},
      {"a negative frame", "f", "-3", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy with one field replaced, so a row also shows that a bad field leaves its
    // neighbours alone.
    Json profile = good;
    profile[c.key] = c.value;
    const SeatProfileLook look = ReadSeatProfile(profile);
    EXPECT_EQ(look.name == defaults.name, c.nameDefault);
    EXPECT_EQ(look.avatarSprite == defaults.avatarSprite, c.avatarDefault);
    EXPECT_EQ(look.frameSprite.empty(), c.frameGone);
    // The base carries no "L", so no row may produce a level.
    EXPECT_FALSE(look.level.has_value());
  }
  EXPECT_EQ(ReadSeatProfile(Json::array()).name, defaults.name);
}

}  // namespace
}  // namespace quorrel
