/*
 * Slides the seats' panels in and out of view, fits the HUD to the screen's safe area and passes
 * taps on its controls to the pause screen, the local player or the chat. Awake records where each
 * panel was placed before moving it out of sight, and later slides aim at those recorded places.
 * Update keeps the pause button's state current, and the back key relies on that state because it
 * clicks the same button.
 */
#include "shell/match/HudUI.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/match/PauseUI.h"
#include "shell/screens/BackKey.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/sound/SoundController.h"
#include "table/match/GameController.h"
#include "table/players/Player.h"

namespace quorrel {

namespace {

// The offset follows the parent's up direction rather than plain y. With up at (0, 1), a panel
// shown at y = -300 waits at -2300.
engine::Vec3 Below(const engine::GameObject& panel, engine::Vec3 shown) {
  const engine::Vec2 up = panel.Rect().ParentUp() * HudUI::kPanelSlide;
  return {shown.x - up.x, shown.y - up.y, shown.z};
}

}  // namespace

// The order must stay fixed, since the index also selects the panel's entry in shownPositions_.
// Absent panels come out as null and are skipped by the callers.
std::array<engine::GameObject*, 4> HudUI::Panels() const {
  return {bottomPanel.get(), leftPanel.get(), topPanel.get(), rightPanel.get()};
}

void HudUI::Awake() {
  RegisterInstance(this);
  engine::GameObject& root = gameObject();
  if (!bottomBar) bottomBar = root.FindDeep("BottomBar");
  if (!chatButton) chatButton = root.FindDeep("Chat");
  if (!pauseButton) {
    if (engine::GameObject* pause = root.FindDeep("Pause")) pauseButton = pause->GetComponent<engine::Button>();
  }
  // The panels wait out of sight until the deal shows them.
  const auto panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (!panels[i]) continue;
    // The place is read before the panel moves. Read afterwards, the hidden place would count as
    // the shown one.
    shownPositions_[i] = panels[i]->Rect().LocalPosition();
    panels[i]->Rect().SetLocalPosition(Below(*panels[i], shownPositions_[i]));
  }
  // Has to match the places just set: a true left here would make the first call to show the
  // panels return at once.
  panelsVisibility = false;
  if (auto* chat = chatButton.get()) chat->SetActive(false);
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void HudUI::Start() {
  FitToSafeArea();
  // With nothing open over the table, the back key pauses, as the pause button does.
  BackKey::SetRootAction(*this, [this] {
    if (engine::Button* pause = pauseButton.get(); pause && pause->IsInteractable()) pause->Click();
  });
}

void HudUI::Update() {
  if (auto* pause = pauseButton.get()) pause->interactable = PauseUI::CanPause();
}

void HudUI::FitToSafeArea() {
  const engine::World& world = gameObject().GetWorld();
  const engine::World::Insets insets = world.SafeAreaInsets();
  const float bottom = std::max(insets.bottom, 0.0f);
  float top = std::max(insets.top, 0.0f);
  // An inset of 50 leaves 20, while one of exactly 30 is kept whole.
  if (top > kTopInsetAllowance) top -= kTopInsetAllowance;
  // Insets are in screen pixels; the HUD is laid out in canvas units.
  float scale = 1;
  for (const engine::GameObject* above = gameObject().Parent(); above; above = above->Parent()) {
    if (const auto* canvas = above->GetComponent<engine::Canvas>()) {
      scale = canvas->ScaleFactor();
      break;
    }
  }
  // Written as a negation so that NaN is caught along with zero and negatives, as the scale
  // divides below.
  if (!(scale > 0)) scale = 1;
  auto& rect = gameObject().Rect();
  rect.Stretch();
  // With a centred pivot, insets of 40 below and 20 above at scale 1 make the HUD 60 shorter and
  // move it up by 10, which puts its edges exactly 40 and 20 inside.
  rect.sizeDelta = {0, -(bottom + top) / scale};
  rect.anchoredPosition = {0, (bottom - top) / (2 * scale)};
  if (auto* bar = bottomBar.get()) bar->Rect().sizeDelta.y = bottom / scale;
}

void HudUI::ShowOrHidePlayerPanels(bool visible) {
  if (visible == panelsVisibility) return;
  panelsVisibility = visible;
  SoundController::PlaySoundWithSource(visible ? "SlideIn" : "SlideOut", "Popup");
  const auto panels = Panels();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    if (!panels[i]) continue;
    engine::TweenOptions options;
    // To a fixed place rather than by an offset, so a slide that reverses another mid-way ends
    // where it should.
    options.position = visible ? shownPositions_[i] : Below(*panels[i], shownPositions_[i]);
    options.time = kSlideSeconds;
    options.easetype = engine::EaseType::EaseOutSine;
    options.islocal = true;
    (void)engine::Tween::MoveTo(*panels[i], std::move(options));
  }
  if (auto* chat = chatButton.get()) chat->SetActive(visible);
}

engine::Routine HudUI::HideAll() {
  if (auto* controller = GameController::Instance()) controller->HideAll();
  ShowOrHidePlayerPanels(false);
  // The controls go at once, so they do not show through the screen fading in above.
  for (const char* control : {"Pause", "AutoPlay"}) {
    if (engine::GameObject* shown = gameObject().FindDeep(control)) shown->SetActive(false);
  }
  // Real time, so the HUD also goes away while game time stands still. At normal pace the wait
  // outlasts the 0.3 second slide.
  co_await engine::WaitForRealSeconds(kHideAllSeconds);
  gameObject().SetActive(false);
}

void HudUI::OnApplicationPause(bool paused) {
  if (paused && PauseUI::IsSinglePlayerMatch() && PauseUI::CanPause()) PauseUI::ShowUI();
}

void HudUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Pause") {
    PauseUI::ShowUI();
  } else if (name == "AutoPlay") {
    // The local seat is the first player. The list can be empty, and front() on an empty list is
    // undefined.
    if (auto* controller = GameController::Instance(); controller && !controller->players.empty()) {
      controller->players.front()->OnPlayButton();
    }
  } else if (name == "Chat") {
    // Until the in-match chat is installed, the button says so.
    if (const auto& openChat = MatchScreenHooks::Current().openChat) {
      openChat();
    } else {
      ShowComingSoonNotice();
    }
  }
}

}  // namespace quorrel
