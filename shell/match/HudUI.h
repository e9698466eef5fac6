#pragma once
// The match HUD: the seats' panels (which slide in at a deal and out when the table empties), the
// pause button, the auto-play control of the local seat, the chat button and the strip below the
// bottom panel. One per table.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Singleton.h"
#include "engine/ui/Button.h"

namespace quorrel {

class HudUI : public engine::Cloneable<HudUI>, public engine::DeviceSingleton<HudUI> {
 public:
  static constexpr float kPanelSlide = 2000;
  static constexpr double kSlideSeconds = 0.3;
  static constexpr double kHideAllSeconds = 0.5;
  // A top inset above this is partly left to the HUD: it is reduced by this much.
  static constexpr float kTopInsetAllowance = 30;

  // The seats' panels; the left and right ones may be absent.
  engine::Ref<engine::GameObject> bottomPanel, leftPanel, topPanel, rightPanel;
  // Children of the HUD, found by name: "BottomBar", "Chat", "Pause".
  engine::Ref<engine::GameObject> bottomBar;
  engine::Ref<engine::GameObject> chatButton;
  engine::Ref<engine::Button> pauseButton;
  bool panelsVisibility = false;

  // Slides the panels up into view or down out of it; nothing when unchanged.
  void ShowOrHidePlayerPanels(bool visible);
  // Empties the table, hides the panels and then the HUD itself.
  engine::Routine HideAll();

  HudUI() = default;
  HudUI(const HudUI& other) : engine::Cloneable<HudUI>(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void AddWakeUp(engine::WakeUp&) const override {}  // the pause button's state matters to taps only
  void OnDestroy() override { ClearInstance(this); }
  // A single-player match waits behind the pause screen while the app is in the background.
  void OnApplicationPause(bool paused) override;

 private:
  void OnButton(const engine::GameObject& control);
  void FitToSafeArea();
  std::array<engine::GameObject*, 4> Panels() const;

  std::array<engine::Vec3, 4> shownPositions_{};  // each panel's place while shown
};

}  // namespace quorrel
