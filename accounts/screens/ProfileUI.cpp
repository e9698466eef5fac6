/*
 * Shows the player's profile and runs the account actions. SetProfile derives texts and visible
 * buttons from the profile and the sign-in state; it runs on opening and whenever ProfileHandler
 * reports a change, so it has to stay repeatable. OnButton routes taps by control name to other
 * screens or to requests answered through callbacks. Those that touch the screen hold a Ref,
 * because the player may close it while a request is under way. The administrator answer is kept
 * together with the account id it was asked for, so that one account's rights are not shown for
 * another.
 */
#include "accounts/screens/ProfileUI.h"

#include "accounts/cloud/CloudConnection.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/AccountPopups.h"
#include "accounts/screens/AccountScreens.h"
#include "accounts/screens/EditNameUI.h"
#include "accounts/screens/LoginUI.h"
#include "accounts/screens/ProfileDisplayUI.h"
#include "accounts/screens/RegistrationUI.h"
#include "accounts/server/ServerHandler.h"
#include "common/AnalyticsController.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// A path the template does not contain is skipped, so callers need not check for optional
// elements.
void SetActive(engine::GameObject& root, const char* path, bool active) {
  if (engine::GameObject* object = root.Find(path)) object->SetActive(active);
}

// Text made up only of spaces counts as blank too, which keeps the shown "N/A", the share button
// and the hint in agreement.
bool IsBlank(const std::string& text) { return Trimmed(text).empty(); }

// The account's value as typed, or "N/A" in the language in force when it is blank.
void SetValueText(engine::GameObject& root, const char* path, const std::string& value) {
  engine::GameObject* object = root.Find(path);
  auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  if (IsBlank(value)) {
    SetLocalizedText(*label, "N/A");
  } else {
    label->text = value;
  }
}

// The device returns to a fresh guest; whether the screen is still open does not matter.
void ResetToGuest() {
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    // Loading the defaults changes the profile in memory; saving them also notifies the listeners,
    // which refreshes a profile screen that is still open.
    profile->LoadDefaultData();
    (void)profile->SaveProfile();
  }
}

}  // namespace

ProfileUI* ProfileUI::ShowUI() {
  RegisterAccountComponents();
  ProfileUI* screen = Instance();
  // An instance that is closed or destroyed is replaced by a new one. A reused screen is filled
  // again below, since profile or sign-in state may have changed while it was open.
  if (!screen || screen->IsClosed() || screen->gameObject().IsDestroyed()) screen = CreateScreen(kTemplatePath);
  if (screen) screen->SetProfile();
  return screen;
}

void ProfileUI::Awake() {
  FadingUI<ProfileUI>::Awake();
  gameObject().Rect().Stretch();
  engine::BindButtons(
      gameObject(), [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
  if (engine::GameObject* card = gameObject().Find("Panel/Sections/ProfileSection/Card")) {
    if (auto* display = card->GetComponent<ProfileDisplayUI>()) {
      // Set once here and kept from then on, because ProfileDisplayUI::SetProfile passes no click
      // action and so leaves this one in place.
      display->SetOnAvatarClick([](ProfileDisplayUI&) {
        AnalyticsController::LogEvent("AvatarsPressed");
        ScreenOpeners::Current().Open("Avatars");
      });
    }
  }
  // Names and addresses are shown as they are.
  for (const char* path : {"Panel/Sections/ProfileSection/EmailText", "Panel/Sections/ProfileSection/UserIdText"}) {
    engine::GameObject* object = gameObject().Find(path);
    if (auto* label = object ? object->GetComponent<engine::Text>() : nullptr) label->richText = false;
  }
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    engine::Ref<ProfileUI> self = this;
    // The returned id is kept so that OnDestroy can remove the listener.
    profileListener_ = profile->AddProfileListener([self](const ProfileInfo&) {
      if (ProfileUI* screen = self.get()) screen->SetProfile();
    });
  }
}

void ProfileUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  else if (canvasGroup) canvasGroup->alpha = 1;
  SetProfile();
}

void ProfileUI::OnDestroy() {
  // The handler may already be gone when the screen is destroyed, and a listener id of 0 means
  // none was added.
  if (ProfileHandler* profile = ProfileHandler::Instance(); profile && profileListener_) profile->RemoveListener(profileListener_);
  FadingUI<ProfileUI>::OnDestroy();
}

