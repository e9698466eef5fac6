#pragma once
// One challenge in the events list: its title, description and prize, and the button that opens
// it ("ENTER", or its progress once joined) or, while it is locked, unlocks it for cash. Shown
// anew each time it becomes visible.
#include <cstdint>

#include "engine/core/Component.h"

namespace quorrel {

class EventChallengeElementUI : public engine::Cloneable<EventChallengeElementUI> {
 public:
  static constexpr const char* kNotEnoughCashTitle = "NOT ENOUGH CASH";
  static constexpr const char* kNotEnoughCashMessage =
      "You don't have enough cash to unlock this challenge. Would you like to purchase some cash?";

  void SetData(std::int32_t id);
  std::int32_t Id() const { return id_; }

  EventChallengeElementUI() = default;
  EventChallengeElementUI(const EventChallengeElementUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void OnButton(const engine::GameObject& control);
  void Unlock();

  std::int32_t id_ = -1;
};

}  // namespace quorrel
