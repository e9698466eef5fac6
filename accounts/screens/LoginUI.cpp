/*
 * Reuses or creates the login screen and turns taps on its controls into requests to
 * ServerHandler. Awake binds the buttons to one dispatcher, which picks the action from the
 * control's name. The e-mail actions check the typed input before they send anything, and the
 * answers come back through callbacks that show a notice. Those callbacks capture nothing from the
 * screen, so they may run after it has closed. A successful sign-in hands GoToMainMenu to the
 * notice, while a sent reset mail leaves the player on this screen.
 */
#include "accounts/screens/LoginUI.h"

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/AccountPopups.h"
#include "accounts/screens/AccountScreens.h"
#include "accounts/server/ServerHandler.h"
#include "common/AnalyticsController.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

// A closed instance can still be registered for a while, so the existing one is returned only if
// it is neither closed nor destroyed. Otherwise a new screen is built from the template.
LoginUI* LoginUI::ShowUI() {
  RegisterAccountComponents();
  LoginUI* screen = Instance();
  if (screen && !screen->IsClosed() && !screen->gameObject().IsDestroyed()) return screen;
  return CreateScreen(kTemplatePath);
}

void LoginUI::Awake() {
  FadingUI<LoginUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LoginUI::Start() {
  HidePlatformSignIn(gameObject());
  // Without a ScreenManager to take the screen in, the alpha is set to 1 here so that the screen
  // is visible.
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

// The names come from the template, so renaming a control there silently disconnects it: a name
// without a match does nothing.
void LoginUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Login") Login();
  else if (name == "FBLogin") LoginWithSocial();
  else if (name == "ForgotPassword") ForgotPassword();
  else if (name == "Close") Close();
}

void LoginUI::Login() {
  // The e-mail is trimmed: the check lets a trailing line break through that the server refuses.
  const std::string email = Trimmed(FieldText(gameObject(), "Panel/Email"));
  // Unlike the e-mail, the password is passed on exactly as typed, because spaces may belong to
  // it.
  const std::string password = FieldText(gameObject(), "Panel/Password");
  if (!ProfileHandler::IsValidEmail(email)) {
    ShowAccountNotice("INVALID EMAIL!", "You've entered invalid email. Please enter valid email.");
    return;
  }
  if (password.empty()) {
    ShowAccountNotice("PASSWORD REQUIRED!", "Please enter your password.");
    return;
  }
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  service->LoginAsCustom(email, password, [](ResponseType result) {
    if (result != ResponseType::Success) {
      ShowAccountNotice("LOGIN FAILED!", "Please check your email and password.");
      return;
    }
    AnalyticsController::LogEvent("CustomLogin");
    ShowAccountNotice("LOGGED IN!", "You've successfully logged into your account.", GoToMainMenu);
  });
}

void LoginUI::LoginWithSocial() {
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  service->LoginAsFacebook([](ResponseType result) {
    // NewUser and Success both leave the player signed in and differ only in the event and the
    // text. Any other result, a cancelled login included, ends in the failure notice.
    if (result == ResponseType::NewUser) {
      AnalyticsController::LogEvent("FBLoginAccountCreated");
      ShowAccountNotice("ACCOUNT CREATED!", "Your account has been created successfully.", GoToMainMenu);
    } else if (result == ResponseType::Success) {
      AnalyticsController::LogEvent("FBLogin");
      ShowAccountNotice("LOGGED IN!", "You've successfully logged into your account.", GoToMainMenu);
    } else {
      ShowAccountNotice("LOGIN FAILED!", "We were unable to login into your account.");
    }
  });
}

void LoginUI::ForgotPassword() {
  // The reset uses the e-mail field of the login form, so the address must be filled in there
  // first; the password field is not looked at.
  const std::string email = Trimmed(FieldText(gameObject(), "Panel/Email"));
  if (!ProfileHandler::IsValidEmail(email)) {
    ShowAccountNotice("INVALID EMAIL!", "Please enter your email to reset the password.");
    return;
  }
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  service->ForgotPassword(email, [](ResponseType result) {
    if (result != ResponseType::Success) {
      ShowAccountNotice("FAILED!", "Unable to send the password reset email. Please check your email id.");
      return;
    }
    AnalyticsController::LogEvent("ForgotPasswordEmailSent");
    ShowAccountNotice("EMAIL SENT!",
                      "Password reset email has been sent to your email id. Please follow the link provided in that "
                      "email to reset password.");
  });
}

void LoginUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
