/*
 * Runs the add-friend screen as a small sequence: an id is typed and normalised, the connection is
 * asked for that player, and a matching details event turns the search view into a profile with a
 * Confirm button. The state is held in two ids: searched_ is the one asked for, userID the one
 * that answered. Nothing is stored while the screen is open; its destruction adds whatever userID
 * still holds, so clearing userID is how the screen cancels.
 */
#include "social/friends/AddFriendUI.h"

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"
#include "social/friends/FriendsList.h"
#include "social/friends/UserIdList.h"

namespace quorrel {

AddFriendUI* AddFriendUI::ShowUI() { return CreateScreen(kTemplatePath); }

void AddFriendUI::Awake() {
  FadingUI<AddFriendUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  if (engine::GameObject* field = root.Find("Panel/UserId")) input_ = field->GetComponent<engine::InputField>();
  if (engine::GameObject* search = root.Find("Panel/Search")) search_ = search->GetComponent<engine::Button>();
  engine::BindButtons(
      root, [this](const engine::GameObject& control) { OnButtonPressed(control.Name()); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void AddFriendUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  subscription_ = MultiplayerHandler::Events().OnUserDetailsEvent.Subscribe(
      [this](const std::string&, const nlohmann::json& data) { OnDetails(data); });
}

void AddFriendUI::OnDestroy() {
  FadingUI<AddFriendUI>::OnDestroy();
  // The subscription is made in Start, so it is still -1 if the screen is destroyed before that.
  if (subscription_ >= 0) MultiplayerHandler::Events().OnUserDetailsEvent.Unsubscribe(subscription_);
  if (!userID.empty()) {
    FollowFriend(userID);
    AddFriend(userID);
  }
  // The action is moved out before it runs, so it cannot run a second time.
  if (auto action = std::exchange(onDestroyAction, {})) action();
}

void AddFriendUI::Show(const char* path, bool shown) {
  if (engine::GameObject* object = gameObject().Find(path)) object->SetActive(shown);
}

void AddFriendUI::OnButtonPressed(const std::string& name) {
  // Presses during the closing fade are ignored; a late Close could otherwise clear an id that was
  // already confirmed.
  if (closing_) return;
  if (name == "Search") Search();
  if (name == "Confirm" && !userID.empty()) Close();
  if (name == "Close") {
    userID.clear();  // closing without confirming adds nobody
    Close();
  }
}

void AddFriendUI::Search() {
  // Normalising gives no value for an id it refuses, such as a blank one; "  BEN " becomes "ben".
  // The comparison with the player's own id therefore uses the normalised form.
  const auto id = NormalisedUserId(input_ ? input_->GetText() : std::string());
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  const bool own = id && connection && *id == connection->UserId;
  if (!id || own) {
    if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) {
      popup->SetData(kInvalidTitle, own ? kOwnIdMessage : kInvalidMessage);
    }
    return;
  }
  // Set before the question goes out, because OnDetails drops an answer that does not match it.
  searched_ = *id;
  Show("Panel/Info", false);
  Show("Panel/Loader", true);
  if (MultiplayerHandler* handler = MultiplayerHandler::Instance()) handler->AskUserDetails(searched_);
  if (search_) search_->interactable = false;
  // Ends a wait left over from an earlier search, which would otherwise unlock the button before
  // this search has had its full time.
  StopAllRoutines();
  StartRoutine(WaitForAnswer());
}

engine::Routine AddFriendUI::WaitForAnswer() {
  co_await engine::WaitForRealSeconds(kAnswerWaitSeconds);
  // OnDetails hides the Search button when the player answers, so an inactive button here means
  // there is nothing left to reset.
  const engine::GameObject* search = gameObject().Find("Panel/Search");
  if (!search || !search->ActiveSelf()) co_return;
  Show("Panel/Info", true);
  Show("Panel/Loader", false);
  if (search_) search_->interactable = true;
}

void AddFriendUI::OnDetails(const nlohmann::json& data) {
  // The event carries details of other players too, asked for by the finder for instance, so only
  // the searched id counts. The closing_ check keeps an answer that arrives during the fade from
  // refilling a userID that Close has cleared.
  if (closing_ || searched_.empty() || !data.is_object() || data.value("I", std::string()) != searched_) return;
  userID = searched_;
  for (const char* hidden : {"Panel/Description", "Panel/Info", "Panel/Loader", "Panel/Search"}) Show(hidden, false);
  Show("Panel/Confirm", true);
  Show("Panel/Profile", true);
  if (engine::GameObject* name = gameObject().Find("Panel/Profile/Name")) {
    if (auto* text = name->GetComponent<engine::Text>()) text->text = ReadSeatProfile(data).name;
  }
}

void AddFriendUI::Close() {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
