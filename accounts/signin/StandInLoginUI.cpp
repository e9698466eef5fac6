/*
 * Shows the login screen and turns its buttons into a single answer for whoever prompted. ShowUI
 * creates the screen and gives it the callback, Awake finds the controls and binds the buttons,
 * and OnButton checks the input before Answer delivers it and closes the screen. The callback is
 * taken out of answer_ before it runs, which is what keeps it from being called twice.
 */
#include "accounts/signin/StandInLoginUI.h"

#include <mutex>

#include "engine/ui/Button.h"
#include "engine/ui/TemplateComponents.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Called ahead of CreateScreen so the component type is known by then; the flag limits
// registration to one time however often the screen is shown.
void RegisterStandInLogin() {
  static std::once_flag once;
  std::call_once(once, [] { engine::TemplateComponents::Register<StandInLoginUI>("StandInLoginUI"); });
}

// Null when either the object or its component is missing, so each use of the result is guarded.
template <class T>
T* FindIn(engine::GameObject& root, std::string_view name) {
  engine::GameObject* found = root.FindDeep(name);
  return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace

StandInLoginUI* StandInLoginUI::ShowUI(const std::string& title, StandInAnswer answer) {
  RegisterStandInLogin();
  StandInLoginUI* screen = CreateScreen(kTemplatePath);
  if (!screen) {
    // Without a screen the player can't answer, so the prompt ends as if they had backed out.
    if (answer) answer(std::nullopt);
    return nullptr;
  }
  if (screen->title_) screen->title_->text = title;
  screen->answer_ = std::move(answer);
  return screen;
}

StandInPrompt StandInLoginUI::Prompt() {
  return [](const std::string& title, StandInAnswer answer) { ShowUI(title, std::move(answer)); };
}

void StandInLoginUI::Awake() {
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  title_ = FindIn<engine::Text>(root, "Title");
  login_ = FindIn<engine::InputField>(root, "Login");
  password_ = FindIn<engine::InputField>(root, "Password");
  notice_ = FindIn<engine::Text>(root, "Notice");
  for (engine::InputField* field : {login_, password_}) {
    if (!field) continue;
    field->AddValueChangedListener([this](const std::string&) {
      if (notice_) notice_->text.clear();  // the hint has been acted on
    });
  }
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void StandInLoginUI::OnButton(const engine::GameObject& control) {
  if (control.Name() == "Close") {
    Answer(std::nullopt);
    return;
  }
  if (control.Name() != "SignIn" || !login_ || !password_) return;
  // An empty field keeps the screen open and answer_ in place, so the player can try again.
  if (login_->GetText().empty() || password_->GetText().empty()) {
    if (notice_) notice_->text = "Enter your login and password.";
    return;
  }
  Answer(StandInCredentials{login_->GetText(), password_->GetText()});
}

void StandInLoginUI::Answer(std::optional<StandInCredentials> credentials) {
  if (StandInAnswer answer = std::exchange(answer_, {})) {
    answer(std::move(credentials));
  }
  // The callback may already have destroyed this screen, so destruction is requested only if that
  // hasn't happened.
  if (!gameObject().IsDestroyed()) gameObject().GetWorld().Destroy(&gameObject());
}

void StandInLoginUI::OnDestroy() {
  // After Answer has run this finds answer_ empty and does nothing; a screen removed any other way
  // still reports none.
  if (StandInAnswer answer = std::exchange(answer_, {})) answer(std::nullopt);
  BaseUI<StandInLoginUI>::OnDestroy();
}

}  // namespace quorrel
