// The board, prize and administration screens on a headless device with the embedded backend on
// a clock the test moves. Set QUORREL_SCREENSHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "accounts/profile/ProfileHandler.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/Global.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "leaderboards/rewards/LeaderboardRewards.h"
#include "leaderboards/screens/AdminLeaderboardUI.h"
#include "leaderboards/screens/LeaderboardRewardPopup.h"
#include "leaderboards/screens/LeaderboardScreens.h"
#include "leaderboards/screens/LeaderboardUI.h"
#include "leaderboards/testing/LeaderboardTestDevice.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {
namespace {

using namespace std::chrono;
using testing::LeaderboardDevice;

// A Monday, so both countdowns are easy to follow: at 21:00 the day has 3 hours left and the week
// 3 + 6 × 24 = 147.
constexpr sys_days kMonday{2026y / December / 14};

// Each test gets one device with the UI, the shell and the leaderboard screens installed, plus the
// wallet, inventory and profile that the screens and rewards use. The constructor body runs after
// the members below are built, so firstScope has already made this device the current one and
// DeviceWorld() and the Instance() calls resolve to it.
class LeaderboardScreensTest : public ::testing::Test {
 protected:
  LeaderboardScreensTest() {
    engine::InstallUiSystems(first.harness.device());
    RegisterScreenComponents();
    InstallLeaderboardScreens(first.harness.device());
    first.harness.CreateCanvas();
    engine::DeviceWorld().Create("ScreenManager").AddComponent<ScreenManager>();
    engine::GameObject& wallet = engine::DeviceWorld().Create("Wallet");
    wallet.AddComponent<Global>();
    wallet.AddComponent<InventoryHandler>();
    wallet.AddComponent<ProfileHandler>();
    first.harness.Step();
    // Expected later in the player's own row, whose name cannot come from the board because the
    // player is not among its entries.
    ProfileHandler::Instance()->Profile().name = "Quinn Harper";
  }

