/*
 * Keeps a host's room informed about which friends are online and offers them to its slots. Friend
 * ids from the social network and the stored list are merged and handed to the connection to
 * follow; an online status leads to a request for details, and the details add the friend to
 * OnlineFriends and to the visible list. An offline status takes the friend out again. The slot
 * handler is told through three callbacks and in return asks through the invite source, and both
 * sides hold weak references because either may be destroyed first.
 */
#include "social/friends/MultiplayerFriendFinder.h"

#include <algorithm>

#include "common/AnalyticsController.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"
#include "social/friends/AddFriendUI.h"
#include "social/friends/FriendsList.h"
#include "social/friends/SocialNetworkFriends.h"
#include "social/friends/UserIdList.h"
#include "social/invitations/InviteFriendUI.h"
#include "social/invitations/InviteSharing.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

void SetActive(engine::GameObject& root, const char* path, bool active) {
  if (engine::GameObject* object = root.Find(path)) object->SetActive(active);
}

}  // namespace

// Remembers for the whole run of the device that a network login was already offered, so opening
// another room does not ask the player again.
bool& MultiplayerFriendFinder::fbChecked() {
  struct Checked {
    bool value = false;
  };
  return engine::Device::Current().Static<Checked>().value;
}

// Places the finder under the lobby and wires it to the slots in both directions. Returns null
// when the template cannot be made or carries no finder; the slots are then left as they were.
MultiplayerFriendFinder* MultiplayerFriendFinder::AttachTo(engine::GameObject& lobbyRoot, MultiplayerSlotHandler& slots) {
  auto placed = engine::TemplateLibrary::Of(engine::Device::Current()).Instantiate(kTemplatePath, &lobbyRoot);
  if (!placed) {
    engine::DeviceLog().Error(placed.error().message);
    return nullptr;
  }
  auto* finder = placed.value()->GetComponent<MultiplayerFriendFinder>();
  if (!finder) return nullptr;
  slots.inviteSource = finder->InviteSource();
  // The callbacks capture this reference rather than the slots themselves, so a call after the
  // slot handler is gone does nothing.
  const engine::Ref<MultiplayerSlotHandler> handler(&slots);
  finder->OnFriendDisconnected = [handler](const std::string& userId) {
    if (MultiplayerSlotHandler* s = handler.get()) s->OnFriendDisconnected(userId);
  };
  finder->OnFriendFound = [handler] {
    if (MultiplayerSlotHandler* s = handler.get()) s->OnFriendFound();
  };
  finder->OnAllFriendDisconnected = [handler] {
    if (MultiplayerSlotHandler* s = handler.get()) s->OnAllFriendDisconnected();
  };
  return finder;
}

