/*
 * Builds the events screen and switches between its three views. Awake wires the buttons, Start
 * then clones one entry per challenge id into its view and shows "Common". The kViews table ties
 * it together: a tab's name is at once its button's name, the argument of ShowView and the start
 * of the view object's name.
 */
#include "progression/events/EventsUI.h"

#include <array>
#include <span>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "progression/ProgressionComponents.h"
#include "progression/events/EventCatalogue.h"
#include "progression/events/EventChallengeElementUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// "Live" stands for the button "Panel/Live" and the list "Panel/LiveView", so renaming either
// object breaks the link.
struct View {
  std::string_view tab;
  std::span<const std::int32_t> (*ids)();
};

constexpr std::array<View, 3> kViews = {{{"Common", NormalChallengeIds}, {"Special", SpecialChallengeIds}, {"Live", LiveChallengeIds}}};

}  // namespace

EventsUI* EventsUI::ShowUI() {
  // A screen that is closed or destroyed is not reused; a new one is created instead.
  if (EventsUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterProgressionComponents();
  return CreateScreen(kTemplatePath);
}

void EventsUI::Awake() {
  FadingUI<EventsUI>::Awake();
  gameObject().Rect().Stretch();
  for (const char* name : {"Panel/Close", "Panel/Common", "Panel/Special", "Panel/Live"}) {
    engine::GameObject* control = gameObject().Find(name);
    auto* button = control ? control->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    button->AddPressDownListener([] { SoundController::ButtonClick(); });
    button->AddClickListener([this, control] { OnButton(*control); });
  }
}

void EventsUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;  // no stack to fade it in
  for (const View& view : kViews) {
    engine::GameObject* entryTemplate = gameObject().Find("Panel/" + std::string(view.tab) + "View/Entry");
    if (!entryTemplate) continue;
    for (const std::int32_t id : view.ids()) {
      engine::GameObject& entry = GetClonedSibling(*entryTemplate);
      entries_.emplace_back(&entry);
      // The clone's copy constructor does not carry id_, so a new entry holds -1 until this call.
      if (auto* element = entry.GetComponent<EventChallengeElementUI>()) element->SetData(id);
    }
  }
  // Comes last, and also hides the other two views.
  ShowView("Common");
}

// A name that matches no tab hides all three views.
void EventsUI::ShowView(std::string_view name) {
  for (const View& view : kViews) {
    const bool shown = view.tab == name;
    if (engine::GameObject* object = gameObject().Find("Panel/" + std::string(view.tab) + "View")) object->SetActive(shown);
    if (engine::GameObject* tab = gameObject().Find("Panel/" + std::string(view.tab))) {
      if (auto* image = tab->GetComponent<engine::Image>()) image->sprite = shown ? "UI/Button_Green" : "UI/Button_Grey";
    }
  }
}

std::vector<EventChallengeElementUI*> EventsUI::Entries() const {
  std::vector<EventChallengeElementUI*> shown;
  for (const auto& entry : entries_) {
    // Destroyed entries are skipped, but an entry without the component adds a null pointer.
    if (engine::GameObject* object = entry.get()) shown.push_back(object->GetComponent<EventChallengeElementUI>());
  }
  return shown;
}

void EventsUI::OnButton(const engine::GameObject& control) {
  if (control.Name() == "Close") {
    Close();
  } else {
    // Every wired button but "Close" is named after its view.
    ShowView(control.Name());
  }
}

void EventsUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
