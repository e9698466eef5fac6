// The profile screen, its card, its statistics page and the rename screen in the running app.
#include <gtest/gtest.h>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/EditNameUI.h"
#include "accounts/screens/ProfileUI.h"
#include "accounts/screens/testing/AccountApp.h"
#include "accounts/statistics/StatsHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/ui/Image.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {
namespace {

// Paths are relative to the screen's root object; the trailing slash lets an element name be
// appended directly.
constexpr const char* kSection = "Panel/Sections/ProfileSection/";

// GoogleTest builds a new fixture for each test, so each one gets its own AccountApp. The fatal
// check in SetUp keeps the test body from running when the menu did not appear.
class ProfileScreensTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(app.menuShown); }

  ProfileUI& OpenProfile() {
    // EXPECT is used here because the ASSERT macros return without a value and so fit only void
    // functions.
    EXPECT_TRUE(ScreenOpeners::Current().Open(ScreenOpeners::kProfile));
    EXPECT_TRUE(app.Await([] { return ProfileUI::Instance() != nullptr; }));
    app.Settle();
    return *ProfileUI::Instance();
  }
  static ProfileInfo& Profile() { return ProfileHandler::Instance()->Profile(); }
  static std::int32_t RenameCards() { return InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_Rename); }
  // Types the name and taps Confirm on the open rename screen. What follows, be it a refusal, the
  // card offer or the rename, is left for the caller to check.
  void Rename(const std::string& name) {
    EditNameUI* screen = EditNameUI::Instance();
    ASSERT_NE(screen, nullptr);
    app.Type(screen->gameObject(), "Panel/Name", name);
    app.TapAt(screen->gameObject(), "Panel/Confirm");
  }

  testing::AccountApp app;
};

TEST_F(ProfileScreensTest, TheCardShowsShortNamesLevelAndExperienceAndFollowsEverySave) {
  ProfileUI& screen = OpenProfile();
  engine::GameObject& root = screen.gameObject();
  struct Case {
    const char* name;
    const char* shown;
  };
  // The limit is 12 characters. "Sunflower Meadow" would need 16, so the name is cut at the space
  // before it, and "Ab Cdefgh" keeps 9 for the same reason. A first word of 13 letters has no
  // space to cut at and becomes 10 letters plus two dots. The tagged name has 11 characters and
  // must appear with its tags as plain text.
  for (const Case& c : {Case{"Sunflower Meadow Club", "Sunflower"}, Case{"Ab Cdefgh Ijklmno", "Ab Cdefgh"},
                        Case{"Abcdefghijklm N", "Abcdefghij.."}, Case{"<b>Bold</b>", "<b>Bold</b>"}}) {
    Profile().name = c.name;
    Profile().level = 3;
    Profile().exp = 1500;
    // The screen is already open, so the new text can only come from the profile listener that the
    // save sets off.
    ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
    EXPECT_EQ(app.TextAt(root, std::string(kSection) + "Card/NameText"), c.shown);
  }
  EXPECT_EQ(app.TextAt(root, std::string(kSection) + "Card/Level"), "Lv. <color=#E2CF71><b>3</b></color>");
  // Half of the 3,000 points that level 3 asks for; both numbers carry a thousands separator.
  EXPECT_EQ(app.TextAt(root, std::string(kSection) + "Card/Exp"), "XP. <color=#E2CF71>1,500</color> of 3,000");
  // This profile has no e-mail and no social id, so both texts fall back to "N/A" and the hint
  // takes the place of the share button.
  EXPECT_EQ(app.TextAt(root, std::string(kSection) + "EmailText"), "N/A");
  EXPECT_EQ(app.TextAt(root, std::string(kSection) + "UserIdText"), "N/A");
  EXPECT_TRUE(app.Shown(root, std::string(kSection) + "InfoHint"));
  EXPECT_FALSE(app.Shown(root, std::string(kSection) + "UserId"));
  EXPECT_FALSE(app.Shown(root, std::string(kSection) + "Admin"));

  app.TapAt(root, "Panel/Close");
  // Closing takes time, so the instance is expected to be gone only after the app has settled.
  app.Settle();
  EXPECT_EQ(ProfileUI::Instance(), nullptr);
}

TEST_F(ProfileScreensTest, TheUserIdIsSharedOnlyOnceTheSocialAccountGaveOne) {
  ProfileUI& screen = OpenProfile();
  engine::GameObject& root = screen.gameObject();
  app.TapAt(root, std::string(kSection) + "InfoHint");  // no button there: nothing happens
  // Changing the field alone does not refresh the screen; the save below does, and it swaps the
  // hint for the share button.
  Profile().fbId = "1000000000000007";
  ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
  EXPECT_EQ(app.TextAt(root, std::string(kSection) + "UserIdText"), "1000000000000007");
  app.TapAt(root, std::string(kSection) + "UserId");
  // The count is a fatal check because the next line reads the first element.
  ASSERT_EQ(app.shared.size(), 1u);
  EXPECT_EQ(app.shared[0], "Hi, Here is my user id for @quorrel - 1000000000000007");
}