void MultiplayerFriendFinder::Awake() {
  engine::GameObject& root = gameObject();
  if (engine::GameObject* label = root.Find("Label")) friendInviteText_ = label->GetComponent<engine::Text>();
  // The entry in the template is only the pattern that each friend's row is copied from, so it
  // stays hidden.
  SetActive(root, "List/Entry", false);
  engine::BindButtons(
      root,
      [this](engine::GameObject& control) {
        const std::string& name = control.Name();
        if (name == "InviteFriends" || name == "InviteOnline") OnInvitePressed();
        if (name == "AddFriend" || name == "AddOnline") OnAddFriendPressed();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void MultiplayerFriendFinder::Start() {
  // Lets OnEnable tell the first enabling, which comes before the subscriptions exist, from later
  // ones.
  started_ = true;
  auto& events = MultiplayerHandler::Events();
  subscriptions_ = {
      events.OnUserDetailsEvent.Subscribe([this](const std::string&, const Json& data) { OnUserDetailsEvent(data); }),
      events.OnUserStatusEvent.Subscribe([this](const std::string& user, int status) { OnUserStatusUpdate(user, status); }),
  };
  if (allowFB) {
    FetchFriends(true);
  } else {
    FetchOnlineFriends();
  }
}

void MultiplayerFriendFinder::OnEnable() {
  if (!started_) return;
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // Statuses may have come in while the finder was disabled. If the connection knows three friends
  // and two are listed here, the statuses are replayed; friends already listed are not added
  // twice.
  if (connection && connection->Friends.size() > OnlineFriends.size()) ReplayKnownStatuses();
}

void MultiplayerFriendFinder::OnDestroy() {
  auto& events = MultiplayerHandler::Events();
  // The finder may be destroyed before Start has filled the list, and then there is nothing to
  // unsubscribe.
  if (subscriptions_.size() == 2) {
    events.OnUserDetailsEvent.Unsubscribe(subscriptions_[0]);
    events.OnUserStatusEvent.Unsubscribe(subscriptions_[1]);
  }
  subscriptions_.clear();
}

// Tries the sources in order: a logged-in network is queried, otherwise a login is offered at most
// once, otherwise the stored friends alone are used. Each path ends in FetchOnlineFriends as long
// as the finder still exists and the network calls back.
void MultiplayerFriendFinder::FetchFriends(bool allowFbLogin) {
  SocialNetworkFriends& network = SocialNetworkFriends::Current();
  const std::string socialId = LocalPlayer::Current().socialId;
  const engine::Ref<MultiplayerFriendFinder> self(this);
  if (!socialId.empty() && network.IsLoggedIn() && network.query) {
    network.query(socialId + "/friends", [self](const Json& result) {
      MultiplayerFriendFinder* finder = self.get();
      if (!finder) return;
      engine::DeviceLog().Info("Friends: " + result.dump());
      // An answer that cannot be read leaves fbFriends as it was, and the search goes on with the
      // stored ids.
      if (auto ids = ReadSocialFriendIds(result)) finder->fbFriends = std::move(*ids);
      finder->FetchOnlineFriends();
    });
    return;
  }
  if (!socialId.empty() && allowFbLogin && !fbChecked() && network.login) {
    const std::vector<std::string> permissions(std::begin(SocialNetworkFriends::kReadPermissions),
                                               std::end(SocialNetworkFriends::kReadPermissions));
    network.login(permissions, [self] {
      // Marked whatever the outcome of the login and even if the room has closed meanwhile. The
      // second call passes false, so a failed login falls through to the stored friends instead of
      // asking again.
      fbChecked() = true;
      if (MultiplayerFriendFinder* finder = self.get()) finder->FetchFriends(false);
    });
    return;
  }
  FetchOnlineFriends();
}

void MultiplayerFriendFinder::ReplayKnownStatuses() {
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!connection) return;
  const auto known = connection->Friends;  // a status may change the map while it is replayed
  for (const auto& [userId, status] : known) OnUserStatusUpdate(userId, status);
}

// Shows the view without friends at once when there is no id to look for; otherwise it follows the
// ids and leaves the verdict to a later check.
void MultiplayerFriendFinder::FetchOnlineFriends() {
  const std::vector<std::string> stored = LoadFriends();
  if (stored.empty() && fbFriends.empty()) {
    ShowNobody();
    return;
  }
  // Network ids come first and stored ones are added only if new: a, b from the network and b, c
  // stored give a, b, c.
  std::vector<std::string> ids = fbFriends;
  for (const std::string& id : stored) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  }
  // Covers friends the connection already followed before this room opened, whose status is known
  // and need not be sent again.
  ReplayKnownStatuses();
  if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->AddFriends(ids);
  StartRoutine(CheckLater());
}

// Gives statuses and details time to arrive before the finder says that nobody is online.
engine::Routine MultiplayerFriendFinder::CheckLater() {
  co_await engine::WaitForRealSeconds(kCheckAfterSeconds);
  CheckIfFriendFound();
}

// Serves both the delayed check and the moment the last friend leaves. It does nothing while
// somebody is listed.
void MultiplayerFriendFinder::CheckIfFriendFound() {
  if (!OnlineFriends.empty()) return;
  ShowNobody();
  if (OnAllFriendDisconnected) OnAllFriendDisconnected();
}

void MultiplayerFriendFinder::OnUserStatusUpdate(const std::string& userId, int status) {
  if (status == MultiplayerHandler::kOffline) {
    const auto entry = std::find_if(OnlineFriends.begin(), OnlineFriends.end(),
                                    [&](const OnlineFriend& online) { return online.userId == userId; });
    // Friends who were never listed, such as those offline from the start, need no clean-up and no
    // callback.
    if (entry == OnlineFriends.end()) return;
    // Erasing tells whether the friend was invited from this room and forgets it in the same step,
    // so a single departure brings a single notice.
    if (invitedHere_.erase(userId) > 0) {
      // The host is told why the seat emptied rather than left waiting for an answer.
      if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupTitleAndPhrase)) {
        popup->SetData(kFriendOfflineTitle, ReadSeatProfile(entry->profile).name + " went offline.").DestroyAfter(kNoticeSeconds);
      }
    }
    if (entry->view) gameObject().GetWorld().Destroy(entry->view);
    OnlineFriends.erase(entry);
    // The last friend's departure is reported through OnAllFriendDisconnected, not
    // OnFriendDisconnected. Clearing the flag lets the next arrival raise OnFriendFound again.
    if (OnlineFriends.empty()) {
      HasAnyOnlineFriend = false;
      CheckIfFriendFound();
    } else if (OnFriendDisconnected) {
      OnFriendDisconnected(userId);
    }
    return;
  }
  if (status == MultiplayerHandler::kOnline) {
    // An online status carries no name or avatar, so the friend is listed only when the details
    // arrive.
    if (MultiplayerHandler* connection = MultiplayerHandler::Instance()) connection->AskUserDetails(userId);
  }
}