  // The path starts at the given root. A missing object, or one without a Text, gives a marker
  // holding the path, so a failed comparison tells which lookup broke.
  std::string TextAt(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.Find(path);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no text " + path + ">";
  }
  // A missing object or one without a Button reads as not interactable, so a true result also
  // proves that the button is there.
  bool Interactable(engine::GameObject& root, const std::string& path) {
    engine::GameObject* object = root.Find(path);
    const engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    return button && button->interactable;
  }
  // Fifty players with falling wins, so the signed-in player's 3 wins are outside the top.
  void FillCurrentBoard(LeaderboardType type) {
    CloudLeaderboard& board = first.handler->Leaderboard(type);
    // Entries count as a cache only while cachePeriod equals the period asked for. With both set
    // to the server's period, the handler answers from these players and sends no read to the
    // backend.
    board.CurrentTime = first.handler->CurrentPeriodId(type);
    board.cachePeriod = board.CurrentTime;
    board.players.emplace();
    for (int i = 0; i < 50; ++i) {
      // The last entry still has 120 - 2 × 49 = 22 wins.
      LeaderboardPlayer player{.uid = "player" + std::to_string(i), .profile = {}, .wins = 120 - 2 * i};
      // Indexes 3, 10, 17 and so on get a long name, so row 4 is the first where shortening shows.
      player.profile.name = i % 7 == 3 ? "Alexandra Montgomery-Smythe" : "Player " + std::to_string(i + 1);
      board.players->push_back(player);
    }
    board.Wins = 3;
  }
  // Draws the world into a picture such as leaderboard_daily_960x540.png. An ASSERT returns from
  // this helper only, so a picture that fails marks the test as failed while its remaining checks
  // still run.
  void Shoot(const std::string& name, int width, int height) {
    first.harness.device().GetWorld().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    // Gives the layout time to follow the new screen size before it is drawn.
    first.harness.Advance(0.5);
    auto target = engine::OffscreenTarget::Create(width, height, first.harness.device().GetResources(), first.harness.device().GetLog());
    ASSERT_TRUE(target) << target.error().message;
    target.value()->Draw(first.harness.device().GetWorld());
    const char* dir = std::getenv("QUORREL_SCREENSHOT_DIR");
    // An unset or empty variable sends the pictures to the device's own data folder.
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : first.harness.DataDir();
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(target.value()->SavePng(folder / (name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png")).ok());
  }

  // Declared before the device that is built from it. The administrator test hands the same clock
  // to a second device, so both stay on the same day.
  testing::SharedClock clock = testing::ClockAt(kMonday, hours{21});
  // The administrator's account must exist before the server names it: made on another device
  // whose server has no administrator yet.
  static constexpr const char* kBoss = "boss@quorrel.test";
  LeaderboardDevice first{std::filesystem::path(), clock, "screens", kBoss};
  // Has to follow the device it makes current: members are destroyed in reverse, so the scope ends
  // while that device still exists.
  engine::DeviceScope firstScope{first.harness.device()};
};

TEST_F(LeaderboardScreensTest, TheBoardShowsRanksRewardsCountdownAndTheOwnRowOutsideTheTop) {
  first.SignInAnonymously();
  // Filled after the sign-in, because applying stored account data through SetLeaderboardData
  // would drop the cached entries.
  FillCurrentBoard(LeaderboardType::Daily);
  FillCurrentBoard(LeaderboardType::Weekly);
  LeaderboardUI* screen = LeaderboardUI::ShowUI();
  ASSERT_NE(screen, nullptr);
  // Start() is what switches the first board on, so frames must pass before the elements are
  // looked at.
  first.harness.Advance(0.6);
  engine::GameObject& daily = screen->Element(0)->gameObject();
  ASSERT_TRUE(daily.ActiveInHierarchy());
  EXPECT_EQ(TextAt(daily, "Countdown"), "ENDS IN <b>03:00:00</b>");
  EXPECT_EQ(TextAt(daily, "List/Viewport/Content/Row 1/Rank"), "1.");
  EXPECT_EQ(TextAt(daily, "List/Viewport/Content/Row 1/Coins"), "500");
  EXPECT_EQ(TextAt(daily, "List/Viewport/Content/Row 50/Coins"), "25");
  EXPECT_EQ(TextAt(daily, "List/Viewport/Content/Row 4/Name"), "Alexandra") << "profile cards shorten long names";
  // With 3 wins against at least 22 the player has no place: the rank is a dash and the coins stay
  // blank, while the wins are still shown.
  EXPECT_EQ(TextAt(daily, "Myself/Rank"), "-");
  EXPECT_EQ(TextAt(daily, "Myself/Wins"), "3");
  EXPECT_EQ(TextAt(daily, "Myself/Name"), "Quinn Harper");
  EXPECT_EQ(TextAt(daily, "Myself/Coins"), "");
  EXPECT_FALSE(daily.Find("Register")->ActiveInHierarchy()) << "signed in";
  for (auto [width, height] : {std::pair{960, 540}, std::pair{1280, 720}}) Shoot("leaderboard_daily", width, height);

  first.harness.Tap("Weekly");
  first.harness.Advance(0.3);
  EXPECT_EQ(screen->ShownIndex(), 1);
  engine::GameObject& weekly = screen->Element(1)->gameObject();
  EXPECT_FALSE(daily.ActiveInHierarchy());
  EXPECT_EQ(TextAt(weekly, "Countdown"), "ENDS IN <b>147:00:00</b>") << "hours are not capped";
  // Rank 11 of the weekly board earns 300 coins and no items, so the items text is empty.
  EXPECT_EQ(TextAt(weekly, "List/Viewport/Content/Row 11/Coins"), "300");
  EXPECT_EQ(TextAt(weekly, "List/Viewport/Content/Row 11/Items"), "");
  // The period tab stays on Weekly, so this leads to 1 + 3 × 2 = 7, the weekly private board.
  first.harness.Tap("Private");
  first.harness.Advance(0.3);
  EXPECT_EQ(screen->ShownIndex(), 7);
  // This board was not filled beforehand, so its entries are read from the backend and the notice
  // has to be awaited.
  EXPECT_TRUE(first.Await([&] { return screen->Element(7)->gameObject().Find("NoPlayer")->ActiveInHierarchy(); }))
      << "an empty board";
  for (auto [width, height] : {std::pair{960, 540}, std::pair{1280, 720}}) Shoot("leaderboard_private_empty", width, height);
}

TEST_F(LeaderboardScreensTest, TheRewardPopupTellsTheRankAndPaysOnce) {
  LeaderboardRewardPopup* popup = LeaderboardRewardPopup::ShowUI();
  ASSERT_NE(popup, nullptr);
  bool closed = false;
  // Rank and board are handed over directly, so this test needs neither a finished period nor a
  // claim.
  popup->SetRewardRank(1, LeaderboardType::Daily);
  popup->SetOnDestroyCallback([&] { closed = true; });
  first.harness.Advance(0.6);
  EXPECT_EQ(TextAt(popup->gameObject(), "Panel/Description"),
            "Hurray! Here is your DAILY MULTIPLAYER Leaderboard reward for rank <color=#E2CF71>1</color>.");
  for (auto [width, height] : {std::pair{960, 540}, std::pair{1280, 720}}) Shoot("leaderboard_reward", width, height);
  // The amounts are taken while the popup is open and compared as differences, so the test does
  // not depend on what the wallet starts with.
  const std::int32_t coins = Global::Coins();
  const std::int32_t legendary = InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_LegendaryScratch);
  const std::int32_t silver = InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_SilverScratch);
  ASSERT_TRUE(first.harness.Tap("Close"));
  first.harness.Advance(0.6);
  EXPECT_TRUE(closed);
  EXPECT_EQ(Global::Coins(), coins + 500);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_LegendaryScratch), legendary + 2);
  EXPECT_EQ(InventoryHandler::Instance()->GetItemCount(InventoryHandler::C_SilverScratch), silver + 2);
}

