/*
 * Fills the bar's profile area and currency counters and handles its buttons. Awake finds the
 * elements by name, Start shows the current amounts and profile, and from then on Update polls the
 * wallet each frame while the profile arrives through a listener. Elements the template lacks stay
 * null and are skipped. The listener is taken off again in OnDestroy.
 */
#include "shell/menu/TitleBarUI.h"

#include "accounts/profile/ProfileHandler.h"
#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "engine/ui/Button.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "shell/menu/DeviceSettings.h"
#include "shell/menu/MenuComponents.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

CountAnimation* CounterOf(engine::GameObject* button) {
  engine::GameObject* amount = button ? button->FindDeep("Amount") : nullptr;
  return amount ? amount->GetComponent<CountAnimation>() : nullptr;
}

// Without a wallet hook the counters get a default WalletAmounts. The hook is looked up on each
// call, so one installed later is picked up by the next Update.
WalletAmounts CurrentWallet() {
  const auto& wallet = MenuHooks::Current().walletAmounts;
  return wallet ? wallet() : WalletAmounts{};
}

// Does nothing while the amount is unchanged, which makes it cheap to call each frame. The field
// starts at -1, so even a wallet of 0 is drawn the first time. With 1250 shown and 1260 in the
// wallet, an animated call stores 1260 and lets the counter run up to it; the next frame finds
// them equal and leaves the count alone.
void ShowAmount(CountAnimation* counter, std::int32_t& shown, std::int32_t amount, bool animate) {
  if (shown == amount) return;
  shown = amount;
  if (!counter) return;
  if (animate) {
    counter->SetFinal(amount);
  } else {
    counter->SetStart(amount, counter->prefix, counter->postfix);
  }
}

}  // namespace

TitleBarUI* TitleBarUI::ShowUI() {
  // An open bar may be hidden, so it is switched on again. One already marked destroyed can still
  // be the instance and must not be reused.
  if (TitleBarUI* open = Instance(); open && !open->gameObject().IsDestroyed()) {
    open->gameObject().SetActive(true);
    return open;
  }
  RegisterMenuComponents();
  return CreateScreen(kTemplatePath);
}

void TitleBarUI::Awake() {
  engine::GameObject& root = gameObject();
  topBar = root.FindDeep("TopBar");
  profile = root.FindDeep("Profile");
  editProfileIcon = root.FindDeep("EditProfileIcon");
  coinAnimator = CounterOf(root.FindDeep("Coins"));
  cashAnimator = CounterOf(root.FindDeep("Cash"));
  rupeeAnimator = CounterOf(root.FindDeep("Rupees"));
  for (CountAnimation* counter : {coinAnimator, cashAnimator, rupeeAnimator}) {
    if (counter) counter->SetNumberFormatter(StringFormatMethods::CommaFormatted);
  }
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void TitleBarUI::Start() {
  MoveBelowSafeAreaTop();
  if (editProfileIcon) {
    editProfileIcon->SetActive(engine::CurrentDevice().Settings().GetInt(kProfileIconPressedKey, 0) == 0);
  }
  // Start sets the amounts without animation, so the bar opens on the real values instead of
  // counting up to them.
  FollowWallet(false);
  FollowProfile();
}

void TitleBarUI::Update() { FollowWallet(true); }

void TitleBarUI::OnDestroy() {
  // The handler may be gone by now, and a profileListener_ of 0 means nothing was subscribed.
  if (ProfileHandler* handler = ProfileHandler::Instance(); handler && profileListener_) handler->RemoveListener(profileListener_);
  BaseUI<TitleBarUI>::OnDestroy();
}

// A nonzero profileListener_ stops a second subscription, whose predecessor's id would be lost and
// could not be removed.
void TitleBarUI::FollowProfile() {
  ProfileHandler* handler = ProfileHandler::Instance();
  if (!handler || !profile || profileListener_) return;
  // Holds a Ref to the profile area instead of the bar itself and tests it on each call, so an
  // update that comes after the area is gone does nothing.
  const auto show = [area = engine::Ref<engine::GameObject>(profile)](const ProfileInfo& info) {
    const auto& showProfile = MenuHooks::Current().showProfile;
    if (engine::GameObject* shown = area.get(); shown && showProfile) showProfile(*shown, info);
  };
  show(handler->Profile());
  profileListener_ = handler->AddProfileListener(show);
}

void TitleBarUI::FollowWallet(bool animate) {
  const WalletAmounts wallet = CurrentWallet();
  ShowAmount(coinAnimator, coins, wallet.coins, animate);
  ShowAmount(cashAnimator, cash, wallet.cash, animate);
  ShowAmount(rupeeAnimator, rupees, wallet.rupees, animate);
}

// The inset is in screen pixels but anchoredPosition is in canvas units, so it is divided by the
// scale of the nearest canvas above: 80 pixels at scale 2 move the bar down 40 units. The shift is
// relative to the present position, so a second call would add to it.
void TitleBarUI::MoveBelowSafeAreaTop() {
  if (!topBar) return;
  const float inset = gameObject().GetWorld().SafeAreaInsets().top;  // screen pixels
  if (inset <= 0) return;
  float scale = 1;
  for (const engine::GameObject* above = topBar->Parent(); above; above = above->Parent()) {
    if (const auto* canvas = above->GetComponent<engine::Canvas>()) {
      scale = canvas->ScaleFactor();
      break;
    }
  }
  if (scale > 0) topBar->Rect().anchoredPosition.y -= inset / scale;
}

void TitleBarUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Profile") {
    StoreDeviceSetting(kProfileIconPressedKey, 1);
    if (editProfileIcon) editProfileIcon->SetActive(false);
    ScreenOpeners::Current().Open(ScreenOpeners::kProfile);
    AnalyticsController::LogEvent("ProfilePressed");
  } else if (name == "Cash" || name == "Coins" || name == "Rupees") {
    // The button's own name is the currency argument, so renaming one in the template also changes
    // what the currency screen receives.
    ScreenOpeners::Current().Open(ScreenOpeners::kCurrency, {.argument = name, .onConfirm = {}});
  }
}

}  // namespace quorrel
