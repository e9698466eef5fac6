/*
 * Fetches the remote values in a coroutine, replaces the activated set when the answer is usable,
 * and applies whatever set is then in force. InstallRemoteConfig puts the starting point into the
 * menu's hook, which finds or creates the handler and calls Fetch. The activated values and the
 * news flag belong to the device and not to the handler, so overlapping fetches share them. After
 * a failed fetch the same steps run again with the older values.
 */
#include "remote_content/config/RemoteConfigHandler.h"

#include <memory>

#include "accounts/cloud/CloudConnection.h"
#include "common/AnalyticsController.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/review/InAppReview.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

namespace {

// Kept per device so that it outlives the handler: news marked as shown stays marked when the menu
// scene comes back with a new handler.
struct RemoteConfigState {
  RemoteConfigValues activated;
  bool newsShown = false;
};

RemoteConfigState& State() { return engine::CurrentDevice().Static<RemoteConfigState>(); }

// A popup that is closing or destroyed counts as not shown, so a fresh one may be opened in its
// place.
bool IsPopupShown(PopupType type) {
  const PopupUI* popup = PopupUI::Instance();
  return popup && !popup->gameObject().IsDestroyed() && !popup->IsClosing() && popup->Type() == type;
}

void SetPlainText(engine::GameObject& popup, std::string_view path, const std::string& text) {
  engine::GameObject* object = popup.Find(path);
  auto* label = object ? object->GetComponent<engine::Text>() : nullptr;
  if (!label) return;
  label->richText = false;  // the operator's words are shown as they are, never as markup
  label->text = text;
}

}  // namespace

RemoteConfigValues& RemoteConfigHandler::Activated() { return State().activated; }
bool& RemoteConfigHandler::NewsShown() { return State().newsShown; }

void RemoteConfigHandler::Fetch() { StartRoutine(FetchConfig()); }

engine::Routine RemoteConfigHandler::FetchConfig() {
  struct Fetched {
    bool ended = false;
    platform::cloud::CloudAnswer answer;
  };
  // Shared between the callback and this coroutine: if the coroutine is gone before the answer
  // arrives, the callback still writes to live memory.
  auto fetched = std::make_shared<Fetched>();
  if (CloudConnection* connection = CloudConnection::Instance()) {
    connection->Client().FetchConfig([fetched](const platform::cloud::CloudAnswer& answer) {
      fetched->answer = answer;
      fetched->ended = true;
    });
  } else {
    fetched->ended = true;
    fetched->answer.failed = true;
    fetched->answer.error = "no cloud connection";
  }
  // The wait holds a plain pointer: the frame keeps the state alive, and the compiler may destroy
  // a co_await's temporaries more than once, which a copied shared_ptr does not survive.
  const Fetched* state = fetched.get();
  co_await engine::WaitUntil([state] { return state->ended; });

  // Stays null unless the answer succeeded and holds an object under "values". It points into
  // fetched->answer, so it is valid only as long as that answer is kept.
  const nlohmann::json* values = nullptr;
  if (fetched->answer.ok() && fetched->answer.body.is_object()) {
    const auto found = fetched->answer.body.find("values");
    if (found != fetched->answer.body.end() && found->is_object()) values = &*found;
  }
  if (values) {
    std::vector<std::string> complaints;
    // The whole set is replaced: a key missing from this answer goes back to its in-app default,
    // even if an earlier fetch had set it.
    Activated() = ReadRemoteConfig(*values, complaints);
    for (const std::string& complaint : complaints) engine::DeviceLog().Warning(complaint);
  } else {
    engine::DeviceLog().Info("Remote config: not fetched (" + fetched->answer.error + "); the values in force stay");
  }

  HandleGameUpdate();
  const RemoteConfigValues& config = Activated();
  CloudLeaderboardHandler::SetMaxPlayers(config.maxLeaderboardPlayers);
  GameModeSelectionUI::DefaultGameMode() = config.defaultGameMode;
  HandleNews();
  InAppReview::AllowReview() = config.allowReview;
}

void RemoteConfigHandler::HandleGameUpdate() {
  const RemoteConfigValues& config = Activated();
  if (!config.IsNewerThanBuild()) return;
  const PopupType type = config.forceUpdate ? PopupType::PopupForceGameUpdate : PopupType::PopupGameUpdate;
  if (IsPopupShown(type)) return;  // an earlier fetch's popup is still up
  PopupUI* popup = PopupUI::ShowUI(type);
  if (!popup) return;
  // A forced update gives both callbacks the store page and makes the popup non-destroyable; an
  // optional one passes a single callback.
  if (config.forceUpdate) {
    popup->SetData(kUpdateTitle, kUpdateMessage, OpenGameLink, OpenGameLink).SetNonDestroyable();
  } else {
    popup->SetData(kUpdateTitle, kUpdateMessage, OpenGameLink);
  }
}

void RemoteConfigHandler::HandleNews() {
  const RemoteConfigValues& config = Activated();
  if (!config.isNews || NewsShown()) return;
  // With show-once off the flag stays false and the next fetch shows the news again; with it on,
  // later fetches of this run stop at the check above.
  NewsShown() = config.newsShowOnce;
  PopupUI* popup = PopupUI::ShowUI(PopupType::PopupNews);
  if (!popup) return;
  // Copied because config refers to the shared set, which a later fetch may replace before the
  // popup is pressed.
  const std::string link = config.newsLink;
  popup->SetData("", "", [link] {
    AnalyticsController::LogEvent("NewsOpened");
    if (!link.empty()) PlatformServices::Current().OpenUrl(link);
  });
  engine::GameObject& root = popup->gameObject();
  SetPlainText(root, "Panel/Title", config.newsTitle);
  SetPlainText(root, "Panel/Header", config.newsHeader);
  // The separators are added even around empty lines: "a", "" and "c" give "a", four line feeds,
  // then "c".
  SetPlainText(root, "Panel/Message", config.newsLine1 + "\n\n" + config.newsLine2 + "\n\n" + config.newsLine3);
}

void RemoteConfigHandler::OpenGameLink() { PlatformServices::Current().OpenUrl(kStorePageUrl); }


void InstallRemoteConfig(engine::Device& device) {
  engine::DeviceScope scope(device);
  MenuHooks::Current().fetchRemoteConfig = [] {
    RemoteConfigHandler* handler = RemoteConfigHandler::Instance();
    if (!handler || handler->gameObject().IsDestroyed()) {
      handler = &engine::DeviceWorld().Create("RemoteConfigHandler").AddComponent<RemoteConfigHandler>();
    }
    handler->Fetch();
  };
}

}  // namespace quorrel
