// The collection stores and their unlock dialog, driven through their controls and drawn by the
// real offscreen renderer. Set QUORREL_SHOT_DIR to keep the pictures.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ThemesHandler.h"
#include "collections/stores/CollectibleUnlockUI.h"
#include "collections/stores/CollectionStoreUI.h"
#include "collections/testing/CollectionServices.h"
#include "economy/EconomyHooks.h"
#include "collections/themes/ThemeSetter.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/SdlHandles.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Text.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenComponents.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Each test gets its own harness, services and canvas, so purchases and balances do not carry over
// from one test to the next. The helpers tap real controls and read the result back from the
// scene, the handlers and the event log.
class CollectionStoresTest : public ::testing::Test {
 protected:
  // The services start before any store is opened, because StoreSections returns no sections for a
  // kind whose handler has no instance.
  CollectionStoresTest() {
    engine::InstallUiSystems(harness.device());
    RegisterScreenComponents();
    harness.device().GetWorld().SetScreenSize({kWidth, kHeight});
    testing::StartCollectionServices(harness);
    harness.CreateCanvas().GetWorld().Create("ScreenManager", harness.Find("CanvasUIRoot")).AddComponent<ScreenManager>();
    // The prompt is recorded instead of shown, so a test can read its texts and call its answers
    // itself.
    EconomyHooks::Current().showTwoButtonPopup = [this](const TwoButtonPrompt& prompt) { asked.push_back(prompt); };
  }

  CollectionStoreUI& Open(CollectionKind kind) {
    CollectionStoreUI* store = CollectionStoreUI::ShowUI(kind);
    EXPECT_NE(store, nullptr);
    harness.Advance(0.3);
    return *store;
  }
  // Avatar ids repeat between lists, so isEarnable and currency are needed to name one: id 0 with
  // Cash is the first avatar of the cash list, not the free one. ASSERT_NE needs a void function,
  // and when it fails it leaves this helper while the calling test goes on.
  void TapCell(CollectionStoreUI& store, std::int32_t id, bool isEarnable = false, CurrencyType currency = CurrencyType::None) {
    engine::GameObject* cell = store.CellOf(id, isEarnable, currency);
    ASSERT_NE(cell, nullptr) << "no cell for " << id;
    harness.Tap(engine::Harness::CentreOf(*cell));
    harness.Advance(0.3);
  }
  void CloseDialog() {
    engine::GameObject* close = harness.Find("CanvasUIRoot")->Find("CollectibleUnlockUI/Panel/Close");
    ASSERT_NE(close, nullptr);
    harness.Tap(engine::Harness::CentreOf(*close));
    harness.Advance(0.3);
  }
  std::string TextOf(std::string_view path) {
    engine::GameObject* object = harness.Find("CanvasUIRoot")->Find(path);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  // Looks for the name between a space and the line end, so "EmoticonSelected_4" is not satisfied
  // by a line ending in "EmoticonSelected_40". The log is read again on each call, and a file that
  // does not exist yet counts as no event.
  bool EventSent(std::string_view name) {
    std::ifstream file(harness.DataDir() / "events.log");
    std::stringstream lines;
    lines << file.rdbuf();
    return lines.str().find(" " + std::string(name) + "\n") != std::string::npos;
  }
  // Draws the frame; true when it holds more than a few colours (not blank).
  bool Draw(const std::string& name) {
    auto target = engine::OffscreenTarget::Create(kWidth, kHeight, harness.device().GetResources(), harness.device().GetLog());
    if (!target) return false;
    target.value()->Draw(harness.device().GetWorld());
    const char* keep = std::getenv("QUORREL_SHOT_DIR");
    const auto file = (keep ? std::filesystem::path(keep) : harness.DataDir()) / (name + ".png");
    if (!target.value()->SavePng(file).ok()) return false;
    engine::SurfaceHandle loaded(IMG_Load(file.c_str()));
    // Converting to 32-bit ARGB makes every pixel one Uint32, which the row reads below depend on
    // whatever format the PNG was loaded in.
    engine::SurfaceHandle frame(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    std::set<Uint32> colours;
    // One pixel in 16 both ways is enough to tell a drawn frame from a blank one: 80 columns by 45
    // rows, 3,600 samples.
    for (int y = 0; y < kHeight; y += 16) {
      // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
      // pixels.
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(frame->pixels) + y * frame->pitch);
      for (int x = 0; x < kWidth; x += 16) colours.insert(row[x]);
    }
    return colours.size() > 20;
  }

  // The harness stays declared before the scope: the scope is built from its device, and members
  // are destroyed in reverse order, so the scope ends while the device still exists.
  engine::Harness harness{{.name = "stores"}};
  engine::DeviceScope scope{harness.device()};
  std::vector<TwoButtonPrompt> asked;
};

// The stores are opened one after another with no closing in between, so the last title also shows
// that an open store changes its kind. The pictures are tested for not being blank, not compared
// with stored ones.
TEST_F(CollectionStoresTest, EveryStoreDrawsItsEntries) {
  struct Case {
    CollectionKind kind;
    const char* name;
  };
  for (const Case& c : {Case{CollectionKind::Emoticons, "store-emoticons"}, Case{CollectionKind::ChatMessages, "store-chat"},
                        Case{CollectionKind::DeckBacks, "store-deckbacks"}, Case{CollectionKind::Avatars, "store-avatars"},
                        Case{CollectionKind::AvatarFrames, "store-frames"}, Case{CollectionKind::Themes, "store-themes"}}) {
    Open(c.kind);
    EXPECT_TRUE(Draw(c.name)) << c.name;
  }
  EXPECT_EQ(TextOf("CollectionStoreUI/Panel/Title"), "THEMES") << "one store, asked again for another kind";
}

// The same cell is tapped twice: while the emoticon is locked the tap opens the unlock dialog, and
// once it is owned the tap selects it.
TEST_F(CollectionStoresTest, AnEmoticonIsUnlockedForItsPriceAndNotSelected) {
  CollectionStoreUI& store = Open(CollectionKind::Emoticons);
  const EmoticonInfo& cool = *EmoticonsHandler::Instance()->GetEmoticon(4);
  // The balance is exactly the price, which checks that having just enough is accepted and leaves
  // 0.
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Cash, cool.cost));
  TapCell(store, 4);
  ASSERT_NE(CollectibleUnlockUI::Instance(), nullptr);
  EXPECT_EQ(TextOf("CollectibleUnlockUI/Panel/Message"), "Unlock this emoticon with \n3,000 Cash?");
  EXPECT_TRUE(Draw("unlock-emoticon"));
  ASSERT_TRUE(harness.Tap("Buy"));
  harness.Advance(0.3);
  EXPECT_TRUE(EmoticonsHandler::Instance()->IsPurchased(cool));
  EXPECT_FALSE(EmoticonsHandler::Instance()->IsSelected(cool)) << "unlocking an emoticon does not select it";
  EXPECT_EQ(Global::Balance(CurrencyType::Cash), 0);
  EXPECT_TRUE(EventSent("EmoticonPurchased_4"));

  TapCell(store, 4);
  EXPECT_TRUE(EmoticonsHandler::Instance()->IsSelected(cool));
  EXPECT_TRUE(EventSent("EmoticonSelected_4"));
}

