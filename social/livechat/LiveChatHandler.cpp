/*
 * Keeps the live chat's player list, conversations, unread marks and block list in step with the
 * connection's events. Create places the panel, and Start hides it and subscribes. From then on a
 * status event asks for a player's details, a details event adds or refreshes that player's row,
 * and a chat event stores the message. A message from a player without a row leaves the sender in
 * newAlerts until the details arrive. Pressing a row opens a LiveChatPopup with the stored
 * conversation. Slides rely on panelShowPos, which Start must have recorded first.
 */
#include "social/livechat/LiveChatHandler.h"

#include <algorithm>

#include "common/AnalyticsController.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/sound/SoundController.h"
#include "social/friends/FriendsList.h"
#include "social/friends/UserIdList.h"
#include "social/livechat/LiveChatPopup.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

void PlayMessageSound() { SoundController::PlaySoundWithSource("Message", "BubblePop"); }

}  // namespace

LiveChatHandler* LiveChatHandler::Create() {
  if (LiveChatHandler* existing = Instance()) return existing;
  engine::Device& device = engine::Device::Current();
  engine::World& world = device.GetWorld();
  engine::GameObject* canvas = world.Find(kCanvas);
  // A canvas left by an earlier call that failed further down is found and used again.
  if (!canvas) {
    canvas = &world.Create(kCanvas);
    canvas->AddComponent<engine::Canvas>();
    world.KeepAcrossScenes(*canvas);
  }
  auto placed = engine::TemplateLibrary::Of(device).Instantiate(kTemplatePath, canvas);
  if (!placed) {
    device.GetLog().Error(placed.error().message);
    return nullptr;
  }
  auto* handler = placed.value()->GetComponent<LiveChatHandler>();
  if (!handler) return nullptr;
  // Activate reaches the handler through this registration, so it is made before the panel is
  // switched off.
  handler->RegisterInstance(handler);
  placed.value()->SetActive(false);
  return handler;
}

void LiveChatHandler::Activate() {
  if (LiveChatHandler* handler = Instance()) handler->gameObject().SetActive(true);
}

