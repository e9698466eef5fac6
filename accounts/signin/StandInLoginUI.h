#pragma once
// The small in-game screen where the sign-in stand-ins ask for their own login, as the real social
// network and platform show their login pages: a title, the login name and password fields,
// "SignIn" and "Close". It answers its prompt once: the typed credentials, or none on Close (or
// when the screen goes away unanswered).
#include "accounts/signin/StandInCredentials.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "shell/screens/BaseUI.h"

namespace quorrel {

class StandInLoginUI : public engine::Cloneable<StandInLoginUI, BaseUI<StandInLoginUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/StandInLoginUI";

  static StandInLoginUI* ShowUI(const std::string& title, StandInAnswer answer);
  // The prompt the account service uses by default.
  static StandInPrompt Prompt();

  StandInLoginUI() = default;
  StandInLoginUI(const StandInLoginUI& other) : engine::Cloneable<StandInLoginUI, BaseUI<StandInLoginUI>>(other) {}

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnButton(const engine::GameObject& control);
  void Answer(std::optional<StandInCredentials> credentials);

  engine::Text* title_ = nullptr;
  engine::InputField* login_ = nullptr;
  engine::InputField* password_ = nullptr;
  engine::Text* notice_ = nullptr;
  StandInAnswer answer_;
};

}  // namespace quorrel