// Ten coins do not cover emoticon 7, so Buy must end in the question, with the emoticon still
// locked and the balance still 10.
TEST_F(CollectionStoresTest, TooLittleCurrencyAsksToGetSomeAndUnlocksNothing) {
  CollectionStoreUI& store = Open(CollectionKind::Emoticons);
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 10));
  TapCell(store, 7);
  ASSERT_TRUE(harness.Tap("Buy"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "NOT ENOUGH COINS");
  EXPECT_EQ(asked[0].message, "You don't have enough coins to unlock this emoticon. Would you like to purchase some coins?");
  EXPECT_FALSE(EmoticonsHandler::Instance()->IsPurchased(*EmoticonsHandler::Instance()->GetEmoticon(7)));
  EXPECT_EQ(Global::Balance(CurrencyType::Coins), 10);
  // The test answers by calling the recorded callback, since the replaced hook puts no popup on
  // the screen.
  asked[0].onNo();
  harness.Advance(0.3);
  EXPECT_EQ(CollectibleUnlockUI::Instance(), nullptr) << "No closes the dialog";
}

// Emoticons 10 and 11 get different sentences because NotForSaleText goes by their rarity, while
// the deck back gets its sentence from its earnable flag.
TEST_F(CollectionStoresTest, RewardOnlyEntriesSayWhereTheyComeFromAndOfferNoPurchase) {
  CollectionStoreUI& store = Open(CollectionKind::Emoticons);
  TapCell(store, 10);
  EXPECT_EQ(TextOf("CollectibleUnlockUI/Panel/Message"),
            "This emoticon is not available for purchase. This emoticon can only be unlocked by rewards. Use scratch cards to get rewards.");
  EXPECT_EQ(harness.Find("Buy"), nullptr);
  CloseDialog();
  TapCell(store, 11);
  EXPECT_EQ(TextOf("CollectibleUnlockUI/Panel/Message"),
            "This emoticon is not available for purchase. This emoticon can only be unlocked in Events. Play Special Events to get it.");
  CloseDialog();
  CollectionStoreUI& backs = Open(CollectionKind::DeckBacks);
  TapCell(backs, 6);
  EXPECT_EQ(TextOf("CollectibleUnlockUI/Panel/Message"),
            "This deck back is not available for purchase. This deck back can only be unlocked by rewards. Use scratch cards to get rewards.");
}