void ProfileUI::SetProfile() {
  const ProfileHandler* handler = ProfileHandler::Instance();
  if (!handler) return;
  engine::GameObject* section = gameObject().Find("Panel/Sections/ProfileSection");
  if (!section) return;
  const ProfileInfo& profile = handler->Profile();
  engine::GameObject& root = *section;
  if (engine::GameObject* card = root.Find("Card")) {
    if (auto* display = card->GetComponent<ProfileDisplayUI>()) display->SetProfile(profile);
  }
  SetValueText(root, "EmailText", profile.email);
  SetValueText(root, "UserIdText", profile.fbId);
  SetActive(root, "UserId", !IsBlank(profile.fbId));
  SetActive(root, "InfoHint", IsBlank(profile.fbId));
  const ServerHandler* service = ServerHandler::Instance();
  // Without a service the three flags are false, the same as for a guest: only Register shows.
  // Registered but signed out shows Login alone; registered and signed in shows Signout and
  // Delete, plus FBLink until the social account is linked.
  const bool registered = service && service->HasUserRegistered();
  const bool signedIn = service && service->IsAuthenticated();
  const bool linked = service && service->HasFacebookLinked();
  SetActive(root, "Signout", registered && signedIn);
  SetActive(root, "Delete", registered && signedIn);
  SetActive(root, "Register", !registered);
  SetActive(root, "Login", registered && !signedIn);
  SetActive(root, "FBLink", registered && signedIn && !linked);
  CloudConnection* connection = CloudConnection::Instance();
  // The order of the tests matters: the client is reached only through an existing connection, and
  // the next line reads the session only when this found one.
  const bool hasSession = signedIn && connection && connection->Client().Session();
  const std::string uid = hasSession ? connection->Client().Session()->uid : "";
  // The question is asked only when the account changes, not at each refresh. The id is stored
  // before asking because the callback compares against it, and because a positive answer calls
  // SetProfile again, which would otherwise ask anew. Clearing the flag keeps the previous
  // account's rights from carrying over, and signing out clears it without a request.
  if (uid != adminAskedFor_) {
    adminAskedFor_ = uid;
    administrator_ = false;
    if (!uid.empty()) AskWhetherAdministrator(uid);
  }
  SetActive(root, "Admin", !uid.empty() && administrator_);
}

// Expects a live connection. SetProfile ensures this by calling it only with a non-empty uid,
// which it takes from an existing session.
void ProfileUI::AskWhetherAdministrator(const std::string& uid) {
  engine::Ref<ProfileUI> self = this;
  CloudConnection::Instance()->Client().FetchAccount([self, uid](const platform::cloud::CloudAnswer& answer) {
    ProfileUI* screen = self.get();
    if (!screen || screen->adminAskedFor_ != uid) return;  // closed, or another account since
    // The tests go from the outside in, so the field is read only from a successful answer that is
    // an object and contains it. Anything else, a failed request included, counts as no
    // administrator.
    screen->administrator_ = answer.ok() && answer.body.is_object() && answer.body.contains("admin") &&
                             answer.body.at("admin") == true;
    // A negative answer needs no refresh, because the button is already hidden while the question
    // is open.
    if (screen->administrator_) screen->SetProfile();
  });
}

// The visible object itself holds the state, so there is no separate flag to keep in step; a
// template without it counts as not loading.
bool ProfileUI::IsLoading() const {
  const engine::GameObject* loading = gameObject().Find("Panel/Loading");
  return loading && loading->ActiveSelf();
}

void ProfileUI::SetLoading(bool shown) { SetActive(gameObject(), "Panel/Loading", shown); }

void ProfileUI::ShowSection(bool statistics) {
  showsStats_ = statistics;
  SetActive(gameObject(), "Panel/Sections/ProfileSection", !statistics);
  SetActive(gameObject(), "Panel/Sections/StatsSection", statistics);
  for (const char* tab : {"ProfileView", "StatsView"}) {
    engine::GameObject* button = gameObject().Find(std::string("Panel/") + tab);
    auto* image = button ? button->GetComponent<engine::Image>() : nullptr;
    // The comparison is true for the tab that matches the shown section. With statistics true,
    // StatsView gives true == true and turns green, while ProfileView gives false == true and
    // turns grey; with statistics false the two swap.
    if (image) image->sprite = (std::string(tab) == "StatsView") == statistics ? "UI/Button_Green" : "UI/Button_Grey";
  }
}

