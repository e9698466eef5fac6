#pragma once
// The lucky wheel: it idles turning clockwise until a spin starts, from the day's free spin
// ("Spin") or for 200 coins ("PaidSpin"). A spin draws its segment at once and records the prize as
// owed in the same save that takes the free spin or the coins; the wheel then turns for 6 s onto
// the segment with the pointer swinging, and half a second later the reward popup presents the
// prize. Close does nothing while a spin is under way, so a spin is never lost to it.
#include <cstdint>

#include "shell/screens/FadingUI.h"

namespace quorrel {

class SpinWheelUI : public engine::Cloneable<SpinWheelUI, FadingUI<SpinWheelUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/SpinWheelUI";

  static SpinWheelUI* ShowUI();

  engine::GameObject* wheel = nullptr;
  engine::GameObject* pin = nullptr;
  std::int32_t itemNumber = -1;  // the drawn segment
  bool spinned = false;           // a spin is under way

  SpinWheelUI() = default;
  SpinWheelUI(const SpinWheelUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void ShowButtons();
  void OnButton(engine::GameObject& control);
  void StartSpin(bool free);
  engine::Routine Spin();

  bool spunOnce_ = false;  // the wheel idles only until its first spin
  float idleStart_ = 0;
  double openedAt_ = 0;
  float pinStart_ = 0;
  std::int64_t ticket_ = 0;
};

}  // namespace quorrel
