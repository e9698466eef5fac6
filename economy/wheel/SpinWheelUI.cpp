/*
 * Runs the wheel screen from opening to prize. A button press goes through OnButton to StartSpin,
 * which takes the payment, draws the segment and saves the owed prize before anything moves; the
 * Spin routine then only animates towards that result and presents it. Two flags steer the screen:
 * spinned blocks a second spin and closing while one is under way, and spunOnce_ ends the idle
 * turning for good. Timing follows the device's real-time clock, so frame rate does not change how
 * long a spin lasts.
 */
#include "economy/wheel/SpinWheelUI.h"

#include <cmath>

#include "common/AnalyticsController.h"
#include "economy/EconomyHooks.h"
#include "economy/PlayerSave.h"
#include "economy/bonuses/DailyRewards.h"
#include "economy/rewards/PendingRewards.h"
#include "economy/rewards/RewardPopups.h"
#include "economy/rewards/ScreenParts.h"
#include "economy/wallet/Global.h"
#include "economy/wheel/WheelSpin.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

double RealNow() { return engine::Device::Current().GetClock().RealTime(); }

}  // namespace

SpinWheelUI* SpinWheelUI::ShowUI() {
  engine::TemplateComponents::Register<SpinWheelUI>("SpinWheelUI");
  // An open wheel is reused, so asking twice does not stack two screens; one that is closed or
  // destroyed is replaced by a new one.
  if (SpinWheelUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  return CreateScreen(kTemplatePath);
}

void SpinWheelUI::Awake() {
  FadingUI<SpinWheelUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  wheel = root.Find("Panel/Wheel");
  pin = root.Find("Panel/Pin");
  // The pointer's resting angle is kept because the swing is added to it and the end of a spin
  // restores it.
  if (pin) pinStart_ = pin->Rect().localRotation;
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void SpinWheelUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
  idleStart_ = engine::Device::Current().Random().Range(0.0f, 360.0f);
  openedAt_ = RealNow();
  ShowButtons();
}

void SpinWheelUI::Update() {
  // Tests spunOnce_ and not spinned, so that after a spin the wheel stays on the prize it won
  // instead of drifting off again. The angle comes from the time since opening, not from adding up
  // frames: from 10 degrees, one second gives 10 - 90 = -80, shown as 280.
  if (spunOnce_ || !wheel) return;
  // A steady clockwise turn while waiting for a spin.
  wheel->Rect().localRotation =
      WheelSpin::Normalised(idleStart_ + WheelSpin::kIdleDegreesPerSecond * static_cast<float>(RealNow() - openedAt_));
}

void SpinWheelUI::ShowButtons() {
  engine::GameObject& root = gameObject();
  const bool free = DailyRewards::IsFreeSpinAvailable();
  if (engine::GameObject* button = root.Find("Panel/Spin")) button->SetActive(free);
  if (engine::GameObject* button = root.Find("Panel/PaidSpin")) button->SetActive(!free);
  // Both buttons get the same state, since using the free spin swaps which of them is visible in
  // the middle of a spin.
  SetInteractable(root, "Panel/Spin", !spinned);
  SetInteractable(root, "Panel/PaidSpin", !spinned);
  SetSprite(root, "Panel/Spin", spinned ? "UI/Button_Grey" : "UI/Button_Green");
  SetSprite(root, "Panel/PaidSpin", spinned ? "UI/Button_Grey" : "UI/Button_Blue");
  // No way out while the wheel turns: the spin is paid for and its prize is on its way.
  if (engine::GameObject* close = root.Find("Panel/Close")) close->SetActive(!spinned);
}

void SpinWheelUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Close" && !spinned) RemoveScreen(*this);
  else if (name == "Spin") StartSpin(true);
  else if (name == "PaidSpin") StartSpin(false);
}

// The order matters: payment, draw, owed prize, save, and only then the animation. If the app
// stops during the turn, the saved state already holds both the cost and the prize.
void SpinWheelUI::StartSpin(bool free) {
  if (spinned) return;
  if (free && !DailyRewards::IsFreeSpinAvailable()) {
    ShowButtons();  // used meanwhile on another wheel
    return;
  }
  // A free spin never reaches the debit, and a failed debit changes nothing, so returning after
  // the prompt needs no refund.
  if (!free && !Global::DebitCurrency(CurrencyType::Coins, WheelSpin::kPaidSpinCoins)) {
    EconomyHooks::ShowTwoButtonPopup(
        {.title = "NOT ENOUGH COINS",
         .message = "You don't have enough coins to spin the wheel. Would you like to purchase some coins?",
         .onYes = [] { EconomyHooks::OpenCurrencyScreen(CurrencyType::Coins); }});
    return;
  }
  engine::RandomSource& random = engine::Device::Current().Random();
  itemNumber = WheelSpin::SegmentFor(random.Value());
  const WheelSegment& segment = WheelSpin::Segments()[static_cast<std::size_t>(itemNumber)];
  // Recorded before either save below, so no save can hold the payment without the prize.
  ticket_ = PendingRewards::Owe(segment.prize, segment.text);
  if (free) DailyRewards::UseFreeSpin();  // saves the used spin with the owed prize
  else SavePlayerState();                 // the coins with the owed prize
  spinned = true;
  spunOnce_ = true;
  ShowButtons();
  EconomyHooks::LuckyWheelSpinned();
  StartRoutine(Spin());
}

engine::Routine SpinWheelUI::Spin() {
  engine::RandomSource& random = engine::Device::Current().Random();
  // Turn reads its start in [0, 360), so the same normalised value must be the base the turn is
  // added to.
  const float start = wheel ? WheelSpin::Normalised(wheel->Rect().localRotation) : 0;
  const float target = WheelSpin::TargetAngle(itemNumber, random.Range(0.1f, 0.9f));
  const float turn = WheelSpin::Turn(start, target);
  const float swing = random.Range(20.0f, 30.0f);
  const double began = RealNow();
  for (;;) {
    const double elapsed = RealNow() - began;
    if (elapsed >= WheelSpin::kSpinSeconds) break;
    const auto t = static_cast<float>(elapsed);
    const float eased = WheelSpin::Curve(t / static_cast<float>(WheelSpin::kSpinSeconds));
    if (wheel) wheel->Rect().localRotation = start + turn * eased;
    // std::sin takes radians, so an argument going from 0 to 180 gives about 28 full swings over
    // the spin; the factor 1 - eased shrinks them to nothing as the wheel slows.
    if (pin) pin->Rect().localRotation = pinStart_ + std::sin(t * 180.0f / static_cast<float>(WheelSpin::kSpinSeconds)) * swing * (1 - eased);
    co_await engine::NextFrame();
  }
  // The last frame of the loop falls a little short of the full time, so the exact end angle is
  // set here.
  if (wheel) wheel->Rect().localRotation = start + turn;
  if (pin) pin->Rect().localRotation = pinStart_;
  co_await engine::WaitForRealSeconds(WheelSpin::kPrizeDelaySeconds);
  RewardPopups::Present(ticket_);
  AnalyticsController::LogEvent("SpinWheelRewarded_" + std::to_string(itemNumber));
  // Cleared only once the prize has been presented; until then no other spin can overwrite ticket_
  // or itemNumber.
  spinned = false;
  ShowButtons();
}

}  // namespace quorrel