void LiveChatHandler::Start() {
  engine::GameObject& root = gameObject();
  if (engine::GameObject* panel = root.Find("Panel")) {
    // The position is recorded before the shift because later slides aim at it: with x at 20, the
    // hidden panel rests at 320.
    panelShowPos = panel->Rect().anchoredPosition;
    panel->Rect().anchoredPosition = panelShowPos + engine::Vec2{kHiddenOffset, 0};
    panel->SetActive(false);
  }
  if (engine::GameObject* entry = root.Find("Panel/Players/Viewport/Content/Entry")) entry->SetActive(false);
  ShowAlert(false);
  for (const char* path : {"Show", "Panel/Hide"}) {
    engine::GameObject* control = root.Find(path);
    if (!control) continue;
    engine::BindButtons(*control, [this](engine::GameObject& pressed) { OnButtonPressed(pressed.Name()); },
                        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
  auto& events = MultiplayerHandler::Events();
  // OnDestroy unsubscribes by index, so both places must keep the order status, details, chat.
  subscriptions_ = {
      events.OnUserStatusEvent.Subscribe([this](const std::string& user, int status) { OnUserStatusUpdate(user, status); }),
      events.OnUserDetailsEvent.Subscribe([this](const std::string&, const Json& data) { OnUserDetailsEvent(data); }),
      events.OnLiveChatEvent.Subscribe([this](const std::string&, const Json& data) { OnLiveMessageReceived(data); }),
  };
  BlockedUsers = LoadUserIdList(kBlockedUsersKey);
  const std::vector<std::string> friends = LoadFriends();
  if (!friends.empty()) {
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->AddFriends(friends);
  }
}

void LiveChatHandler::OnDestroy() {
  auto& events = MultiplayerHandler::Events();
  // The list is still empty if the object goes before Start has run, and then there is nothing to
  // unsubscribe.
  if (subscriptions_.size() == 3) {
    events.OnUserStatusEvent.Unsubscribe(subscriptions_[0]);
    events.OnUserDetailsEvent.Unsubscribe(subscriptions_[1]);
    events.OnLiveChatEvent.Unsubscribe(subscriptions_[2]);
  }
  subscriptions_.clear();
  ClearInstance(this);
}

void LiveChatHandler::OnButtonPressed(const std::string& name) {
  if (name == "Show") {
    ShowPanel(true);
    AnalyticsController::LogEvent("LiveChatShowPressed");
  } else if (name == "Hide") {
    ShowPanel(false);
  }
}

// The result points into OnlineFriends, so it must not be kept across an insertion there. It is
// null for a player without a row.
const LiveChatHandler::Entry* LiveChatHandler::EntryOf(const std::string& userId) const {
  const auto found = std::find_if(OnlineFriends.begin(), OnlineFriends.end(), [&](const Entry& e) { return e.userId == userId; });
  return found == OnlineFriends.end() ? nullptr : &*found;
}

LiveChatHandler::Entry* LiveChatHandler::MutableEntryOf(const std::string& userId) {
  return const_cast<Entry*>(EntryOf(userId));
}

bool LiveChatHandler::IsBlocked(const std::string& userId) const {
  return std::find(BlockedUsers.begin(), BlockedUsers.end(), userId) != BlockedUsers.end();
}

bool LiveChatHandler::IsAlertShown() const {
  const engine::GameObject* alert = gameObject().Find("Show/Alert");
  return alert && alert->ActiveSelf();
}

void LiveChatHandler::ShowAlert(bool shown) {
  if (engine::GameObject* alert = gameObject().Find("Show/Alert")) alert->SetActive(shown);
}

void LiveChatHandler::SetUnread(Entry& entry, bool unread) {
  entry.unread = unread;
  // The child named "Lock" serves as the unread mark. An entry without a view still keeps its
  // flag.
  if (engine::GameObject* mark = entry.view ? entry.view->Find("Lock") : nullptr) mark->SetActive(unread);
}

void LiveChatHandler::OnUserStatusUpdate(const std::string& userId, int status) {
  // Other statuses change nothing here, so a player who goes offline stays in the list.
  if (status != MultiplayerHandler::kOnline) return;
  if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->AskUserDetails(userId);
}

void LiveChatHandler::OnUserDetailsEvent(const Json& data) {
  if (!data.is_object() || !data.contains("I") || !data["I"].is_string()) return;
  const std::string userId = data["I"].get<std::string>();
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection && userId == connection->UserId) return;
  // Only these four fields are kept, with null or "0" for an absent one, so the look and the popup
  // are given the same shape whatever else arrived.
  const Json profile{{"N", data.value("N", Json())}, {"A", data.value("A", Json())}, {"F", data.value("F", Json())},
                     {"f", data.value("f", Json("0"))}};
  const SeatProfileLook look = ReadSeatProfile(profile);
  Entry* entry = MutableEntryOf(userId);
  if (!entry) {
    engine::GameObject* original = gameObject().Find("Panel/Players/Viewport/Content/Entry");
    Entry made{.userId = userId, .profile = profile};
    if (original && original->Parent()) {
      engine::GameObject& view = gameObject().GetWorld().Instantiate(*original, original->Parent());
      view.SetActive(true);
      made.view = &view;
      // The handler holds the id and looks the entry up on each press, because a pointer to an
      // entry would dangle once the vector grows.
      engine::BindButtons(view, [this, userId](engine::GameObject&) { OnProfilePressed(userId); },
                          [](engine::GameObject&) { SoundController::ButtonClick(); });
    }
    OnlineFriends.push_back(std::move(made));
    // Taken after the push, which may have moved the entries.
    entry = &OnlineFriends.back();
    SetUnread(*entry, false);
  }
  entry->profile = profile;
  if (entry->view) {
    if (engine::GameObject* name = entry->view->Find("Name")) name->GetComponent<engine::Text>()->text = look.name;
    if (engine::GameObject* avatar = entry->view->Find("Avatar")) avatar->GetComponent<engine::Image>()->sprite = look.avatarSprite;
  }
  // A message came before these details. The mark, alert and sound that OnLiveMessageReceived
  // could not give without a row follow now, once per waiting sender.
  if (const auto alert = std::find(newAlerts.begin(), newAlerts.end(), userId); alert != newAlerts.end()) {
    newAlerts.erase(alert);
    SetUnread(*entry, true);
    if (!panelShown_) ShowAlert(true);
    PlayMessageSound();
  }
}

// Counts a sender's arrivals over a sliding window; one exactly ten seconds old has already left
// it.
bool LiveChatHandler::WithinRate(const std::string& sender) {
  std::deque<double>& arrivals = recentArrivals_[sender];
  const double now = RealNow();
  while (!arrivals.empty() && arrivals.front() <= now - kRateWindowSeconds) arrivals.pop_front();
  // With messages at seconds 0 to 7 the queue holds eight. One at second 8 is dropped and logged,
  // and its time is stored as a ninth element; one at second 9 finds nine and is dropped silently.
  // The extra element takes up a place until it ages out like the others.
  if (arrivals.size() >= kMaxMessagesPerWindow) {
    if (arrivals.size() == kMaxMessagesPerWindow) {
      engine::DeviceLog().Warning("Live chat: \"" + engine::QuoteForLog(sender) + "\" sends too fast; dropping messages");
      arrivals.push_back(now);  // logged once per flood
    }
    return false;
  }
  arrivals.push_back(now);
  return true;
}

void LiveChatHandler::Append(const std::string& userId, LiveMessageInfo message) {
  auto& conversation = Messages[userId];
  conversation.push_back(std::move(message));
  // The 201st message pushes out the oldest one.
  if (conversation.size() > kMaxMessagesPerUser) conversation.erase(conversation.begin());
}

void LiveChatHandler::OnLiveMessageReceived(const Json& data) {
  if (!data.is_object() || !data.contains("I") || !data["I"].is_string()) return;
  const std::string user = data["I"].get<std::string>();
  if (IsBlocked(user)) return;
  if (!data.contains("M") || !data["M"].is_string()) return;
  const std::string text = data["M"].get<std::string>();
  // The id is checked first, so an invalid sender gets no queue in recentArrivals_; blocked
  // senders were turned away above and use up no rate either.
  if (!IsValidUserId(user) || !WithinRate(user)) return;
  Append(user, {text, true});
  if (Entry* entry = MutableEntryOf(user)) {
    LiveChatPopup* popup = LiveChatPopup::Instance();
    if (popup && popup->IsChattingWithUser(user)) {
      popup->AddMessage(text, true);
    } else {
      SetUnread(*entry, true);
      if (!panelShown_) ShowAlert(true);
    }
    PlayMessageSound();
  } else {
    // The sender is queued once however many messages come, while the details are asked for again
    // with each message. The text is already stored, so the conversation is complete when the row
    // appears.
    if (std::find(newAlerts.begin(), newAlerts.end(), user) == newAlerts.end()) newAlerts.push_back(user);
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->AskUserDetails(user);
  }
  AnalyticsController::LogEvent("LiveChatMessageReceived");
}

void LiveChatHandler::SendLiveMessage(const std::string& userId, const std::string& message, bool isReceivedOrSend) {
  // Stored before sending, so the text stays in the conversation even without a connection.
  Append(userId, {message, isReceivedOrSend});
  if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->SendLiveMessage(userId, message);
  AnalyticsController::LogEvent("LiveChatMessageSent");
}

void LiveChatHandler::SetBlockStatus(const std::string& userId, bool isBlocked) {
  // Erasing first keeps the id from being listed twice when a blocked player is blocked again.
  std::erase(BlockedUsers, userId);
  if (isBlocked) BlockedUsers.push_back(userId);
  SaveUserIdList(kBlockedUsersKey, BlockedUsers);
  AnalyticsController::LogEvent(std::string("LiveChatUser") + (isBlocked ? "Blocked" : "Unblocked"));
}

void LiveChatHandler::OnProfilePressed(const std::string& userId) {
  Entry* entry = MutableEntryOf(userId);
  if (!entry) return;
  ShowPanel(false);
  SetUnread(*entry, false);
  LiveChatPopup* popup = LiveChatPopup::ShowUI();
  if (!popup) return;
  // Uses find because indexing the map would create an empty conversation for a player who has
  // none.
  const auto conversation = Messages.find(userId);
  popup->SetData(userId, entry->profile, conversation == Messages.end() ? std::vector<LiveMessageInfo>{} : conversation->second);
  AnalyticsController::LogEvent("LiveChatPopupShown");
}

void LiveChatHandler::ShowPanel(bool isShow) {
  engine::GameObject* panel = gameObject().Find("Panel");
  if (!panel) return;
  // Set at once and not at the end of the slide, so a message that arrives while the panel is
  // closing already raises the alert.
  panelShown_ = isShow;
  if (isShow) {
    panel->SetActive(true);
    ShowAlert(false);
  }
  // A hide still waiting to finish would otherwise switch off a panel that has just been opened
  // again.
  StopAllRoutines();
  StartRoutine(SlidePanel(isShow));
}

engine::Routine LiveChatHandler::SlidePanel(bool isShow) {
  engine::GameObject* panel = gameObject().Find("Panel");
  if (!panel) co_return;
  const engine::Vec3 now = panel->Rect().LocalPosition();
  const engine::Vec2 from = panel->Rect().anchoredPosition;
  const engine::Vec2 to = isShow ? panelShowPos : panelShowPos + engine::Vec2{kHiddenOffset, 0};
  engine::TweenOptions options;
  // The tween works on the local position while the target is an anchored one, so only the
  // difference is carried over. A panel caught halfway, 120 short of its place, moves just those
  // 120.
  options.position = now + engine::Vec3{to.x - from.x, to.y - from.y, 0};
  options.time = kSlideSeconds;
  options.delay = 0;
  options.islocal = true;
  options.ignoretimescale = true;
  (void)engine::Tween::MoveTo(*panel, std::move(options));
  // Waits in real time because the tween ignores the time scale too; the panel is switched off
  // only after it has slid out.
  co_await engine::WaitForRealSeconds(kSlideSeconds);
  if (!isShow) panel->SetActive(false);
}

}  // namespace quorrel