TEST_F(CollectionStoresTest, ASeventhEmoticonIsRefusedWithMaxSelected) {
  for (std::int32_t id : {4, 5}) EmoticonsHandler::Instance()->PurchaseEmoticon(id);
  // The selection is written straight into the handler to start from a full set of six.
  EmoticonsHandler::Instance()->choice.selected = {0, 1, 2, 3, 4, 5};
  CollectionStoreUI& store = Open(CollectionKind::Emoticons);
  EmoticonsHandler::Instance()->PurchaseEmoticon(6);
  // Emoticon 6 was bought after the store had built its cells, so they are rebuilt to show it as
  // owned. A tap on a locked entry would lead to the unlock dialog and never reach the limit.
  store.Refresh();
  harness.Advance(0.1);  // the new cells take their places
  TapCell(store, 6);
  ASSERT_NE(PopupUI::Instance(), nullptr);
  EXPECT_EQ(PopupUI::Instance()->titleText->text, "MAX SELECTED");
  EXPECT_EQ(PopupUI::Instance()->messageText->text,
            "You have already selected max allowed emoticons. Please unselect other one to select this one.");
  EXPECT_EQ(EmoticonsHandler::Instance()->choice.selected.size(), 6u);
}

TEST_F(CollectionStoresTest, BuyingADeckBackSelectsIt) {
  CollectionStoreUI& store = Open(CollectionKind::DeckBacks);
  ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 1000));
  TapCell(store, 3);
  ASSERT_TRUE(harness.Tap("Buy"));
  harness.Advance(0.3);
  EXPECT_EQ(DeckBackHandler::Instance()->choice.selected, 3);
  EXPECT_TRUE(EventSent("DeckBackSelected_3"));
  EXPECT_TRUE(EventSent("DeckBackPurchased_3"));
  // The price comes from the catalogue, so the test holds for any cost up to the 1,000 coins
  // given.
  EXPECT_EQ(Global::Balance(CurrencyType::Coins), 1000 - DeckBackHandler::Instance()->GetEmoticon(3)->cost);
}

TEST_F(CollectionStoresTest, ASocialAccountsPictureIsTheFirstCommonAvatar) {
  // The id must be set before the store opens, because the sections are built from the profile as
  // it is at that moment.
  ProfileHandler::Instance()->Profile().fbId = "10021";
  CollectionStoreUI& store = Open(CollectionKind::Avatars);
  const auto sections = StoreSections(CollectionKind::Avatars);
  ASSERT_EQ(sections.size(), 4u);
  EXPECT_EQ(sections[0].title, "Common");
  EXPECT_EQ(sections[0].entries.front().id, ProfileAvatar::kSocialPicture);
  // The social picture is marked as owned, so a single tap selects it without the dialog.
  TapCell(store, ProfileAvatar::kSocialPicture);
  EXPECT_EQ(ProfileHandler::Instance()->Profile().avatar.id, ProfileAvatar::kSocialPicture);

  ASSERT_TRUE(Global::SetBalance(CurrencyType::Cash, 5000));
  TapCell(store, 0, false, CurrencyType::Cash);
  ASSERT_TRUE(harness.Tap("Buy"));
  harness.Advance(0.3);
  EXPECT_EQ(ProfileHandler::Instance()->Profile().avatar, (ProfileAvatar{.id = 0, .currency = CurrencyType::Cash}))
      << "buying an avatar makes it the profile's";
}

TEST_F(CollectionStoresTest, ChoosingAThemeRestylesTheOpenStore) {
  // Buying the theme beforehand makes the tap below a selection, not a purchase.
  ThemesHandler::Instance()->PurchaseTheme(static_cast<std::int32_t>(ThemeType::Rose));
  CollectionStoreUI& store = Open(CollectionKind::Themes);
  engine::GameObject* titleObject = harness.Find("Title");
  const engine::Text* title = titleObject ? titleObject->GetComponent<engine::Text>() : nullptr;
  ASSERT_NE(title, nullptr);
  // The colour is copied while the pointer is kept, so the later comparison shows that the same
  // Text object was recoloured.
  const engine::Color before = title->color;
  TapCell(store, static_cast<std::int32_t>(ThemeType::Rose));
  EXPECT_EQ(ThemeSetter::Theme(), ThemeType::Rose);
  EXPECT_NE(title->color, before) << "the open screen took the new theme";
  EXPECT_TRUE(EventSent("SelectedTheme_Rose"));
}

}  // namespace
}  // namespace quorrel
