/*
 * Runs a guest's side of an invitation, from the host's confirmation to the match. SetData takes
 * the host's id, profile and rules and prepares the lobby for the current mode; seat lists from
 * the data controller then fill the seats and can unlock Ready. A search start from the host leads
 * to the joining screen, while a scene load leads through LoadWhenSeated straight to the match.
 * Events are checked against the host's id before they are acted on. Actions that follow the lobby
 * run from OnDestroy, and matchStarting_ tells it whether to keep the connection or give it up.
 */
#include "multiplayer/lobby/MultiplayerInvitedUI.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/lobby/InviteConfirmation.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "multiplayer/matchmaking/ChannelNames.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/MenuHooks.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

// The sender's id comes from another device, so it is quoted before it goes into the log.
void Ignore(const std::string& sender, const std::string& what) {
  engine::DeviceLog().Warning("Invited lobby: ignored " + what + " from \"" + engine::QuoteForLog(sender) +
                              "\", who is not the host");
}

// The event challenge a 2v2 host's confirmation names: one or two decimal digits, else none (the
// events check the id itself).
std::string EventChallengeOf(const Json& data) {
  // Needs an object, which SetData has checked before calling. An absent or null key is normal and
  // returns empty without a warning.
  const Json challenge = data.value(MultiplayerTeamUI::kEventChallengeKey, Json());
  if (challenge.is_null()) return {};
  // "7" and "12" pass; "", "123", "1a" and the bare number 7 are logged and give an empty string.
  if (const std::string* id = challenge.get_ptr<const std::string*>();
      id && !id->empty() && id->size() <= 2 && std::all_of(id->begin(), id->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return *id;
  }
  engine::DeviceLog().Warning("Invited lobby: the host's event challenge is unreadable; the match counts for none");
  return {};
}

}  // namespace

MultiplayerInvitedUI* MultiplayerInvitedUI::ShowUI() { return CreateScreen(kTemplatePath); }

