#pragma once
// The events list: the challenges in three views, "Common", "Special" and "Live", one entry each.
// "Common" shows first.
#include <vector>

#include "engine/core/Ref.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class EventChallengeElementUI;

class EventsUI : public engine::Cloneable<EventsUI, FadingUI<EventsUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/EventsUI";

  static EventsUI* ShowUI();
  // "Common", "Special" or "Live".
  void ShowView(std::string_view name);
  std::vector<EventChallengeElementUI*> Entries() const;
  void Close();

  EventsUI() = default;
  EventsUI(const EventsUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(const engine::GameObject& control);

  std::vector<engine::Ref<engine::GameObject>> entries_;
};

}  // namespace quorrel
