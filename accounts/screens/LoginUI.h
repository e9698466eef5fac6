#pragma once
// The login screen: e-mail and password, the social login and the password reset mail. The
// platform sign-in stays hidden.
#include "engine/core/GameObject.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class LoginUI : public engine::Cloneable<LoginUI, FadingUI<LoginUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Account/LoginUI";

  static LoginUI* ShowUI();

  LoginUI() = default;
  LoginUI(const LoginUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnButton(engine::GameObject& control);
  void Login();
  void LoginWithSocial();
  void ForgotPassword();
  void Close();
};

}  // namespace quorrel