TEST_F(LeaderboardScreensTest, APopupLeftForTheBackgroundPaysBeforeTheSaveAndOnlyOnce) {
  LeaderboardRewardPopup* popup = LeaderboardRewardPopup::ShowUI();
  ASSERT_NE(popup, nullptr);
  popup->SetRewardRank(11, LeaderboardType::Weekly);
  first.harness.Advance(0.6);
  const std::int32_t coins = Global::Coins();
  // The pause alone has to pay the 300 coins of rank 11, while the popup is still open. The later
  // close then finds it paid.
  first.harness.device().GetWorld().SendApplicationPause(true);
  EXPECT_TRUE(popup->IsPaid());
  EXPECT_EQ(Global::Coins(), coins + 300);
  first.harness.device().GetWorld().SendApplicationPause(false);
  ASSERT_TRUE(first.harness.Tap("Close"));
  first.harness.Advance(0.6);
  EXPECT_EQ(Global::Coins(), coins + 300) << "closing pays nothing more";
}

TEST(LeaderboardRewardsTest, TheTableByRankBand) {
  // Expected amounts by rank and board, called with a size of 50: rank 50 still earns 25 coins,
  // while ranks 51 and 0 earn nothing.
  struct Case {
    std::int32_t rank;
    LeaderboardType board;
    std::int32_t legendary, golden, silver, coins;
  };
  const Case cases[] = {
      {1, LeaderboardType::Daily, 2, 0, 2, 500},          {11, LeaderboardType::Weekly, 0, 0, 0, 300},
      {50, LeaderboardType::DailySingle, 0, 0, 0, 25},    {51, LeaderboardType::DailySingle, 0, 0, 0, 0},
      {0, LeaderboardType::Vip, 0, 0, 0, 0},              {1, LeaderboardType::Vip, 10, 10, 10, 10000},
      {10, LeaderboardType::Vip, 0, 2, 2, 1000},          {3, LeaderboardType::VipPrivate, 0, 1, 1, 500},
      {25, LeaderboardType::DailyPrivate, 0, 0, 0, 25},   {2, LeaderboardType::WeeklySingle, 0, 3, 3, 1000},
  };
  for (const Case& c : cases) {
    const LeaderboardReward reward = RewardFor(c.rank, c.board, 50);
    // Slots follow the order of the Case fields: L goes to 0, G to 1 and whatever else to 2. An
    // item the reward leaves out stays at 0, so a missing kind is checked as well.
    std::int32_t counts[3] = {0, 0, 0};
    for (const auto& [id, count] : reward.items) counts[id == u'L' ? 0 : id == u'G' ? 1 : 2] = count;
    EXPECT_EQ(counts[0], c.legendary) << c.rank << " " << ToString(c.board);
    EXPECT_EQ(counts[1], c.golden) << c.rank << " " << ToString(c.board);
    EXPECT_EQ(counts[2], c.silver) << c.rank << " " << ToString(c.board);
    EXPECT_EQ(reward.coins, c.coins) << c.rank << " " << ToString(c.board);
  }
  const LeaderboardReward vip = RewardFor(1, LeaderboardType::Vip, 50);
  ASSERT_EQ(vip.items.size(), 3u);
  EXPECT_EQ(vip.items[0].first, u'L') << "shown and granted L, G, S";
  EXPECT_EQ(vip.items[2].first, u'S');
}

