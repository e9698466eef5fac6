/*
 * Runs the purchase of a single store entry, from the price question to the result. ShowUI makes a
 * new dialog and SetData fills it with its own copy of the entry, so the price charged is the one
 * shown. Button presses arrive at OnButton, which goes by the control's name. Buy hands
 * UnlockForCurrency both the grant and its undo, then acts on the result: it closes and calls
 * back, offers more currency, or reports that nothing was saved.
 */
#include "collections/stores/CollectibleUnlockUI.h"

#include "collections/handlers/CollectibleUnlock.h"
#include "collections/stores/CollectionStoreUI.h"
#include "collections/stores/StoreCells.h"
#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/wallet/CurrencyNames.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

std::string CurrencyIcon(CurrencyType currency) {
  switch (currency) {
    case CurrencyType::Cash: return "UI/Cash";
    case CurrencyType::Coins: return "UI/Coin";
    case CurrencyType::Rupees: return "UI/Rupee";
    default: return "";
  }
}

}  // namespace

CollectibleUnlockUI* CollectibleUnlockUI::ShowUI(CollectionKind kind, const StoreEntry& entry, std::function<void()> onUnlocked) {
  // The template names its component, which has to be registered before CreateScreen builds from
  // it.
  RegisterStoreComponents();
  // An open dialog is closed rather than refilled, so its entry and callback cannot mix with the
  // new ones.
  if (CollectibleUnlockUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) open->Close();
  CollectibleUnlockUI* dialog = CreateScreen(kTemplatePath);
  if (dialog) dialog->SetData(kind, entry, std::move(onUnlocked));
  return dialog;
}

void CollectibleUnlockUI::Awake() {
  FadingUI<CollectibleUnlockUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void CollectibleUnlockUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void CollectibleUnlockUI::SetData(CollectionKind kind, const StoreEntry& entry, std::function<void()> onUnlocked) {
  kind_ = kind;
  entry_ = entry;
  onUnlocked_ = std::move(onUnlocked);
  engine::GameObject& root = gameObject();
  if (engine::GameObject* panel = root.Find("Panel")) ShowEntryLook(*panel, entry);
  // This one text settles the whole dialog. Empty means for sale: the message asks the price
  // question and Buy is shown. Otherwise the message gives the reason and Buy is hidden.
  const std::string notForSale = NotForSaleText(kind, entry);
  if (engine::GameObject* message = root.Find("Panel/Message")) {
    if (auto* text = message->GetComponent<engine::Text>()) text->text = notForSale.empty() ? PriceText(kind, entry) : notForSale;
  }
  if (engine::GameObject* buy = root.Find("Panel/Buy")) buy->SetActive(notForSale.empty());
  if (engine::GameObject* price = root.Find("Panel/Buy/Price")) {
    if (auto* text = price->GetComponent<engine::Text>()) text->text = StringFormatMethods::CommaFormatted(entry.cost);
  }
  if (engine::GameObject* icon = root.Find("Panel/Buy/PriceIcon")) {
    if (auto* image = icon->GetComponent<engine::Image>()) image->sprite = CurrencyIcon(entry.currency);
  }
  // The emoticon with id 3 plays "Emoticon_3" as the dialog opens.
  if (kind == CollectionKind::Emoticons) SoundController::PlaySound("Emoticon_" + std::to_string(entry.id));
}

void CollectibleUnlockUI::OnButton(engine::GameObject& control) {
  if (control.Name() == "Buy") Buy();
  else if (control.Name() == "Close") Close();
}

void CollectibleUnlockUI::Buy() {
  // The sale test is made again at the press, since the answer from when the dialog was filled may
  // no longer hold.
  if (buying_ || !NotForSaleText(kind_, entry_).empty()) return;
  buying_ = true;
  const CollectionKind kind = kind_;
  const StoreEntry entry = entry_;
  // The grant refers to the local copies above, so it may only run during this call and must not
  // be kept for later.
  const UnlockResult result = UnlockForCurrency(entry.currency, entry.cost, [&] { GrantEntry(kind, entry); }, UndoOfGrant(kind));
  if (result == UnlockResult::Unlocked) {
    // The callback is copied out first because closing may take the dialog and its members away.
    // It runs after Close, and buying_ stays set so that a late press cannot pay again.
    const auto onUnlocked = onUnlocked_;
    Close();
    if (onUnlocked) onUnlocked();
    return;
  }
  // Cleared before either popup, so the player can try again from the same dialog.
  buying_ = false;
  if (result == UnlockResult::NotEnough) {
    // The popup may outlast the dialog, so No goes through a reference that can turn up empty. Yes
    // opens the currency screen and leaves the dialog open for another try.
    engine::Ref<CollectibleUnlockUI> self = this;
    EconomyHooks::ShowTwoButtonPopup({.title = "NOT ENOUGH " + UpperCaseName(entry.currency),
                                      .message = NotEnoughText(kind, entry.currency),
                                      .onYes = [currency = entry.currency] { EconomyHooks::OpenCurrencyScreen(currency); },
                                      .onNo = [self] {
                                        if (CollectibleUnlockUI* dialog = self.get()) dialog->Close();
                                      }});
  } else if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) {
    popup->SetData("NOT SAVED", "The unlock could not be saved, so nothing was paid. Please try again.");
  }
}

void CollectibleUnlockUI::Close() {
  // Close can be reached again after the dialog has gone, for instance from the popup's No, so a
  // second call does nothing.
  if (IsClosed() || gameObject().IsDestroyed()) return;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
