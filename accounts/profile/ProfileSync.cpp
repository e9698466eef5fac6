// ProfileHandler's cloud flows: taking a document just read, the conflict questions, and the two
// device-link sequences. The account service starts them (accounts/server).
#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/AccountHooks.h"
#include "accounts/server/ServerHandler.h"
#include "engine/core/Device.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

namespace {

constexpr std::size_t kMenuSceneIndex = 1;
constexpr double kLoggedOutNoticeDelay = 0.5;
constexpr double kDeviceQuestionDelay = 0.3;

void DismissOpenPopup() {
  if (PopupUI* open = PopupUI::Instance()) open->Dismiss();
}

// The name alone is not enough: while another load is pending, the menu may be about to be
// replaced. Without a scene at that index the answer is false.
bool MenuSceneReady() {
  engine::SceneManager& scenes = engine::CurrentDevice().Scenes();
  const std::string* menu = scenes.NameAt(kMenuSceneIndex);
  return menu && scenes.ActiveSceneName() == *menu && !scenes.LoadPending();
}

// An empty text stands for nobody signed in.
std::string SignedInAccount() {
  ServerHandler* server = ServerHandler::Instance();
  return server && server->IsAuthenticated() ? server->UserId() : std::string();
}

void SetConflict(bool open) {
  if (ServerHandler* server = ServerHandler::Instance()) server->SetHasDataConflict(open);
}

}  // namespace

// When the data is refused, the function returns early and leaves the conflict flag as it was.
// Only accepted data settles the conflict.
engine::Status ProfileHandler::ApplyServerData(const UserData& data) {
  if (auto applied = SetServerData(data, SignedInAccount()); !applied) {
    engine::DeviceLog().Error("The account's data was not applied: " + applied.error().message);
    return applied;
  }
  SetConflict(false);
  AccountHooks::Current().ConnectToServer(false);
  return {};
}

// Offline flag 1 means local changes were not uploaded, so the player chooses between the two
// states. Otherwise the cloud data is applied at once.
void ProfileHandler::SetSyncedData(const UserData& data) {
  // Set before any question is asked, so that if the local data stays, later change sets are
  // measured against this document.
  syncedData_ = data;
  if (AppPrefs::GetInt(kOfflineKey, 0) == 1) {
    const std::string boundTo = AppPrefs::GetString(kUserIdKey, "");
    DismissOpenPopup();
    SetConflict(true);
    // Local data not yet bound to an account counts as the same user's.
    const bool sameUser = boundTo.empty() || boundTo == SignedInAccount();
    PopupUI* popup = PopupUI::ShowUI(sameUser ? PopupType::PopupSameUserConflict : PopupType::PopupDifferentUserConflict);
    // Copies `data`, since the answer comes after this function has returned and a reference to it
    // would no longer be valid.
    auto takeCloud = [this, data] { (void)ApplyServerData(data); };
    auto keepLocal = [sameUser] {
      SetConflict(false);
      if (sameUser) return;  // the local data goes up later as changes against the cloud state
      if (ServerHandler* server = ServerHandler::Instance()) server->SignOut({}, false);
    };
    if (popup) {
      // Swept away unanswered (Dismiss), the question counts as no: the local data stays.
      popup->SetData("", "", takeCloud, keepLocal).SetOnDestroyAction([] { SetConflict(false); });
    } else {
      // With no popup there will be no answer, so the local data stays. This also clears the
      // conflict flag set above, which would otherwise remain.
      keepLocal();
    }
  } else {
    (void)ApplyServerData(data);
  }
  engine::DeviceLog().Info("Database Fetched");
  AccountHooks& hooks = AccountHooks::Current();
  const std::string connectedAs = hooks.connectedUserId ? hooks.connectedUserId() : std::string();
  // Runs after the branches above: once cloud data has been applied, this is the cloud profile's
  // id, but while a question is open it is still the local one.
  if (!profile_.fbId.empty() && connectedAs != profile_.fbId) hooks.ConnectToServer(true);
}

// The profile is reset and saved before the menu loads, so the account's progress is already gone
// when the notice appears half a second later.
engine::Routine ProfileHandler::ForcedLogout() {
  LoadDefaultData();
  SaveProfile();
  if (const auto& reset = AccountHooks::Current().resetMultipliers) reset();
  engine::SceneManager& scenes = engine::CurrentDevice().Scenes();
  if (const std::string* menu = scenes.NameAt(kMenuSceneIndex)) (void)scenes.LoadSceneAsync(*menu);
  co_await engine::WaitForRealSeconds(kLoggedOutNoticeDelay);
  DismissOpenPopup();
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) {
    popup->SetData("LOGGED OUT!",
                   "You were logged out from this account. This account is now linked with another device.");
  }
}

// Waits for the menu and a short pause before asking, then stays alive until the popup is
// destroyed.
engine::Routine ProfileHandler::DifferentDeviceLinked() {
  auto menuReady = engine::WaitUntil(MenuSceneReady);
  co_await menuReady;
  co_await engine::WaitForRealSeconds(kDeviceQuestionDelay);
  DismissOpenPopup();
  PopupUI* popup = PopupUI::ShowUI(PopupType::Popup);
  if (!popup) co_return;
  auto yes = [] {
    if (ServerHandler* server = ServerHandler::Instance()) server->ForceLoginThisDevice();
  };
  auto no = [this] {
    if (ServerHandler* server = ServerHandler::Instance()) server->SignOut({}, false);
    // Only data bound to an account is replaced by a fresh guest. Data without a user id stays.
    if (!AppPrefs::GetString(kUserIdKey, "").empty()) {
      LoadDefaultData();
      SaveProfile();
    }
  };
  popup->SetData("DIFFERENT DEVICE LINKED!",
                 "Your account is linked with another device. Do you want to link your account with this device?",
                 yes, no);
  // The question stays this routine's until it is answered or swept away.
  auto gone = std::make_shared<bool>(false);
  popup->SetOnDestroyAction([gone] { *gone = true; });
  auto over = engine::WaitUntil([gone] { return *gone; });
  co_await over;
}

}  // namespace quorrel