// Ready starts disabled and stays so until SetData or the first seat list enables it.
void MultiplayerInvitedUI::Awake() {
  FadingUI<MultiplayerInvitedUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  seats_.Bind(root.Find("Panel/Seats"));
  status_ = TextAt(root, "Panel/Status");
  readyButtonText_ = TextAt(root, "Panel/Ready/Label");
  if (engine::GameObject* ready = root.Find("Panel/Ready")) readyButton_ = ready->GetComponent<engine::Button>();
  ShowRules(root);
  SetStatus("", kReady, false);
  engine::BindButtons(
      root, [this](const engine::GameObject& control) { OnButtonPressed(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void MultiplayerInvitedUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  auto& events = MultiplayerHandler::Events();
  // The order matters, since OnDestroy unsubscribes by these four positions.
  subscriptions_ = {
      events.OnSearchStartEvent.Subscribe([this](const std::string& sender, const Json&) { OnSearchStart(sender); }),
      events.OnHostClosedEvent.Subscribe([this](const std::string& sender, const Json&) {
        if (sender == inviterUserId_) {
          OnHostClosedGame(sender);
        } else {
          Ignore(sender, "a closed game");
        }
      }),
      events.OnUserStatusEvent.Subscribe([this](const std::string& user, int status) {
        // A host who drops offline is handled like one who closed the game, as no closing message
        // may come from a lost device.
        if (status == MultiplayerHandler::kOffline && user == inviterUserId_) OnHostClosedGame(user);
      }),
      events.OnLoadSceneEvent.Subscribe([this](const std::string& sender, const Json&) { OnLoadScene(sender); }),
  };
  if (MultiplayerDataController* match = MultiplayerDataController::Instance()) {
    const engine::Ref<MultiplayerInvitedUI> self(this);
    // The reference is checked on each call, so a seat list that comes after the lobby has gone is
    // dropped.
    match->SetProfiles([self](const std::vector<OnlinePlayerData>& seats) {
      if (MultiplayerInvitedUI* lobby = self.get()) lobby->OnSeats(seats);
    });
  }
}

void MultiplayerInvitedUI::OnDestroy() {
  FadingUI<MultiplayerInvitedUI>::OnDestroy();
  auto& events = MultiplayerHandler::Events();
  if (subscriptions_.size() == 4) {
    events.OnSearchStartEvent.Unsubscribe(subscriptions_[0]);
    events.OnHostClosedEvent.Unsubscribe(subscriptions_[1]);
    events.OnUserStatusEvent.Unsubscribe(subscriptions_[2]);
    events.OnLoadSceneEvent.Unsubscribe(subscriptions_[3]);
  }
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  // When a match is starting the callback is left as it is, since the controller goes on into the
  // match.
  if (match && !matchStarting_) match->OnlinePlayersUpdateCallback = nullptr;
  if (!matchStarting_) {
    // Closed without a match: give up what the lobby held.
    MultiplayerHandler* connection = MultiplayerHandler::Instance();
    const GameMode mode = MatchSettings::Current().Mode;
    // What is given up depends on the mode: LAN drops the whole connection, a custom game leaves
    // its room, and otherwise the host is told of the refusal. The refusal is skipped when the
    // host's id was cleared because the host had already gone.
    if (connection && mode == GameMode::LAN) {
      connection->Disconnect();
    } else if (connection && mode == GameMode::Custom) {
      connection->LeaveCurrentRoom();
    } else if (connection && !inviterUserId_.empty() && inviterUserId_ != GotInviteFromNewUser) {
      RefuseInvitation(inviterUserId_);
    }
  }
  // Runs last, after the lobby's subscriptions are dropped, so the next screen does not share
  // events with this one.
  if (auto action = std::exchange(onDestroyCallback_, {})) action();
}

// Data that is not an object or has no string under "I" is turned down before anything is changed.
// The "I" value becomes the id that later events are compared with.
void MultiplayerInvitedUI::SetData(const Json& data) {
  if (!data.is_object() || !data.value("I", Json()).is_string()) {
    engine::DeviceLog().Warning("Invited lobby: the host's data names no host");
    return;
  }
  inviterUserId_ = data["I"].get<std::string>();
  // Missing fields get defaults, null for "N" and "A", "" for "F" and "0" for "f", so the seat
  // view receives a profile with all four keys.
  hostProfile_ = Json{{"N", data.value("N", Json())}, {"A", data.value("A", Json())},
                      {"F", data.value("F", Json(""))}, {"f", data.value("f", Json("0"))}};
  // Applied before the rules are shown and before the mode switch below. If it fails, the switch
  // goes by the mode already set.
  if (const Json type = data.value("T", Json()); !type.is_string() || !SetRoomProperties(type.get<std::string>())) {
    engine::DeviceLog().Warning("Invited lobby: the room type is unreadable; the current rules stay");
  }
  ShowRules(gameObject());
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection) {
    // AddFriends is given the whole present list, with the host added only if not yet in it, so
    // nobody is dropped or listed twice.
    std::vector<std::string> followed = connection->UserFriendIds;
    if (std::find(followed.begin(), followed.end(), inviterUserId_) == followed.end()) followed.push_back(inviterUserId_);
    connection->AddFriends(followed);
  }
  seats_.Show(0, LocalPlayerProfile());
  switch (MatchSettings::Current().Mode) {
    case GameMode::Default:
      // Kept until OnSearchStart, which hands it on to the joining screen's confirm callback.
      eventChallenge_ = EventChallengeOf(data);
      seats_.Show(2, hostProfile_);
      SetStatus(kPressReady, kReady, true);
      break;
    case GameMode::Custom: {
      const Json room = data.value("R", Json());
      // The room name comes from the host's message, so it is checked before it is joined. Without
      // a usable one the lobby stays open with its status unchanged.
      if (!connection || !room.is_string() || !IsUsableRoomName(room.get<std::string>())) {
        engine::DeviceLog().Warning("Invited lobby: the custom room's confirmation names no usable room");
        break;
      }
      // Ready is not enabled here; that happens in OnSeats, once the host's seat list arrives.
      connection->JoinNewRoomAndLeaveOlder(room.get<std::string>(), {});
      break;
    }
    case GameMode::LAN:
      seats_.Show(2, hostProfile_);
      SetStatus(kWaitingForSlot, kNotInvitedYet, false);
      break;
  }
}

// Ready is unlocked only if it is still disabled. A guest who has already pressed it has an
// enabled button, so later seat lists do not put the text back to the first prompt.
void MultiplayerInvitedUI::OnSeats(const std::vector<OnlinePlayerData>& seats) {
  seats_.ShowSeats(seats, true);
  if (readyButton_ && !readyButton_->interactable && !loadSceneCommandReceived_) SetStatus(kPressReady, kReady, true);
}

void MultiplayerInvitedUI::SetStatus(const std::string& status, const std::string& button, bool enabled) {
  if (status_) SetLocalizedText(*status_, status);
  if (readyButtonText_) SetLocalizedText(*readyButtonText_, button);
  if (readyButton_) readyButton_->interactable = enabled;
}

void MultiplayerInvitedUI::OnButtonPressed(const engine::GameObject& control) {
  const std::string& name = control.Name();
  if (name == "Ready") {
    // Without a host there is nobody to tell, and after a load command the choice no longer
    // matters.
    if (loadSceneCommandReceived_ || inviterUserId_.empty()) return;
    isReady_ = !isReady_;
    // The label names what the next press will do: once ready, the status says the guest is
    // waiting and the button offers kNotReady.
    SetStatus(isReady_ ? kWaitingForStart : kPressReady, isReady_ ? kNotReady : kReady, true);
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->SendReadyStatus(inviterUserId_, isReady_);
  } else if (name == "Close") {
    CloseWith({});
  }
}

// Applies to the default mode only; in the other modes the match begins with a scene load. Setting
// matchStarting_ before closing keeps OnDestroy from refusing the invitation that is being taken
// up.
void MultiplayerInvitedUI::OnSearchStart(const std::string& sender) {
  if (sender != inviterUserId_) return Ignore(sender, "a search start");
  if (MatchSettings::Current().Mode != GameMode::Default || loadSceneCommandReceived_) return;
  matchStarting_ = true;
  const std::string host = inviterUserId_;
  const Json profile = hostProfile_;
  // The action runs while the lobby is being destroyed, so it holds copies of the host, profile
  // and challenge and does not touch this object.
  CloseWith([host, profile, challenge = eventChallenge_] {
    MultiplayerJoiningUI* search = MultiplayerJoiningUI::ShowUI();
    if (!search) return;
    search->SetConfirmCallBack([challenge] {
      MainMenuUI* menu = MainMenuUI::Instance();
      if (!menu) return;
      // The challenge is announced before the scene load, and only when the host named a readable
      // one.
      if (const auto& play = MenuHooks::Current().playInvitedChallenge; play && !challenge.empty()) play(challenge);
      menu->LoadMultiplayerScene();
    });
    search->Search().JoinInvitedRoom(host, profile);
  });
}

// A second notice, such as going offline after a closing message, finds the id already cleared and
// shows no second popup. Once a load command has come, the host's leaving is ignored here.
void MultiplayerInvitedUI::OnHostClosedGame(const std::string& userId) {
  if (userId.empty() || userId != inviterUserId_ || loadSceneCommandReceived_) return;
  // The host is gone: nothing to refuse any more.
  inviterUserId_.clear();
  ShowGameClosedPopup();
}

void MultiplayerInvitedUI::OnLoadScene(const std::string& sender) {
  if (loadSceneCommandReceived_) return;
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // In a custom room the command may carry the room master's id, so that is accepted beside the
  // inviter's.
  if (!connection || (sender != inviterUserId_ && sender != connection->MasterUserId)) {
    return Ignore(sender, "a scene load");
  }
  // Set before the routine starts, so a repeated command cannot start a second load.
  loadSceneCommandReceived_ = true;
  if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->IsMultiplayer = true;
  StartRoutine(LoadWhenSeated());
}

// The load command can arrive before the seat list, so this waits for all kSeatCount seats. The
// wait is bounded in real time, and running out shows the game-ended popup in place of a match
// with missing seats.
engine::Routine MultiplayerInvitedUI::LoadWhenSeated() {
  const auto seated = [] {
    const MultiplayerDataController* match = MultiplayerDataController::Instance();
    return match && match->SeatCount() == kSeatCount;
  };
  const double deadline = engine::CurrentDevice().GetClock().RealTime() + kSeatListWaitSeconds;
  co_await engine::WaitUntil([&] { return seated() || engine::CurrentDevice().GetClock().RealTime() >= deadline; });
  // Looked up again after the wait, since the controller may have changed or gone while the
  // routine was suspended.
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  if (!seated() || !match) {
    engine::DeviceLog().Warning("Invited lobby: the host's seat list never came");
    ShowGameEndedPopup();
    co_return;
  }
  seats_.ShowSeats(match->OnlinePlayers, false);
  co_await engine::WaitForRealSeconds(kShowSeatsSeconds);
  // Set only now, so a lobby closed during the waits above still gives up its room or connection
  // in OnDestroy.
  matchStarting_ = true;
  // Saving the room and marking the game as played with friends both come before the scene load,
  // so the match finds them in place.
  CloseWith([] {
    if (MultiplayerDataController* data = MultiplayerDataController::Instance()) data->SaveCurrentRoomInfo();
    MatchSettings::Current().IsPlayingWithFriend = true;
    if (MainMenuUI* menu = MainMenuUI::Instance()) menu->LoadMultiplayerScene();
  });
}

// The first call decides what follows; a later one is dropped together with its action. An empty
// action, as from the Close button, means nothing follows.
void MultiplayerInvitedUI::CloseWith(std::function<void()> action) {
  if (closing_) return;
  closing_ = true;
  onDestroyCallback_ = std::move(action);
  ScreenManager::Close(*this);
}

}  // namespace quorrel