TEST_F(ProfileScreensTest, TheSocialPictureStandsInForTheAvatarOnceItArrives) {
  // The profile is prepared before the screen opens, so the first filling of the card already
  // requests the picture.
  Profile().fbId = "1000000000000042";
  Profile().avatar.id = ProfileAvatar::kSocialPicture;
  ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
  ProfileUI& screen = OpenProfile();
  engine::GameObject* card = screen.gameObject().Find(std::string(kSection) + "Card/Avatar");
  ASSERT_NE(card, nullptr);
  const engine::Image* image = card->GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  // The sprite is read afresh on each poll, since the picture arrives some time after the screen
  // is shown. Only the start of its path is compared, which is enough to tell it from the default
  // avatar.
  const auto sprite = [&] { return image->sprite; };
  EXPECT_TRUE(app.Await([&] { return sprite().starts_with("Runtime/Social/1000000000000042/"); })) << sprite();
}

TEST_F(ProfileScreensTest, AccountActionsNeedTheNetworkAndTheStatisticsPageShowsTheCounters) {
  ProfileUI& screen = OpenProfile();
  engine::GameObject& root = screen.gameObject();
  // Going offline makes the connection check stop the Register tap, so a notice appears instead of
  // the registration screen.
  app.online = false;
  app.TapAt(root, std::string(kSection) + "Register");
  ASSERT_TRUE(app.PopupShows("NO INTERNET CONNECTION!"));
  EXPECT_EQ(app.PopupMessage(), "Please check your internet connection and then try again.");
  app.Answer("Yes");

  StatsHandler& stats = *StatsHandler::Instance();
  // The counters are set before the page is opened and have to appear there formatted, 1234 as
  // "1,234". A plain counter the test leaves alone shows "0", whereas a challenge without an entry
  // shows a dash.
  stats.SinglePlayerPlayed = 1234;
  stats.LanWon = 7;
  stats.EventsStats[2] = {.played = 3, .won = 1};
  app.TapAt(root, "Panel/StatsView");
  EXPECT_TRUE(screen.ShowsStatistics());
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/PlayedS"), "1,234");
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/Wonl"), "7");
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/Wonm"), "0");
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/Challenge2/Played"), "3");
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/Challenge2/Won"), "1");
  EXPECT_EQ(app.TextAt(root, "Panel/Sections/StatsSection/Challenge3/Played"), "-") << "no data keeps the placeholder";
  app.TapAt(root, "Panel/ProfileView");
  EXPECT_FALSE(screen.ShowsStatistics());
}

// Runs refusal, purchase, rename and a declined offer in a row. The order matters, because each
// part starts from the number of cards and the open or closed screen that the one before it left.
TEST_F(ProfileScreensTest, RenamingChecksTheNameAndTakesOneRenameCardWhichCanBeBought) {
  ProfileUI& profile = OpenProfile();
  // Kept to show later that buying a card leaves the name alone. The loop below uses up any cards
  // the player starts with, so that the first valid name leads to the offer.
  const std::string before = Profile().name;
  while (RenameCards() > 0) ASSERT_TRUE(InventoryHandler::Instance()->ConsumeItem(InventoryHandler::C_Rename));
  app.TapAt(profile.gameObject(), std::string(kSection) + "Name");
  ASSERT_TRUE(app.Await([] { return EditNameUI::Instance() != nullptr; }));
  app.Settle();

  struct Refused {
    const char* name;
    const char* message;
  };
  // The first name is empty once trimmed and the second fails the content check. Neither closes
  // the screen, so the next attempt types into the same one.
  for (const Refused& r : {Refused{"   ", "Please enter a valid name."},
                           Refused{"Big $h1t", "Entered name is not valid. Please use a valid name."}}) {
    Rename(r.name);
    ASSERT_TRUE(app.PopupShows("INVALID NAME")) << r.name;
    EXPECT_EQ(app.PopupMessage(), r.message);
    app.Answer("Yes");
  }

  const std::int32_t coins = Global::Coins();
  Rename("  New Name  ");
  ASSERT_TRUE(app.PopupShows("NO RENAME CARD"));
  EXPECT_EQ(app.PopupMessage(),
            "You don't have any <color=#E2CF71>Rename Card</color> to change your name. Would you like to buy it?");
  app.Answer("Yes");
  EXPECT_EQ(RenameCards(), 1);
  // One rename card costs 20 coins, measured against the balance read just before the offer.
  EXPECT_EQ(Global::Coins(), coins - 20);
  EXPECT_EQ(Profile().name, before) << "buying does not rename";
  EXPECT_EQ(app.TextAt(EditNameUI::Instance()->gameObject(), "Panel/RenameCard/Count"), "Owned: 1");

  // The purchase did not carry the name over into a rename, so it is confirmed a second time. The
  // spaces around it are trimmed, and its 8 characters fit the card uncut.
  Rename("  New Name  ");
  app.Settle();
  EXPECT_EQ(Profile().name, "New Name");
  EXPECT_EQ(RenameCards(), 0);
  EXPECT_EQ(EditNameUI::Instance(), nullptr) << "the screen closed";
  EXPECT_EQ(app.TextAt(profile.gameObject(), std::string(kSection) + "Card/NameText"), "New Name");

  // Without a card, No leaves the name alone and closes the screen.
  app.TapAt(profile.gameObject(), std::string(kSection) + "Name");
  ASSERT_TRUE(app.Await([] { return EditNameUI::Instance() != nullptr; }));
  app.Settle();
  // The rename above spent the only card, so a valid name leads to the offer again.
  Rename("Other Name");
  ASSERT_TRUE(app.PopupShows("NO RENAME CARD"));
  app.Answer("No");
  app.Settle();
  EXPECT_EQ(EditNameUI::Instance(), nullptr);
  EXPECT_EQ(Profile().name, "New Name");
}

}  // namespace
}  // namespace quorrel