// Takes in every details event on the device except the player's own, whoever asked for it. A
// player looked up on the add-friend screen is therefore listed too.
void MultiplayerFriendFinder::OnUserDetailsEvent(const Json& data) {
  if (!data.is_object() || !data.contains("I") || !data["I"].is_string()) return;
  const std::string userId = data["I"].get<std::string>();
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection && userId == connection->UserId) return;
  ShowSomebody();
  // Raised only when the room goes from nobody to somebody; the flag is set right after, so
  // further friends do not repeat it.
  if (!HasAnyOnlineFriend && OnFriendFound) OnFriendFound();
  HasAnyOnlineFriend = true;
  // Details can arrive more than once for one friend, after a replay for instance, and must not
  // add a second row.
  if (Find(userId)) return;
  OnlineFriend entry{.userId = userId, .profile = Json{{"N", data.value("N", Json())}, {"A", data.value("A", Json())},
                                                       {"F", data.value("F", Json())}, {"f", data.value("f", Json("0"))}}};
  engine::GameObject* list = gameObject().Find("List");
  engine::GameObject* original = list ? list->Find("Entry") : nullptr;
  if (original) {
    engine::GameObject& view = gameObject().GetWorld().Instantiate(*original, list);
    view.SetActive(true);
    if (engine::GameObject* name = view.Find("Name")) {
      if (auto* text = name->GetComponent<engine::Text>()) text->text = ReadSeatProfile(entry.profile).name;
    }
    entry.view = &view;
    // The small invite and add entries stay at the end of the list.
    for (const char* end : {"InviteOnline", "AddOnline"}) {
      // Moving each to the last place in this order keeps them in order: with bob just added,
      // InviteOnline, AddOnline, bob becomes AddOnline, bob, InviteOnline and then bob,
      // InviteOnline, AddOnline.
      if (engine::GameObject* small = list->Find(end)) small->SetSiblingIndex(list->ChildCount() - 1);
    }
  }
  OnlineFriends.push_back(std::move(entry));
}

// The pointer goes into the vector, so it is good only until a friend is added or removed.
const MultiplayerFriendFinder::OnlineFriend* MultiplayerFriendFinder::Find(const std::string& userId) const {
  const auto entry = std::find_if(OnlineFriends.begin(), OnlineFriends.end(),
                                  [&](const OnlineFriend& online) { return online.userId == userId; });
  return entry == OnlineFriends.end() ? nullptr : &*entry;
}

void MultiplayerFriendFinder::ShowNobody() {
  engine::GameObject& root = gameObject();
  if (friendInviteText_) friendInviteText_->text = noFriendsOnlineString;
  SetActive(root, "Loader", false);
  SetActive(root, "InviteFriends", true);
  SetActive(root, "AddFriend", true);
  SetActive(root, "List/InviteOnline", false);
  SetActive(root, "List/AddOnline", false);
}

// The counterpart of ShowNobody: the two switch the same five objects, so a change to one usually
// needs the other.
void MultiplayerFriendFinder::ShowSomebody() {
  engine::GameObject& root = gameObject();
  if (friendInviteText_) friendInviteText_->text = friendAvailableString;
  SetActive(root, "Loader", false);
  SetActive(root, "InviteFriends", false);
  SetActive(root, "AddFriend", false);
  SetActive(root, "List/InviteOnline", true);
  SetActive(root, "List/AddOnline", true);
}

void MultiplayerFriendFinder::OnInvitePressed() {
  AnalyticsController::LogEvent("IntentSharePressed");
  ShareOwnInviteLink();
}

void MultiplayerFriendFinder::OnAddFriendPressed() { (void)AddFriendUI::ShowUI(); }

// Builds the functions the slots call to invite. With the finder gone they report no candidates,
// open no list, give no profile and mark nothing.
SlotInviteSource MultiplayerFriendFinder::InviteSource() {
  const engine::Ref<MultiplayerFriendFinder> self(this);
  return {
      .hasCandidates = [self] {
        const MultiplayerFriendFinder* finder = self.get();
        return finder && finder->HasAnyOnlineFriend;
      },
      .openInviteList =
          [self](std::function<void(const std::string&)> pick) {
            MultiplayerFriendFinder* finder = self.get();
            if (!finder) return;
            if (InviteFriendUI* list = InviteFriendUI::ShowUI()) list->SetData(finder->OnlineFriends, std::move(pick));
          },
      .profileOf = [self](const std::string& userId) -> std::optional<Json> {
        const MultiplayerFriendFinder* finder = self.get();
        const OnlineFriend* entry = finder ? finder->Find(userId) : nullptr;
        if (!entry) return std::nullopt;
        return entry->profile;
      },
      .markInvited =
          [self](const std::string& userId, bool invited) {
            MultiplayerFriendFinder* finder = self.get();
            if (!finder) return;
            // The id is noted apart from the entry's own flag, because the offline branch uses
            // this set to decide whether the host gets a notice.
            if (invited) finder->invitedHere_.insert(userId);
            for (OnlineFriend& entry : finder->OnlineFriends) {
              if (entry.userId == userId) entry.invited = invited;
            }
          },
  };
}

}  // namespace quorrel
