/*
 * Runs the host's side of a LAN room, from announcing it to loading the match. Awake wires the
 * slot handler's callbacks, and Start follows the connection's events before connecting. Arriving
 * details put a user in joined_, an invitation moves it into a slot and invited_, and each such
 * change redraws the seats or the nearby list. The slot handler reports readiness through
 * OnReadyStatusChange, which unlocks LoadScene. Whether matchToLoad_ is set by the time of
 * OnDestroy decides if the LAN connection survives the screen.
 */
#include "lan/screens/LocalMultiplayerRoomHost.h"

#include <algorithm>

#include "common/StringFormatMethods.h"
#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "lan/LanConnection.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/seats/LobbySeating.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Profile cards' length.
constexpr int kShownNameLength = 12;

std::string NameOf(const nlohmann::json& profile) {
  return StringFormatMethods::GetShortString(ReadSeatProfile(profile).name, kShownNameLength);
}

// Subscribes the handler and returns the action that undoes it, so events of different types fit
// in one list. The event is held by reference and must outlive that action.
template <class Event, class Handler>
std::function<void()> Follow(Event& event, Handler handler) {
  const int id = event.Subscribe(std::move(handler));
  return [&event, id] { event.Unsubscribe(id); };
}

bool Contains(const std::vector<std::string>& users, const std::string& user) {
  return std::find(users.begin(), users.end(), user) != users.end();
}

}  // namespace

LocalMultiplayerRoomHost* LocalMultiplayerRoomHost::ShowUI() { return CreateScreen(kTemplatePath); }

// Looked up at each use instead of being stored. The cast gives null when there is no handler or
// when the current one is not the LAN kind, so callers test the result.
LocalMultiplayerHandler* LocalMultiplayerRoomHost::Connection() const {
  return dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
}

void LocalMultiplayerRoomHost::Awake() {
  FadingUI<LocalMultiplayerRoomHost>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  startButtonText_ = TextAt(root, "Panel/Start/Label");
  if (engine::GameObject* start = root.Find("Panel/Start")) startButton_ = start->GetComponent<engine::Button>();
  playerRef_ = root.Find("Panel/Nearby/Viewport/Content/PlayerRef");
  engine::BindButtons(
      *root.Find("Panel"),
      [this](const engine::GameObject& control) {
        if (control.Name() == "Start" || control.Name() == "Close") OnButtonPressed(control);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });

  slotHandler_ = &root.AddComponent<MultiplayerSlotHandler>();
  // Empty seats are the computer's: the host may start with any number of players.
  slotHandler_->ignoreEmptySlots = true;
  // The callbacks below hold this reference and test it before touching the screen, so one that
  // fires after the screen is gone does nothing.
  const engine::Ref<LocalMultiplayerRoomHost> self(this);
  slotHandler_->inviteSource = {
      .hasCandidates = [self] { return self && !self->joined_.empty(); },
      .openInviteList = {},
      .profileOf = [self](const std::string& user) -> std::optional<nlohmann::json> {
        LocalMultiplayerHandler* connection = self ? self->Connection() : nullptr;
        // A profile is given only for a user in joined_ whose details the connection still holds;
        // for others the slot handler gets no value.
        if (!connection || !Contains(self->joined_, user)) return std::nullopt;
        const auto details = connection->PlayersData.find(user);
        if (details == connection->PlayersData.end()) return std::nullopt;
        return details->second.profile;
      },
      .markInvited =
          [self](const std::string& user, bool invited) {
            if (!self) return;
            // Erasing before adding keeps a user in the list at most once, even when it is marked
            // invited twice in a row.
            std::erase(self->invited_, user);
            if (invited) self->invited_.push_back(user);
          },
  };
  slotHandler_->OnReadyStatusChange = [self](bool ready) {
    if (self) self->OnReadyStatusChange(ready);
  };
  slotHandler_->OnSlotInviteConfirm = [self](const std::string& user) {
    // Admitting the player reports it as entered, which sends the seat list.
    if (LocalMultiplayerHandler* connection = self ? self->Connection() : nullptr) connection->UserSlotConfirmed(user);
  };
  // A slot change affects both views: the seats themselves, and nearby rows, which hide invited
  // users and enable Invite only while a slot is free.
  slotHandler_->onChanged = [self] {
    if (!self) return;
    self->ShowSlots();
    self->ShowNearbyPlayers();
  };
}

