/*
 * Listens for rooms announced on the local network, lists them and joins the one chosen. Broadcast
 * events and the timer in StatusSteps both feed OnBroadcastEvent, which brings the rooms map,
 * keyed by address, in line with the hosts heard. A press on Join goes to the connection, and its
 * answer returns through OnJoined: failure leaves the list usable, success closes the screen and
 * opens the invited lobby. OnDestroy drops the connection unless joined_ was set.
 */
#include "lan/screens/LocalMultiplayerRoomSearch.h"


#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "lan/LanConnection.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "lan/screens/HostedRoomElement.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

LocalMultiplayerHandler* LanConnection() { return dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance()); }

}  // namespace

LocalMultiplayerRoomSearch* LocalMultiplayerRoomSearch::ShowUI() { return CreateScreen(kTemplatePath); }

void LocalMultiplayerRoomSearch::Awake() {
  FadingUI<LocalMultiplayerRoomSearch>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  statusText_ = TextAt(root, "Panel/Status");
  noticeText_ = TextAt(root, "Panel/Notice");
  hostRef_ = root.Find("Panel/List/Viewport/Content/HostRef");
  engine::BindButtons(
      *root.Find("Panel"),
      [this](const engine::GameObject& control) {
        if (control.Name() == "Close") OnButtonPressed(control);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void LocalMultiplayerRoomSearch::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  // Subscribed before connecting, so the first announcements are not missed. The reference is
  // tested on each event in case the screen has gone.
  const engine::Ref<LocalMultiplayerRoomSearch> self(this);
  broadcastSubscription_ = LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Subscribe([self](const HeardHosts& hosts) {
    if (LocalMultiplayerRoomSearch* screen = self.get()) screen->OnBroadcastEvent(hosts);
  });
  LocalMultiplayerHandler* connection = ConnectToLAN(LocalMultiplayerHandler::kClient);
  const LocalNetworkDiscovery* discovery = connection ? connection->Discovery() : nullptr;
  // While this is false ShowStatus returns at once, so the no-network text set below is not
  // overwritten by the searching text.
  listening_ = discovery && discovery->IsRunning;
  if (!listening_) {
    if (statusText_) SetLocalizedText(*statusText_, kNoNetworkText);
    return;
  }
  ShowStatus();
  StartRoutine(StatusSteps());
}

void LocalMultiplayerRoomSearch::OnDestroy() {
  LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Unsubscribe(broadcastSubscription_);
  // Closed without joining a room: back to the chat service.
  if (!joined_) {
    if (LocalMultiplayerHandler* connection = LanConnection()) connection->Disconnect();
  }
  FadingUI<LocalMultiplayerRoomSearch>::OnDestroy();
}

void LocalMultiplayerRoomSearch::OnButtonPressed(const engine::GameObject& control) {
  if (control.Name() == "Close") Close({});
}

// Each step moves the dots on, and from the second step it replays the last hosts heard against
// the current time. They are passed as a copy because OnBroadcastEvent assigns its argument to
// lastData.
engine::Routine LocalMultiplayerRoomSearch::StatusSteps() {
  for (int step = 1;; ++step) {
    co_await engine::WaitForRealSeconds(kStatusStepSeconds);
    // Cycles through 1, 2 and 3: from 2 it gives 2 % 3 + 1 = 3, and from 3 it gives 3 % 3 + 1 = 1.
    dots_ = dots_ % 3 + 1;
    ShowStatus();
    // Hosts that went silent drop out without a new announcement.
    if (step >= 2) OnBroadcastEvent(HeardHosts(lastData));
  }
}

void LocalMultiplayerRoomSearch::ShowStatus() {
  if (!statusText_ || !listening_) return;
  SetLocalizedText(*statusText_, kSearchingText, {std::string(static_cast<std::size_t>(dots_), '.')});
  // The searching text is visible only while no room is listed.
  statusText_->gameObject().SetActive(rooms.empty());
}

void LocalMultiplayerRoomSearch::OnBroadcastEvent(const HeardHosts& map) {
  if (closing_) return;
  lastData = map;
  const double now = engine::Device::Current().GetClock().RealTime();
  engine::World& world = gameObject().GetWorld();
  // A host the discovery has forgotten is gone as well.
  for (auto listed = rooms.begin(); listed != rooms.end();) {
    if (map.contains(listed->first)) {
      ++listed;
    } else {
      // The row is destroyed before the erase, since the map entry holds the pointer to it; erase
      // then returns the next entry to look at.
      world.Destroy(&listed->second->gameObject());
      listed = rooms.erase(listed);
    }
  }
  for (const auto& [address, heard] : map) {
    const double age = now - heard.receivedTime;
    const auto listed = rooms.find(address);
    if (listed != rooms.end()) {
      // A listed room goes when its last announcement is too old or when its row rejects the new
      // data.
      if (age > kListedHostSeconds || !listed->second->SetData(heard)) {
        world.Destroy(&listed->second->gameObject());
        rooms.erase(listed);
      }
      continue;
    }
    // A host at exactly kListedHostSeconds is not added, though one already listed stays until it
    // is older than that.
    if (age >= kListedHostSeconds || !hostRef_) continue;
    engine::GameObject& entry = GetClonedSibling(*hostRef_);
    entry.SetName("Host " + address);
    auto* element = entry.GetComponent<HostedRoomElement>();
    if (!element || !element->SetData(heard)) {
      // The clone is already in the list at this point, so a rejected one has to be destroyed or
      // it would stay as a stray row.
      world.Destroy(&entry);
      continue;
    }
    const engine::Ref<LocalMultiplayerRoomSearch> self(this);
    element->onJoin = [self](HostedRoomElement& chosen) {
      if (LocalMultiplayerRoomSearch* screen = self.get()) screen->OnJoinButtonPressed(chosen);
    };
    rooms.emplace(address, element);
  }
  ShowStatus();
}

void LocalMultiplayerRoomSearch::OnJoinButtonPressed(HostedRoomElement& element) {
  LocalMultiplayerHandler* connection = LanConnection();
  // One connection at a time: a second Join waits for the first to be decided.
  if (closing_ || joining_ || !connection) return;
  joining_ = true;
  if (noticeText_) noticeText_->text.clear();
  const engine::Ref<LocalMultiplayerRoomSearch> self(this);
  // The announcement is copied into the callback, because the row can be destroyed by a list
  // refresh before the answer arrives.
  connection->JoinNewRoomAndLeaveOlder(element.Room.serverAddress, [self, announcement = element.Announcement](bool joined) {
    engine::DeviceLog().Info(std::string("Joined: ") + (joined ? "True" : "False"));
    if (LocalMultiplayerRoomSearch* screen = self.get()) screen->OnJoined(joined, announcement);
  });
}

void LocalMultiplayerRoomSearch::OnJoined(bool joined, const nlohmann::json& announcement) {
  // Cleared for either outcome, so after a failure the player can press Join again.
  joining_ = false;
  if (!joined) {
    if (noticeText_) SetLocalizedText(*noticeText_, kJoinFailedText);
    return;
  }
  // Set before Close, so that OnDestroy keeps the connection the lobby is about to use.
  joined_ = true;
  // The invited lobby shows the host until it gives this player a slot, then loads the match.
  Close([announcement] {
    if (MultiplayerInvitedUI* lobby = MultiplayerInvitedUI::ShowUI()) lobby->SetData(announcement);
  });
}

// The action runs after the close request, and only for the first call; the Close button passes an
// empty one, hence the test.
void LocalMultiplayerRoomSearch::Close(std::function<void()> action) {
  if (closing_) return;
  closing_ = true;
  ScreenManager::Close(*this);
  if (action) action();
}

}  // namespace quorrel
