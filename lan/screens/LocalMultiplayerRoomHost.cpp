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
#include "multiplayer/RoomType.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

// The slots in the order their players take positions 1, 2 and 3 of the seat list: slot 0, the
// partner, sits opposite the host.
constexpr std::array<std::size_t, 3> kSlotsBySeatPosition = {1, 0, 2};

engine::Text* TextAt(engine::GameObject& root, const std::string& path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

// Profile cards' length.
constexpr int kShownNameLength = 12;

std::string NameOf(const nlohmann::json& profile) {
  if (!profile.is_object()) return {};
  const auto name = profile.find("N");
  return name != profile.end() && name->is_string() ? StringFormatMethods::GetShortString(name->get<std::string>(), kShownNameLength)
                                                    : std::string();
}

template <class Event, class Handler>
std::function<void()> Follow(Event& event, Handler handler) {
  const int id = event.Subscribe(std::move(handler));
  return [&event, id] { event.Unsubscribe(id); };
}

}  // namespace

LocalMultiplayerRoomHost* LocalMultiplayerRoomHost::ShowUI() { return CreateScreen(kTemplatePath); }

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
}

void LocalMultiplayerRoomHost::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  engine::GameObject& root = gameObject();
  if (engine::Text* gameType = TextAt(root, "Panel/GameType")) gameType->text = std::string(GetGameType());
  if (engine::GameObject* vs = root.Find("Panel/Seats/VS")) vs->SetActive(MatchSettings::Current().Is2v2);

  const engine::Ref<LocalMultiplayerRoomHost> self(this);
  auto& events = MultiplayerHandler::Events();
  unsubscribe_.push_back(Follow(events.OnUserDetailsEvent, [self](const std::string& user, const nlohmann::json&) {
    LocalMultiplayerRoomHost* room = self.get();
    if (!room || room->SlotOf(user) || std::find(room->nearby_.begin(), room->nearby_.end(), user) != room->nearby_.end()) return;
    room->nearby_.push_back(user);
    room->ShowNearbyPlayers();
  }));
  unsubscribe_.push_back(Follow(events.OnUserInvitationResponseEvent, [self](const std::string& user, const nlohmann::json& answer) {
    if (LocalMultiplayerRoomHost* room = self.get()) room->OnInvitationAnswer(user, answer);
  }));
  unsubscribe_.push_back(Follow(events.OnReadyStatusEvent, [self](const std::string& user, const nlohmann::json& answer) {
    if (LocalMultiplayerRoomHost* room = self.get()) room->OnReadyAnswer(user, answer);
  }));
  unsubscribe_.push_back(Follow(events.OnPlayerJoinedOrLeft, [self](const std::string& user, bool entered) {
    if (LocalMultiplayerRoomHost* room = self.get()) room->OnUserEnteredOrLeft(user, entered);
  }));

  // Hosting starts the announcements; the host is the room's master.
  LocalMultiplayerHandler* connection = ConnectToLAN(LocalMultiplayerHandler::kHost);
  const LocalNetworkDiscovery* discovery = connection ? connection->Discovery() : nullptr;
  if (!discovery || !discovery->IsServer) {
    if (engine::Text* empty = TextAt(root, "Panel/NearbyEmpty")) empty->text = kNoNetworkText;
  }
  if (engine::Text* own = TextAt(root, "Panel/Seats/Seat0/Name")) own->text = NameOf(LocalPlayer::Current().shortProfile);
  if (engine::Text* ownState = TextAt(root, "Panel/Seats/Seat0/State")) ownState->text = "HOST";
  ShowSlots();
  ShowNearbyPlayers();
  CheckIfAllReady();
}

void LocalMultiplayerRoomHost::OnDestroy() {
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
    if (IsReady()) LoadScene();
  } else if (control.Name() == "Close") {
    Close();
  }
}

LocalMultiplayerRoomHost::Slot* LocalMultiplayerRoomHost::SlotOf(const std::string& userId) {
  if (userId.empty()) return nullptr;
  for (Slot& slot : slots_) {
    if (slot.userId == userId) return &slot;
  }
  return nullptr;
}

