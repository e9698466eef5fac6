/*
 * Runs the host's side of a private room from opening it to loading the match. Start subscribes to
 * the connection's events and joins a newly named room; from then on each arrival or departure
 * makes the master send the seats again. Pressing Start locks the screen, sends the seats and then
 * either loads at once or waits for the host's own scene-load command to come back. Both ways end
 * in LoadMatch, which closes the screen and leaves the confirm callback for OnDestroy. The
 * starting_, loadingMatch_ and closing_ flags only ever go from false to true, so each stage
 * happens once.
 */
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"

#include "economy/inventory/InventoryHandler.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/lobby/HostLobbyParts.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/matchmaking/ChannelNames.h"
#include "multiplayer/seats/LobbySeating.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "remote_content/localization/LocalizationSetter.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

}  // namespace

MultiplayerCustomRoomUI* MultiplayerCustomRoomUI::ShowUI() { return CreateScreen(kTemplatePath); }

// The template must hold a slot handler, which is used here and later without a check; the start
// label and button may be absent.
void MultiplayerCustomRoomUI::Awake() {
  FadingUI<MultiplayerCustomRoomUI>::Awake();
  const HostLobbyParts parts = FindHostLobbyParts(gameObject());
  slotHandler_ = parts.slots;
  startButtonText_ = parts.startLabel;
  startButton_ = parts.startButton;
  WireHostLobby(
      *this, seats_, *slotHandler_, [this](bool ready) { OnReadyStatusChange(ready); },
      [this](const engine::GameObject& control) { OnButtonPressed(control); });
}

void MultiplayerCustomRoomUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  slotHandler_->CheckIfAllReady();
  auto& events = MultiplayerHandler::Events();
  // OnDestroy unsubscribes by position, so the order here must match the indexes there.
  // Subscribing comes before joining, so that events raised by the join are heard.
  subscriptions_ = {
      events.OnPlayerJoinedOrLeft.Subscribe([this](const std::string& user, bool joined) { OnPlayerJoinedOrLeft(user, joined); }),
      events.OnLoadSceneEvent.Subscribe([this](const std::string& sender, const Json&) { OnLoadScene(sender); }),
  };
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!connection) return;
  const engine::Ref<MultiplayerCustomRoomUI> self(this);
  // The answer may come after the screen or the connection has gone, so both are looked up again.
  // A failed join is only logged and the screen stays open.
  connection->JoinNewRoomAndLeaveOlder(NewGameRoomName(engine::CurrentDevice().Random()), [self](bool joined) {
    MultiplayerHandler* current = MultiplayerHandler::Instance();
    if (!self || !current) return;
    if (joined) {
      current->MasterUserId = current->UserId;
    } else {
      engine::DeviceLog().Warning("Custom room: the new room could not be made");
    }
  });
}

void MultiplayerCustomRoomUI::OnDestroy() {
  FadingUI<MultiplayerCustomRoomUI>::OnDestroy();
  auto& events = MultiplayerHandler::Events();
  // Start may not have run before the screen is destroyed, and then there is nothing to
  // unsubscribe.
  if (subscriptions_.size() == 2) {
    events.OnPlayerJoinedOrLeft.Unsubscribe(subscriptions_[0]);
    events.OnLoadSceneEvent.Unsubscribe(subscriptions_[1]);
  }
  // When a match is loading the connection is left alone, because the match goes on in the same
  // room.
  if (!loadingMatch_) {
    // Closed without a match: the room and its seats are given up.
    if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->Disconnect();
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->Disconnect();
  }
  if (auto action = std::exchange(onDestroyCallback_, {})) action();
}

void MultiplayerCustomRoomUI::AddPermanentBotOpponents() { slotHandler_->AddPermanentBotOpponents(); }

// Once starting, a late change of readiness must not replace the loading label or enable the
// button again.
void MultiplayerCustomRoomUI::OnReadyStatusChange(bool ready) {
  if (starting_) return;
  if (startButtonText_) SetLocalizedText(*startButtonText_, ready ? kStart : kNotReady);
  if (startButton_) startButton_->interactable = ready;
}