void LocalMultiplayerRoomHost::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  engine::GameObject& root = gameObject();
  ShowRules(root);

  // Subscribed before ConnectToLAN, so that events raised while the connection is being set up
  // already reach the room.
  const engine::Ref<LocalMultiplayerRoomHost> self(this);
  auto& events = MultiplayerHandler::Events();
  unsubscribe_.push_back(Follow(events.OnUserDetailsEvent, [self](const std::string& user, const nlohmann::json&) {
    if (LocalMultiplayerRoomHost* room = self.get()) room->OnDetails(user);
  }));
  unsubscribe_.push_back(Follow(events.OnPlayerJoinedOrLeft, [self](const std::string& user, bool entered) {
    if (LocalMultiplayerRoomHost* room = self.get()) room->OnUserEnteredOrLeft(user, entered);
  }));

  // Hosting starts the announcements; the host is the room's master.
  LocalMultiplayerHandler* connection = ConnectToLAN(LocalMultiplayerHandler::kHost);
  const LocalNetworkDiscovery* discovery = connection ? connection->Discovery() : nullptr;
  // Without an announcing discovery only the text of the empty list changes. Set-up goes on,
  // because the room can still be used against the computer.
  if (!discovery || !discovery->IsServer) {
    if (engine::Text* empty = TextAt(root, "Panel/NearbyEmpty")) SetLocalizedText(*empty, kNoNetworkText);
  }
  if (engine::Text* own = TextAt(root, "Panel/Seats/Seat0/Name")) own->text = NameOf(LocalPlayer::Current().shortProfile);
  if (engine::Text* ownState = TextAt(root, "Panel/Seats/Seat0/State")) SetLocalizedText(*ownState, "HOST");
  ShowSlots();
  ShowNearbyPlayers();
  slotHandler_->CheckIfAllReady();
}

void LocalMultiplayerRoomHost::OnDestroy() {
  // Undone before Disconnect, so events it may raise do not reach a screen that is being torn
  // down.
  for (const auto& unsubscribe : unsubscribe_) unsubscribe();
  unsubscribe_.clear();
  // Closed without a match to load: back to the chat service.
  if (!matchToLoad_) {
    if (LocalMultiplayerHandler* connection = Connection()) connection->Disconnect();
  }
  FadingUI<LocalMultiplayerRoomHost>::OnDestroy();
}

void LocalMultiplayerRoomHost::OnButtonPressed(const engine::GameObject& control) {
  if (closing_) return;
  if (control.Name() == "Start") {
    if (ready_) LoadScene();
  } else if (control.Name() == "Close") {
    Close();
  }
}

// The first details from a user make it a nearby player; later ones return early. This keeps
// joined_ free of duplicates and in order of arrival.
void LocalMultiplayerRoomHost::OnDetails(const std::string& userId) {
  if (closing_ || Contains(joined_, userId)) return;
  joined_.push_back(userId);
  ShowNearbyPlayers();
  slotHandler_->CheckIfAllReady();
}

// Slots are tried from 0 upwards and the first free one settles the result. If slot 0 is taken and
// slot 1 is free, slot 1 gets the invitation and its answer is returned, even when that is false.
// A user already in invited_ is refused, so nobody is placed twice.
bool LocalMultiplayerRoomHost::InviteIntoFreeSlot(const std::string& userId) {
  if (closing_ || !Contains(joined_, userId) || Contains(invited_, userId)) return false;
  for (int slot = 0; slot < MultiplayerSlotHandler::kSlotCount; ++slot) {
    if (!slotHandler_->ProfileAt(slot).IsFree()) continue;
    const bool invited = slotHandler_->InviteIntoSlot(slot, userId);
    // Nobody may start while an invitation is unanswered.
    slotHandler_->CheckIfAllReady();
    return invited;
  }
  return false;
}

void LocalMultiplayerRoomHost::OnUserEnteredOrLeft(const std::string& userId, bool entered) {
  if (closing_) return;
  if (!entered) {
    // Removed before the slot handler is told, so that hasCandidates and profileOf no longer offer
    // this user if the handler calls them while freeing the seat.
    std::erase(joined_, userId);
    slotHandler_->OnFriendDisconnected(userId);
    // Redrawn here as well, because a player who left without ever holding a slot must also vanish
    // from the list.
    ShowNearbyPlayers();
  } else if (const int slot = slotHandler_->SlotOf(userId); slot >= 0) {
    // A player back on a new connection (its app restarted) starts its lobby anew, not ready.
    slotHandler_->slots[static_cast<std::size_t>(slot)].isReady = false;
    slotHandler_->CheckIfAllReady();
    ShowSlots();
  }
  // Sent after every arrival and departure, whether or not the user has a slot, and only once the
  // slots above are up to date.
  SendOnlinePlayerData(*slotHandler_);
}

// Keeps ready_, the label and the button in step; OnButtonPressed checks ready_ before loading.
// Once the screen is closing, changes are ignored, so the loading label stays.
void LocalMultiplayerRoomHost::OnReadyStatusChange(bool ready) {
  if (closing_) return;
  ready_ = ready;
  if (startButtonText_) SetLocalizedText(*startButtonText_, ready ? kStartText : kNotReadyText);
  EnableStart(ready);
}

void LocalMultiplayerRoomHost::EnableStart(bool enabled) {
  if (!startButton_) return;
  startButton_->interactable = enabled;  // the renderer dims it while it cannot be pressed
}