bool LocalMultiplayerRoomHost::InviteIntoFreeSlot(const std::string& userId) {
  LocalMultiplayerHandler* connection = Connection();
  if (closing_ || !connection || SlotOf(userId) || !connection->PlayersData.contains(userId)) return false;
  const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.userId.empty(); });
  if (free == slots_.end()) return false;
  free->userId = userId;
  free->profile = connection->PlayersData[userId].profile;
  free->IsInvited = true;
  std::erase(nearby_, userId);
  connection->SendInviteToUser(userId);
  ShowSlots();
  ShowNearbyPlayers();
  CheckIfAllReady();
  return true;
}

void LocalMultiplayerRoomHost::OnInvitationAnswer(const std::string& userId, const nlohmann::json& answer) {
  Slot* slot = SlotOf(userId);
  LocalMultiplayerHandler* connection = Connection();
  if (!slot || slot->IsPlaced || !connection) return;
  const auto action = answer.find(MultiplayerHandler::K_InviteAction);
  const bool accepted = action != answer.end() && action->is_string() && *action == MultiplayerHandler::V_Accept;
  if (!accepted || !connection->PlayersData.contains(userId)) {
    FreeSlot(*slot);
    if (connection->PlayersData.contains(userId)) nearby_.push_back(userId);
  } else {
    slot->IsPlaced = true;
    connection->SendInviteResponseConfirmation(userId);
    MatchSettings::Current().IsPlayingWithFriend = true;
    // Admitting the player reports it as entered, which sends the seat list.
    connection->UserSlotConfirmed(userId);
  }
  ShowSlots();
  ShowNearbyPlayers();
  CheckIfAllReady();
}

void LocalMultiplayerRoomHost::OnReadyAnswer(const std::string& userId, const nlohmann::json& answer) {
  if (Slot* slot = SlotOf(userId); slot && slot->IsPlaced) {
    const auto ready = answer.find("R");
    slot->IsReady = ready != answer.end() && ready->is_string() && *ready == "1";
    ShowSlots();
  }
  CheckIfAllReady();
}

void LocalMultiplayerRoomHost::OnUserEnteredOrLeft(const std::string& userId, bool entered) {
  if (closing_) return;
  Slot* slot = SlotOf(userId);
  if (!entered) {
    if (slot) FreeSlot(*slot);
    std::erase(nearby_, userId);
  } else if (slot) {
    // A player back on a new connection (its app restarted) starts its lobby anew, not ready.
    slot->IsReady = false;
  }
  ShowSlots();
  ShowNearbyPlayers();
  CheckIfAllReady();
  SendSeatList();
}

void LocalMultiplayerRoomHost::FreeSlot(Slot& slot) { slot = Slot{}; }

bool LocalMultiplayerRoomHost::IsReady() const {
  return std::all_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.IsInvited || (slot.IsPlaced && slot.IsReady); });
}

void LocalMultiplayerRoomHost::CheckIfAllReady() {
  if (closing_) return;
  const bool ready = IsReady();
  if (startButtonText_) startButtonText_->text = ready ? kStartText : kNotReadyText;
  EnableStart(ready);
}

void LocalMultiplayerRoomHost::EnableStart(bool enabled) {
  if (!startButton_) return;
  startButton_->interactable = enabled;
  if (auto* picture = startButton_->gameObject().GetComponent<engine::Image>()) picture->sprite = enabled ? kEnabledSprite : kDisabledSprite;
}

void LocalMultiplayerRoomHost::SendSeatList() {
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  LocalMultiplayerHandler* connection = Connection();
  if (!controller || !connection) return;
  MakeOrRenumberBotSeats(controller->BotPlayers);
  std::vector<OnlinePlayerData> seats;
  OnlinePlayerData own;
  own.userId = connection->UserId;
  own.profile = LocalPlayer::Current().shortProfile;
  seats.push_back(std::move(own));
  for (std::size_t position = 1; position < kSeatCount; ++position) {
    const Slot& slot = slots_[kSlotsBySeatPosition[position - 1]];
    if (!slot.IsPlaced) {
      seats.push_back(controller->BotPlayers[position]);
      continue;
    }
    OnlinePlayerData seat;
    seat.userId = slot.userId;
    seat.profile = slot.profile;
    seat.isConnected = true;
    seats.push_back(std::move(seat));
  }
  controller->SetSeatsAndPublish(std::move(seats));
}