// Register, Login, Signout and Delete go on only if CheckAccountConnection agrees. Control names
// are matched exactly, and an unknown one is ignored.
void ProfileUI::OnButton(engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Close") {
    Close();
  } else if (name == "Name") {
    EditNameUI::ShowUI();
  } else if (name == "Register") {
    if (CheckAccountConnection()) RegistrationUI::ShowUI();
  } else if (name == "Login") {
    if (CheckAccountConnection()) LoginUI::ShowUI();
  } else if (name == "Signout") {
    if (CheckAccountConnection()) SignOut();
  } else if (name == "Delete") {
    if (CheckAccountConnection()) AskToDelete();
  } else if (name == "FBLink") {
    LinkSocial();
  } else if (name == "UserId") {
    ShareUserId();
  } else if (name == "StatsView") {
    ShowSection(true);
    AnalyticsController::LogEvent("StatsPressed");
  } else if (name == "ProfileView") {
    ShowSection(false);
  } else if (name == "Profile") {
    AnalyticsController::LogEvent("AvatarsPressed");
    ScreenOpeners::Current().Open("Avatars");
  } else if (name == "AvatarFrames" || name == "DeckBacks" || name == "Themes" || name == "Emoticons" || name == "QuickChat") {
    // These controls carry the same names as the screens they open, so the name is passed straight
    // on. Another store needs its name in this condition and a matching opener.
    ScreenOpeners::Current().Open(name);
  } else if (name == "Admin") {
    ScreenOpeners::Current().Open(ScreenOpeners::kLeaderboardAdmin);
  }
}

void ProfileUI::SignOut() {
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  // Shown before the request and taken away first thing in the callback, so neither outcome leaves
  // the loading display standing.
  SetLoading(true);
  engine::Ref<ProfileUI> self = this;
  service->SignOut(
      [self](ResponseType result) {
        if (ProfileUI* screen = self.get()) screen->SetLoading(false);
        if (result != ResponseType::Success) {
          // Still signed in with the data intact: the player learns why nothing changed.
          ShowAccountNotice("SIGN OUT FAILED!", "Your progress could not be saved to your account. Please try again.");
          return;
        }
        AnalyticsController::LogEvent("SignedOut");
        // The reset waits for success, since earlier it would discard progress not yet saved to
        // the account. It does not depend on the screen, so it also happens when the player has
        // closed it.
        ResetToGuest();
        ShowAccountNotice("SIGNED OUT!", "You have been signed out successfully.", GoToMainMenu);
      },
      true);
}

// Deletion starts only from the popup's confirming action; if the popup cannot be shown, nothing
// is deleted.
void ProfileUI::AskToDelete() {
  PopupUI* popup = PopupUI::ShowUI(PopupType::Popup);
  if (!popup) return;
  engine::Ref<ProfileUI> self = this;
  popup->SetData("DELETE ACCOUNT?", "This account will be deleted permanently. Are you sure you want to delete your account?",
                 [self] {
                   if (ProfileUI* screen = self.get()) screen->Delete();
                 });
}

void ProfileUI::Delete() {
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  SetLoading(true);
  engine::Ref<ProfileUI> self = this;
  service->DeleteAccount([self](ResponseType result) {
    if (ProfileUI* screen = self.get()) screen->SetLoading(false);
    // The device's data is reset only once the server has confirmed the deletion.
    if (result != ResponseType::Success) return;
    AnalyticsController::LogEvent("AccountDeleted");
    ResetToGuest();
    ShowAccountNotice("ACCOUNT DELETED!", "Your account has been deleted successfully.", GoToMainMenu);
  });
}

void ProfileUI::LinkSocial() {
  ServerHandler* service = ServerHandler::Instance();
  if (!service) return;
  engine::Ref<ProfileUI> self = this;
  service->LinkFacebook([self](ResponseType result) {
    // Both results mean that the link now exists. A cancelled login gets its own text, because
    // trying again can help there, while the remaining results are reported as an account already
    // in use.
    if (result == ResponseType::Success || result == ResponseType::NewUser) {
      ShowAccountNotice("FACEBOOK LINKED!",
                        "Facebook has been linked with your account. You may now use fb avatar from avatars selection.");
      // Hides the button directly instead of waiting for the next SetProfile.
      if (ProfileUI* screen = self.get()) SetActive(screen->gameObject(), "Panel/Sections/ProfileSection/FBLink", false);
      AnalyticsController::LogEvent("FBLinked");
    } else if (result == ResponseType::Canceled) {
      ShowAccountNotice("FACEBOOK LINK FAILED!", "Facebook login was not successful. Please try again.");
    } else {
      ShowAccountNotice("FACEBOOK LINK FAILED!", "Your facebook account is already registered or linked with another account.");
    }
  });
}

void ProfileUI::ShareUserId() {
  const ProfileHandler* profile = ProfileHandler::Instance();
  // The id is trimmed so that the shared text ends with the bare id. The blank check repeats the
  // condition under which SetProfile hides the button, so the method also holds when called in
  // another state.
  const std::string fbId = profile ? Trimmed(profile->Profile().fbId) : std::string();
  if (fbId.empty()) {
    ShowAccountNotice("FACEBOOK REQUIRED!", "Game account should be linked with facebook to get the user id.");
    return;
  }
  PlatformServices::Current().ShareText(kShareText + fbId);
}

void ProfileUI::Close() {
  ScreenManager::Close(*this);
}

}  // namespace quorrel
