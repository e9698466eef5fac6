/*
 * Takes one scratch card from opening to payment. ShowUI gives the screen, and SetCardInfo must
 * follow before the fade-in ends, because the draw reads the grade of the item stored there. From
 * then on the covering layer drives the flow: its percentage reports reach RewardRevealPercentage,
 * which first calls BeginScratching and later CollectReward, while Close can also lead to
 * CollectReward. The prize, rewardRevealed and the collected flag are the state these steps share,
 * and they keep the draw, the charge and the payment from happening twice.
 */
#include "economy/scratch/ScratchCardUnlockUI.h"

#include <algorithm>

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/stores/CollectionStoreUI.h"
#include "collections/stores/StoreCells.h"
#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/PlayerSave.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/scratch/ScratchCardEffect.h"
#include "economy/scratch/ScratchCardTexts.h"
#include "economy/scratch/ScratchPrizeDraw.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// SetReward picks from these by index, so the order matters: 0 for a collectible's look, 1 for an
// inventory item, 2 for a currency amount.
constexpr const char* kDisplays[] = {"Card/Reward/Collectible", "Card/Reward/InventoryItem", "Card/Reward/CurrencyObject"};

// Event names carry no spaces, so an item named "Gold Key" would be logged as
// "ItemRewarded_GoldKey".
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// The usage events of a collected prize.
void LogPrizeEvents(const Prize& prize) {
  // The kinds differ in what counts as worth logging: an item has only to be known, messages, deck
  // backs and avatars must be marked earnable, an emoticon must be Legendary, and currency is not
  // logged. A missing handler or entry skips the event without touching the prize.
  switch (prize.kind) {
    case PrizeKind::Item:
      if (const InventoryHandler* inventory = InventoryHandler::Instance()) {
        if (const ItemInfo* item = inventory->GetItem(prize.item)) AnalyticsController::LogEvent("ItemRewarded_" + WithoutBlanks(item->name));
      }
      break;
    case PrizeKind::ChatMessage:
      if (const ChatMessageHandler* messages = ChatMessageHandler::Instance()) {
        const ChatMessageInfo* message = messages->GetMessage(prize.id);
        if (message && message->isEarneable) AnalyticsController::LogEvent("MessageRewarded_" + std::to_string(prize.id));
      }
      break;
    case PrizeKind::DeckBack:
      if (const DeckBackHandler* backs = DeckBackHandler::Instance()) {
        const DeckBackInfo* back = backs->GetEmoticon(prize.id);
        if (back && back->isEarneable) AnalyticsController::LogEvent("DeckBackRewarded_" + std::to_string(prize.id));
      }
      break;
    case PrizeKind::Emoticon:
      if (const EmoticonsHandler* emoticons = EmoticonsHandler::Instance()) {
        const EmoticonInfo* emoticon = emoticons->GetEmoticon(prize.id);
        if (emoticon && emoticon->rarity == RarityType::Legendary) {
          AnalyticsController::LogEvent("EmoticonRewarded_" + std::to_string(prize.id));
        }
      }
      break;
    case PrizeKind::Avatar:
      if (prize.isEarnable) AnalyticsController::LogEvent("AvatarRewarded_Legendary_" + std::to_string(prize.id));
      break;
    case PrizeKind::Currency: break;
  }
}

}  // namespace

void ScratchCardUnlockUI::RegisterComponents() {
  RegisterStoreComponents();
  engine::TemplateComponents::Register<ScratchCardUnlockUI>("ScratchCardUnlockUI");
  engine::TemplateComponents::Register<ScratchCardEffect>("ScratchCardEffect");
}