// The order matters: unseated players are turned away, the final seat list goes out, then the
// scene-load command, and only then does the screen close and the confirm action run. Without a
// data controller nothing happens and the room stays open.
void LocalMultiplayerRoomHost::LoadScene() {
  LocalMultiplayerHandler* connection = Connection();
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  if (closing_ || !controller) return;
  if (startButtonText_) SetLocalizedText(*startButtonText_, kLoadingText);
  EnableStart(false);
  // Players who joined but were not seated would wait for a slot that never comes.
  if (connection) {
    for (const std::string& user : joined_) {
      if (slotHandler_->SlotOf(user) < 0) connection->SendSearchStartOrHostClosedCommand(user, false);
    }
  }
  SendOnlinePlayerData(*slotHandler_);
  // With no connection the && skips the call and the match is not multiplayer. With one, a true
  // result from the call also means single player, and only a false result makes IsMultiplayer
  // true.
  controller->IsMultiplayer = connection && !connection->DisconnectIfSinglePlayerOrSendSceneLoadCommand();
  // The host does not hear its own scene-load command: it loads the match at once.
  matchToLoad_ = true;
  if (controller->IsMultiplayer) controller->SaveCurrentRoomInfo();
  // Copied to a local because Close can lead to this screen's destruction, while the action is
  // still needed afterwards.
  const std::function<void()> confirm = confirmCallback_;
  // matchToLoad_ has to be set by now: otherwise OnDestroy would disconnect the players just as
  // the match loads.
  Close();
  if (confirm) {
    confirm();
  } else {
    engine::DeviceLog().Warning("LAN room: no confirm action to load the match");
  }
}

// Each slot is one of three cases. A placed slot shows its player and readiness, one that is
// neither free nor a bot is an unanswered invitation, and a free or bot slot keeps the defaults
// set at the top of the loop.
void LocalMultiplayerRoomHost::ShowSlots() {
  engine::GameObject& root = gameObject();
  const LocalMultiplayerHandler* connection = Connection();
  for (int k = 0; k < MultiplayerSlotHandler::kSlotCount; ++k) {
    const LobbySlot& slot = slotHandler_->ProfileAt(k);
    std::string name = Localized(kEmptySlotText);
    std::string state = "COMPUTER PLAYS";
    if (slot.IsPlaced()) {
      name = NameOf(slot.profile);
      state = slot.isReady ? "READY" : "NOT READY";
    } else if (!slot.IsFree() && !slot.IsBot()) {
      // Without a connection this is an empty iterator that must not be compared; the next line
      // tests connection first for that reason. If no details are found, the seat keeps the
      // empty-seat name but still shows as invited.
      const auto details = connection ? connection->PlayersData.find(slot.userId) : decltype(connection->PlayersData)::const_iterator{};
      if (connection && details != connection->PlayersData.end()) name = NameOf(details->second.profile);
      state = "INVITED";
    }
    const std::string path = "Panel/Seats/Slot" + std::to_string(k);
    if (engine::Text* shownName = TextAt(root, path + "/Name")) shownName->text = name;
    if (engine::Text* shownState = TextAt(root, path + "/State")) SetLocalizedText(*shownState, state);
  }
}

// Rebuilds the whole list: every row except the template PlayerRef is destroyed, then one is
// cloned for each joined, uninvited user with known details.
void LocalMultiplayerRoomHost::ShowNearbyPlayers() {
  if (!playerRef_) return;
  engine::GameObject* content = playerRef_->Parent();
  engine::World& world = gameObject().GetWorld();
  // Rows are gathered first and destroyed in a second loop, so the child list is not changed while
  // it is being walked.
  std::vector<engine::GameObject*> old;
  for (const auto& child : content->Children()) {
    if (child.get() != playerRef_) old.push_back(child.get());
  }
  for (engine::GameObject* row : old) world.Destroy(row);
  const LocalMultiplayerHandler* connection = Connection();
  bool slotFree = false;
  // One answer serves all rows: a single free slot enables every Invite button, and a full room
  // disables them all.
  for (int k = 0; k < MultiplayerSlotHandler::kSlotCount; ++k) slotFree = slotFree || slotHandler_->ProfileAt(k).IsFree();
  bool anyListed = false;
  for (const std::string& user : joined_) {
    if (Contains(invited_, user) || !connection) continue;
    const auto details = connection->PlayersData.find(user);
    if (details == connection->PlayersData.end()) continue;
    anyListed = true;
    engine::GameObject& row = GetClonedSibling(*playerRef_);
    row.SetName("Player " + user);
    if (engine::Text* name = TextAt(row, "Name")) name->text = NameOf(details->second.profile);
    if (engine::GameObject* invite = row.Find("Invite")) {
      if (auto* button = invite->GetComponent<engine::Button>()) button->interactable = slotFree;
    }
    const engine::Ref<LocalMultiplayerRoomHost> self(this);
    // The handler captures the user id by value, since the loop's reference points into joined_,
    // which can change before the button is pressed.
    engine::BindButtons(
        row,
        [self, user](const engine::GameObject&) {
          if (LocalMultiplayerRoomHost* room = self.get()) room->InviteIntoFreeSlot(user);
        },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
  // Depends on rows shown, not on joined_: with two players joined and both invited, no row is
  // added and the text appears.
  if (engine::GameObject* empty = gameObject().Find("Panel/NearbyEmpty")) empty->SetActive(!anyListed);
}

void LocalMultiplayerRoomHost::Close() {
  // The Close button and LoadScene both end here, and only the first call asks the ScreenManager
  // to close.
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