void MultiplayerCustomRoomUI::OnButtonPressed(const engine::GameObject& control) {
  const std::string& name = control.Name();
  // Covers every control, so the host cannot close the screen or change the slots between Start
  // and the match.
  if (starting_) return;
  if (name == "Start") {
    StartMatch();
  } else if (name == "Close") {
    Close();
  } else if (name == "AddBots") {
    slotHandler_->AddBots();
  } else if (name == "RemoveBots") {
    slotHandler_->RemoveBots();
  } else if (name.size() == 5 && name.starts_with("Slot") && name[4] >= '0' && name[4] < '3') {
    // The name check lets through only "Slot0" to "Slot2", so "Slot2" gives 2, while "Slot3" and
    // "Slot10" are passed over.
    ClickSlot(*slotHandler_, name[4] - '0');
  }
}

void MultiplayerCustomRoomUI::OnPlayerJoinedOrLeft(const std::string& userId, bool joined) {
  if (starting_) return;
  // The slot handler hears of the departure before the seats are sent, so that the new list can
  // take it into account.
  if (!joined) slotHandler_->OnFriendDisconnected(userId);
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection && connection->IsMaster()) SendOnlinePlayerData(*slotHandler_);
}

// The seats go out before the load command, because guests hold back their own load until they
// have a full seat list.
void MultiplayerCustomRoomUI::StartMatch() {
  if (!slotHandler_->CheckIfAllReady()) return;
  starting_ = true;
  if (startButtonText_) SetLocalizedText(*startButtonText_, kLoading);
  if (startButton_) startButton_->interactable = false;
  SendOnlinePlayerData(*slotHandler_);
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  // Having no connection counts as being alone. IsMultiplayer must be set before LoadMatch, which
  // reads it to decide whether the room is saved.
  const bool alone = !connection || connection->DisconnectIfSinglePlayerOrSendSceneLoadCommand();
  if (match) match->IsMultiplayer = !alone;
  // With others, the scene-load broadcast comes back to this device and loads the match.
  if (alone) LoadMatch();
}

void MultiplayerCustomRoomUI::OnLoadScene(const std::string& sender) {
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // Only this room's own command: the host is its master.
  if (!starting_ || !connection || sender != connection->UserId) {
    engine::DeviceLog().Warning("Custom room: ignored a scene load from \"" + engine::QuoteForLog(sender) + "\"");
    return;
  }
  LoadMatch();
}

// The callback and the multiplayer flag are copied into the closing action, which runs from
// OnDestroy. There the room info is saved first and the confirm callback called after it.
void MultiplayerCustomRoomUI::LoadMatch() {
  if (loadingMatch_) return;
  loadingMatch_ = true;
  UseRoomCard();
  const MultiplayerDataController* match = MultiplayerDataController::Instance();
  const bool multiplayer = match && match->IsMultiplayer;
  std::function<void()> confirm = confirmCallback_;
  onDestroyCallback_ = [confirm, multiplayer] {
    if (multiplayer) {
      if (MultiplayerDataController* data = MultiplayerDataController::Instance()) data->SaveCurrentRoomInfo();
    }
    if (confirm) confirm();
  };
  Close();
}

void MultiplayerCustomRoomUI::UseRoomCard() {
  if (!shouldConsumeRoomCard_ || roomCardUsed_) return;
  // Set before the card is taken, so a failed attempt is not repeated. A missing card is logged
  // and the match still loads.
  roomCardUsed_ = true;
  InventoryHandler* inventory = InventoryHandler::Instance();
  if (!inventory || !inventory->ConsumeItem(InventoryHandler::C_Room)) {
    engine::DeviceLog().Warning("Custom room: no room card was left to use");
  }
}

void MultiplayerCustomRoomUI::Close() {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
}

}  // namespace quorrel