void LocalMultiplayerRoomHost::LoadScene() {
  LocalMultiplayerHandler* connection = Connection();
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  if (closing_ || !controller) return;
  if (startButtonText_) startButtonText_->text = kLoadingText;
  EnableStart(false);
  // Players who joined but were not seated would wait for a slot that never comes.
  if (connection) {
    for (const std::string& user : nearby_) connection->SendSearchStartOrHostClosedCommand(user, false);
  }
  SendSeatList();
  controller->IsMultiplayer = connection && !connection->DisconnectIfSinglePlayerOrSendSceneLoadCommand();
  // The host does not hear its own scene-load command: it loads the match at once.
  matchToLoad_ = true;
  if (controller->IsMultiplayer) controller->SaveCurrentRoomInfo();
  const std::function<void()> confirm = confirmCallback_;
  Close();
  if (confirm) {
    confirm();
  } else {
    engine::DeviceLog().Warning("LAN room: no confirm action to load the match");
  }
}

void LocalMultiplayerRoomHost::ShowSlots() {
  engine::GameObject& root = gameObject();
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const Slot& slot = slots_[k];
    const std::string path = "Panel/Seats/Slot" + std::to_string(k);
    if (engine::Text* name = TextAt(root, path + "/Name")) name->text = slot.userId.empty() ? kEmptySlotText : NameOf(slot.profile);
    if (engine::Text* state = TextAt(root, path + "/State")) {
      state->text = slot.userId.empty() ? "COMPUTER PLAYS" : !slot.IsPlaced ? "INVITED" : slot.IsReady ? "READY" : "NOT READY";
    }
  }
}

void LocalMultiplayerRoomHost::ShowNearbyPlayers() {
  if (!playerRef_) return;
  engine::GameObject* content = playerRef_->Parent();
  engine::World& world = gameObject().GetWorld();
  std::vector<engine::GameObject*> old;
  for (const auto& child : content->Children()) {
    if (child.get() != playerRef_) old.push_back(child.get());
  }
  for (engine::GameObject* row : old) world.Destroy(row);
  LocalMultiplayerHandler* connection = Connection();
  const bool slotFree = std::any_of(slots_.begin(), slots_.end(), [](const Slot& slot) { return slot.userId.empty(); });
  for (const std::string& user : nearby_) {
    const auto details = connection ? connection->PlayersData.find(user) : decltype(connection->PlayersData)::iterator{};
    if (!connection || details == connection->PlayersData.end()) continue;
    engine::GameObject& row = GetClonedSibling(*playerRef_);
    row.SetName("Player " + user);
    if (engine::Text* name = TextAt(row, "Name")) name->text = NameOf(details->second.profile);
    if (engine::GameObject* invite = row.Find("Invite")) {
      if (auto* button = invite->GetComponent<engine::Button>()) button->interactable = slotFree;
    }
    const engine::Ref<LocalMultiplayerRoomHost> self(this);
    engine::BindButtons(
        row,
        [self, user](const engine::GameObject&) {
          if (LocalMultiplayerRoomHost* room = self.get()) room->InviteIntoFreeSlot(user);
        },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
  if (engine::GameObject* empty = gameObject().Find("Panel/NearbyEmpty")) empty->SetActive(nearby_.empty());
}

void LocalMultiplayerRoomHost::Close() {
  if (closing_) return;
  closing_ = true;
  if (ScreenManager* manager = ScreenManager::Instance()) {
    manager->RemoveScreen(*this);
  } else {
    gameObject().GetWorld().Destroy(&gameObject());
  }
}

}  // namespace quorrel
