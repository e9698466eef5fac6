/*
 * Drives the account creation form. Every bound button reports to one dispatcher, which picks the
 * action from the name of the tapped object. The e-mail path reads and checks the fields here, so
 * only input that passes reaches ServerHandler, while the social path hands over at once. Both
 * answer later through a callback that turns the ResponseType into an analytics event and a
 * notice, or into a failure notice alone.
 */
#include "accounts/screens/RegistrationUI.h"

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/AccountPopups.h"
#include "accounts/screens/AccountScreens.h"
#include "accounts/screens/LoginUI.h"
#include "accounts/server/ServerHandler.h"
#include "common/AnalyticsController.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

RegistrationUI* RegistrationUI::ShowUI() {
  RegisterAccountComponents();
  RegistrationUI* screen = Instance();
  // A live screen is reused, so asking twice does not stack two forms; one that is closed or
  // destroyed is replaced by a new one.
  if (screen && !screen->IsClosed() && !screen->gameObject().IsDestroyed()) return screen;
  return CreateScreen(kTemplatePath);
}

void RegistrationUI::Awake() {
  FadingUI<RegistrationUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void RegistrationUI::Start() {
  HidePlatformSignIn(gameObject());
  // With no manager to take the screen, its canvas group is made opaque directly.
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
}

void RegistrationUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Register") Register();
  else if (name == "FBLogin") RegisterWithSocial();
  else if (name == "Login") LoginUI::ShowUI();
  else if (name == "Close") Close();
}

void RegistrationUI::Register() {
  // Name and e-mail are cleaned before the checks, so the values checked are the ones sent.
  const std::string name = CleanName(FieldText(gameObject(), "Panel/Name"));
  const std::string email = Trimmed(FieldText(gameObject(), "Panel/Email"));
  const std::string password = FieldText(gameObject(), "Panel/Password");
  if (const std::string refusal = NameRefusal(name); !refusal.empty()) {
    ShowAccountNotice(kInvalidNameTitle, refusal);
    return;
  }
  if (!ProfileHandler::IsValidEmail(email)) {
    ShowAccountNotice("INVALID EMAIL", "Entered email id is not valid. Please use valid email id.");
    return;
  }
  // Surrounding spaces do not count: " abcde " is seven characters as typed but five here, and is
  // refused. The notice spells out the 6, so it must change together with kMinPasswordLength.
  if (CharacterCount(Trimmed(password)) < kMinPasswordLength) {
    ShowAccountNotice("INVALID PASSWORD", "Password must be at least 6 characters in length.");
    return;
  }
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  // The password goes as typed, spaces and all.
  service->RegisterCustom(name, email, password, [](ResponseType result) {
    // Captures nothing of the screen, so the answer may arrive after the form is gone.
    if (result != ResponseType::Success && result != ResponseType::NewUser) {
      ShowAccountNotice("REGISTRATION FAILED!", "Please check your email and password.");
      return;
    }
    AnalyticsController::LogEvent("CustomRegister");
    ShowAccountNotice("ACCOUNT CREATED!", "Your account has been created successfully.", GoToMainMenu);
  });
}

void RegistrationUI::RegisterWithSocial() {
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  service->LoginAsFacebook([](ResponseType result) {
    // One social sign-in can make an account or find an existing one, so the two results log
    // different events and show different notices.
    if (result == ResponseType::NewUser) {
      AnalyticsController::LogEvent("FBRegister");
      ShowAccountNotice("ACCOUNT CREATED!", "Your account has been created successfully.", GoToMainMenu);
    } else if (result == ResponseType::Success) {
      AnalyticsController::LogEvent("FBRegisterLogin");
      ShowAccountNotice("LOGGED IN!", "You've successfully logged into your account.", GoToMainMenu);
    } else {
      ShowAccountNotice("REGISTRATION FAILED!", "We were unable to register your account.");
    }
  });
}

void RegistrationUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