TEST_F(LeaderboardScreensTest, TheAdministratorBrowsesAndDeletesOldPeriodsOnly) {
  // A daily board five days back, one today.
  first.SignInAnonymously();
  first.handler->AddWin(0, "old");
  // The upload names no period, so this win must reach the server before the clock moves, or it
  // would be counted for 20261219.
  ASSERT_TRUE(first.AwaitUploads());
  // A player who is not the administrator cannot delete, whatever the client tries.
  const auto refused = first.Answer([&](auto done) { first.Client().DeleteDocument("daily_leaderboard", "20261214", done); });
  EXPECT_EQ(refused.status, 403);
  // From Monday the 14th to Saturday the 19th: a new daily period, but still the same week.
  testing::MoveClock(clock, hours{24 * 5});
  first.handler->AddWin(0, "today");
  ASSERT_TRUE(first.AwaitUploads());
  {
    // Opens the same Cloud.sqlite without naming an administrator, so the account can be made
    // there by an ordinary sign-up. The scope makes this device current only inside the block.
    // After it the first device is current again and signs in with that account.
    LeaderboardDevice maker(first.harness.DataDir() / "Cloud.sqlite", clock, "maker");
    engine::DeviceScope scope(maker.harness.device());
    maker.SignUp(kBoss);
  }
  first.SignIn(kBoss);

  // The browsed periods live outside the screen, so they are reset before it opens.
  AdminLeaderboardState::Current() = {};
  AdminLeaderboardUI* admin = AdminLeaderboardUI::ShowUI();
  ASSERT_NE(admin, nullptr);
  ASSERT_TRUE(first.Await([&] { return first.harness.Find("Row 1") != nullptr; }));
  EXPECT_EQ(TextAt(*first.harness.Find("Section Daily"), "Heading"), "20261219");
  EXPECT_FALSE(Interactable(admin->gameObject(), "Panel/delete")) << "today";
  for (auto [width, height] : {std::pair{960, 540}, std::pair{1280, 720}}) Shoot("leaderboard_admin", width, height);

  // Five steps lead from 20261219 to 20261214. The screen is looked up anew before each press, so
  // the loop does not rely on one instance lasting through a step.
  for (int step = 0; step < 5; ++step) {
    AdminLeaderboardUI* shown = AdminLeaderboardUI::Instance();
    ASSERT_NE(shown, nullptr);
    shown->Press("left");
    first.harness.Advance(0.5);
  }
  admin = AdminLeaderboardUI::Instance();
  ASSERT_TRUE(first.Await([&] { return Interactable(admin->gameObject(), "Panel/delete"); })) << "five days back";
  EXPECT_EQ(AdminLeaderboardState::Current().periods[0], "20261214");
  admin->Press("delete");
  // The section leaves the deleted day for the one before it, which is how the test knows that the
  // server has answered.
  ASSERT_TRUE(first.Await([&] { return AdminLeaderboardState::Current().periods[0] == "20261213"; })) << "one step back";
  // Checked in the stored documents and not on the screen, so both the deletion and the untouched
  // current day are real.
  EXPECT_TRUE(first.StoredPlayers(LeaderboardType::Daily, "20261214").empty());
  EXPECT_EQ(first.StoredPlayers(LeaderboardType::Daily, "20261219").size(), 1u) << "today's is kept";
}

TEST_F(LeaderboardScreensTest, ARefusedDeleteKeepsThePeriodAndSaysSoInThePlayersLanguage) {
  first.SignInAnonymously();
  first.handler->AddWin(0, "old");
  ASSERT_TRUE(first.AwaitUploads());
  testing::MoveClock(clock, hours{24 * 5});
  first.handler->AddWin(0, "today");
  ASSERT_TRUE(first.AwaitUploads());
  // The language is set before the screen opens, so the notice is expected in French from the
  // start.
  ASSERT_TRUE(engine::DeviceWorld().Create("Services").AddComponent<LocalizationController>().SetLanguage("fr"));

  AdminLeaderboardState::Current() = {};
  ASSERT_NE(AdminLeaderboardUI::ShowUI(), nullptr);
  for (int step = 0; step < 5; ++step) {
    ASSERT_NE(AdminLeaderboardUI::Instance(), nullptr);
    AdminLeaderboardUI::Instance()->Press("left");
    first.harness.Advance(0.5);
  }
  AdminLeaderboardUI* admin = AdminLeaderboardUI::Instance();
  ASSERT_TRUE(first.Await([&] { return Interactable(admin->gameObject(), "Panel/delete"); })) << "five days back";
  admin->Press("delete");  // by a player who is not the administrator
  // The heading keeps the period and adds the notice to it. Waiting for the full text also waits
  // for the server's refusal.
  ASSERT_TRUE(first.Await([&] { return TextAt(*first.harness.Find("Section Daily"), "Heading") == "20261214 NON SUPPRIMÉ"; }))
      << TextAt(*first.harness.Find("Section Daily"), "Heading");
  EXPECT_EQ(AdminLeaderboardState::Current().periods[0], "20261214") << "nothing moves";
  EXPECT_EQ(first.StoredPlayers(LeaderboardType::Daily, "20261214").size(), 1u);
  EXPECT_TRUE(Interactable(admin->gameObject(), "Panel/delete")) << "to be tried again";
}

}  // namespace
}  // namespace quorrel
