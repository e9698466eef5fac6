/*
 * Lists online friends and reports the one picked. ShowUI places the screen, Awake readies its
 * template row and close button, and SetData then adds one copy of that row per friend. A press on
 * a row's invite button runs OnProfileSelected, which closes the screen and then calls the stored
 * callback with the friend's id. Both ways out share closing_, so a screen is closed, and a choice
 * reported, at most once.
 */
#include "social/invitations/InviteFriendUI.h"

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

constexpr const char* kListPath = "Panel/Friends/Viewport/Content";

}  // namespace

InviteFriendUI* InviteFriendUI::ShowUI() { return CreateScreen(kTemplatePath); }

void InviteFriendUI::Awake() {
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  if (engine::GameObject* entry = root.Find(std::string(kListPath) + "/Entry")) entry->SetActive(false);
  if (engine::GameObject* close = root.Find("Panel/Close")) {
    engine::BindButtons(*close, [this](engine::GameObject&) { OnClosePressed(); },
                        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
}

void InviteFriendUI::SetData(const std::vector<MultiplayerFriendFinder::OnlineFriend>& friends,
                             std::function<void(const std::string& userId)> callback) {
  onFriendSelectCallback = std::move(callback);
  engine::GameObject* list = gameObject().Find(kListPath);
  engine::GameObject* original = list ? list->Find("Entry") : nullptr;
  if (!original) return;
  for (const auto& online : friends) {
    engine::GameObject& entry = gameObject().GetWorld().Instantiate(*original, list);
    // The copy comes from the row that Awake switched off, so it has to be switched on itself.
    entry.SetActive(true);
    const SeatProfileLook look = ReadSeatProfile(online.profile);
    if (engine::GameObject* name = entry.Find("Name")) name->GetComponent<engine::Text>()->text = look.name;
    if (engine::GameObject* avatar = entry.Find("Avatar")) avatar->GetComponent<engine::Image>()->sprite = look.avatarSprite;
    if (engine::GameObject* plus = entry.Find("Invite/Plus")) plus->SetActive(!online.invited);
    engine::GameObject* invite = entry.Find("Invite");
    if (!invite) continue;
    if (auto* button = invite->GetComponent<engine::Button>()) button->interactable = !online.invited;
    // The press handler runs long after this loop, so it keeps its own copy of the id instead of a
    // reference into the caller's list.
    const std::string userId = online.userId;
    engine::BindButtons(*invite, [this, userId](engine::GameObject&) { OnProfileSelected(userId); },
                        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
}

void InviteFriendUI::OnProfileSelected(const std::string& userId) {
  if (closing_) return;
  // Taking the callback out first leaves the member empty and lets the call below run from a
  // local, after the screen has been told to go.
  auto callback = std::exchange(onFriendSelectCallback, {});
  OnClosePressed();
  if (callback) callback(userId);
}

void InviteFriendUI::OnClosePressed() {
  if (closing_) return;
  closing_ = true;
  gameObject().GetWorld().Destroy(&gameObject());
}

}  // namespace quorrel