// Components are registered before the template is built. An instance that is closed or destroyed
// can still be the current one for a while, so only a live, open screen is reused.
ScratchCardUnlockUI* ScratchCardUnlockUI::ShowUI() {
  RegisterComponents();
  if (ScratchCardUnlockUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  return CreateScreen(kTemplatePath);
}

// If the template has no mask, scratch stays null, which is why later uses test it. OK is disabled
// here and comes alive in CollectReward.
void ScratchCardUnlockUI::Awake() {
  FadingUI<ScratchCardUnlockUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  if (engine::GameObject* mask = root.Find("Card/Mask")) scratch = mask->GetComponent<ScratchCardEffect>();
  SetInteractable(root, "OK", false);
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void ScratchCardUnlockUI::Start() {
  // Without a manager the alpha is set to 1 directly; otherwise DrawAfterFadeIn could wait forever
  // and no prize would be drawn.
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
  StartRoutine(DrawAfterFadeIn());
}

void ScratchCardUnlockUI::SetCardInfo(const ItemInfo& item) {
  item_ = item;
  if (scratch) {
    // The callback holds a Ref instead of a bare this, so a report arriving after the screen is
    // destroyed finds null and does nothing.
    engine::Ref<ScratchCardUnlockUI> self = this;
    scratch->OnRewardRevealPercentage = [self](float percent) {
      if (ScratchCardUnlockUI* screen = self.get()) screen->RewardRevealPercentage(percent);
    };
  }
  // The grade's enumerator value doubles as the face number, so reordering ScratchGrade would swap
  // the pictures. An itemValue of 1 shows Face1 and hides Face0 and Face2.
  const auto face = static_cast<int>(GradeOf(item.itemValue));
  for (int i = 0; i < 3; ++i) {
    if (engine::GameObject* image = gameObject().Find("Card/Face" + std::to_string(i))) image->SetActive(i == face);
  }
  SetText(gameObject(), "Title", ItemHeader(item));
}

engine::Routine ScratchCardUnlockUI::DrawAfterFadeIn() {
  // A screen without a canvas group counts as faded in, so its draw is not held up.
  co_await engine::WaitUntil([this] { return !canvasGroup || canvasGroup->alpha >= 1; });
  SetReward();
}

void ScratchCardUnlockUI::SetReward() {
  // A second call must not replace a prize the player may already be uncovering.
  if (prize_) return;
  prize_ = DrawScratchPrize(GradeOf(item_.itemValue), engine::Device::Current().Random());
  engine::GameObject& root = gameObject();
  if (engine::GameObject* container = root.Find("Card/Reward")) container->SetActive(true);
  const auto look = PrizeLook(*prize_);
  // A prize with a look of its own takes display 0 whatever its kind; only without one does the
  // kind decide. The value -1 matches no index, so all three displays are hidden.
  const int shown = look ? 0 : prize_->kind == PrizeKind::Item ? 1 : prize_->kind == PrizeKind::Currency ? 2 : -1;
  for (int i = 0; i < 3; ++i) {
    if (engine::GameObject* display = root.Find(kDisplays[i])) display->SetActive(i == shown);
  }
  if (look) {
    if (engine::GameObject* display = root.Find(kDisplays[0])) ShowEntryLook(*display, *look);
  } else if (prize_->kind == PrizeKind::Item) {
    const InventoryHandler* inventory = InventoryHandler::Instance();
    const ItemInfo* info = inventory ? inventory->GetItem(prize_->item) : nullptr;
    SetSprite(root, "Card/Reward/InventoryItem/Picture", info ? info->sprite : "");
  } else if (prize_->kind == PrizeKind::Currency) {
    SetSprite(root, "Card/Reward/CurrencyObject/currencyIcon", CurrencyIcon(prize_->currency));
    SetText(root, "Card/Reward/CurrencyObject/currencyAmount", StringFormatMethods::CommaFormatted(prize_->amount));
  }
  SetText(root, "Card/Reward/PrizeName", PrizeName(*prize_));
  engine::GameObject* display = shown >= 0 ? root.Find(kDisplays[shown]) : nullptr;
  // The effect is given the display that is actually shown, so this has to come after the choice
  // above.
  if (scratch && display) scratch->SetRewardTransform(*display);
}

// Swaps the card and its price for an owed prize, or removes the screen and returns false. The
// card is taken first, so a card that has already gone costs no currency. The prize must already
// be drawn, which RewardRevealPercentage checks.
bool ScratchCardUnlockUI::BeginScratching() {
  InventoryHandler* inventory = InventoryHandler::Instance();
  if (!inventory || !inventory->ConsumeItem(item_.id)) {
    engine::DeviceLog().Warning("The scratch card is no longer in the inventory");
    RemoveScreen(*this);
    return false;
  }
  // A free card skips the debit altogether, since even a debit of 0 plays the coin sound.
  if (item_.unlockCost != 0 && !Global::DebitCurrency(item_.unlockCurrency, item_.unlockCost)) {
    inventory->PurchaseItem(item_.id, 1);  // the card goes back: nothing was paid for it
    // rewardRevealed is still false here, so another report from the layer would start over and
    // take the returned card again.
    if (scratch) scratch->SetEnabled(false);
    RemoveScreen(*this);
    ScratchCardTexts::ShowNotEnough(item_.unlockCurrency, {});
    return false;
  }
  rewardRevealed = true;
  // The ticket is what CollectReward later pays with. Owing comes before the save so that no saved
  // state has the card gone and the prize unrecorded.
  ticket_ = PendingRewards::Owe(*prize_, "Here's the prize of your scratch card.");
  SavePlayerState();  // the card, its price and the owed prize together
  return true;
}

// One report can both begin and finish the scratching: a first report of 95 charges the card and
// then collects. Exactly 90 is not enough, and reports before the draw are ignored.
void ScratchCardUnlockUI::RewardRevealPercentage(float percent) {
  if (collected_ || !prize_) return;
  if (!rewardRevealed && !BeginScratching()) return;
  if (percent > kRevealPercent) CollectReward();
}

void ScratchCardUnlockUI::CollectReward() {
  if (collected_ || !rewardRevealed) return;
  collected_ = true;
  if (scratch) {
    // Removing the layer uncovers whatever is left of the prize. The pointer is cleared because
    // the object it refers to is going away.
    scratch->gameObject().GetWorld().Destroy(&scratch->gameObject());
    scratch = nullptr;
  }
  SetInteractable(gameObject(), "OK", true);
  SetSprite(gameObject(), "OK", "UI/Button_Green");
  SoundController::PlaySound("ItemDrop");
  // Events are logged only when Pay reports success.
  if (PendingRewards::Pay(ticket_)) LogPrizeEvents(*prize_);
}

void ScratchCardUnlockUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Close") {
    // Close has three cases: before scratching and after collecting it leaves, and in between it
    // collects and keeps the screen up so the prize can be seen. A second Close, or OK, then
    // leaves.
    if (!rewardRevealed || collected_) RemoveScreen(*this);
    else CollectReward();
  } else if (name == "OK" && collected_) {
    RemoveScreen(*this);
  }
}

}  // namespace quorrel
