#pragma once
// The registration screen: name, e-mail and password checked in that order, then the account is
// made; the social login and a way to the login screen. The platform sign-in stays hidden.
#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class RegistrationUI : public engine::Cloneable<RegistrationUI, FadingUI<RegistrationUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Account/RegistrationUI";
  static constexpr std::size_t kMinPasswordLength = 6;  // after trimming

  static RegistrationUI* ShowUI();

  RegistrationUI() = default;
  RegistrationUI(const RegistrationUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(engine::GameObject& control);
  void Register();
  void RegisterWithSocial();
  void Close();
};

}  // namespace quorrel
