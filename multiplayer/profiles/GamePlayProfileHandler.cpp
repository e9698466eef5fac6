/*
 * Fills the table's four seats with names, avatars and levels and runs the add-friend buttons of
 * seats 1 to 3. The profiles are kept per device rather than in the component, so the next table
 * can show the same opponents. Start builds the missing controls and binds the seat displays, then
 * takes one of two paths: online it waits for the match to hand its seat list to SetProfiles,
 * offline it draws the stored profiles. A press on a button goes through OnAddFriendPressed to the
 * installed hook, using the user id the last SetProfiles left for that seat.
 */
#include "multiplayer/profiles/GamePlayProfileHandler.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/seats/MadeUpProfiles.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

struct TableProfiles {
  std::vector<Json> profiles;
};

engine::GameObject& Element(engine::GameObject& parent, const std::string& name, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = parent.GetWorld().Create(name, &parent);
  object.Rect().anchoredPosition = position;
  object.Rect().sizeDelta = size;
  return object;
}

engine::Text& Label(engine::GameObject& object, const std::string& text, float size, bool rich) {
  auto& label = object.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = size;
  // Labels let touches through: the "+" covers the whole 40 by 40 button, and the press has to
  // reach the picture beneath it.
  label.raycastTarget = false;
  label.richText = rich;
  return label;
}

bool MultiplayerMatch() {
  const MultiplayerDataController* match = MultiplayerDataController::Instance();
  return match && match->IsMultiplayer;
}

}  // namespace

GamePlayProfileHooks& GamePlayProfileHooks::Current() { return engine::Device::Current().Static<GamePlayProfileHooks>(); }

std::vector<Json>& GamePlayProfileHandler::Profiles() { return engine::Device::Current().Static<TableProfiles>().profiles; }

void GamePlayProfileHandler::GenerateGuestProfiles() {
  Profiles() = {LocalPlayerProfile(), MakeGuestProfile(), MakeGuestProfile(), MakeGuestProfile()};
}

// Leaves exactly kSeatCount entries, the player first: the assignment drops the old list before
// the bots are appended.
void GamePlayProfileHandler::GenerateBotProfiles() {
  Profiles() = {LocalPlayerProfile()};
  for (int k = 1; k < kSeatCount; ++k) Profiles().push_back(CreateBotProfile().ToShortDictionary());
}

void GamePlayProfileHandler::Start() {
  engine::GameObject& table = gameObject();
  // Has to run before Bind, which looks up "Avatar/Level" once and keeps the pointer; a label made
  // later would stay blank.
  MakeSeatControls(table);
  seats_.Bind(&table, {.name = "Avatar/Name", .level = "Avatar/Level"});
  if (MultiplayerMatch()) {
    // The player's own seat is known without the seat list, so it is drawn at once.
    seats_.Show(0, LocalPlayerProfile());
    // The match can call back after this component is gone, so the callback holds a Ref and checks
    // it instead of capturing this.
    const engine::Ref<GamePlayProfileHandler> self(this);
    if (MultiplayerDataController* match = MultiplayerDataController::Instance()) {
      match->SetProfiles([self](const std::vector<OnlinePlayerData>& seats) {
        if (GamePlayProfileHandler* handler = self.get()) handler->SetProfiles(seats);
      });
    }
    return;
  }
  // A full list, such as the guests of an empty search or the last match's bots, is kept; an empty
  // one after Reset is replaced by bots.
  if (Profiles().size() != static_cast<std::size_t>(kSeatCount)) GenerateBotProfiles();
  // The stored copy may date from an earlier match, so the player's own entry is read again.
  Profiles().front() = LocalPlayerProfile();
  for (int seat = 0; seat < kSeatCount; ++seat) seats_.Show(seat, Profiles()[static_cast<std::size_t>(seat)]);
}

// An offline table leaves the callback alone, since Start set none for it.
void GamePlayProfileHandler::OnDestroy() {
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  if (match && MultiplayerMatch()) match->OnlinePlayersUpdateCallback = nullptr;
}

void GamePlayProfileHandler::MakeSeatControls(engine::GameObject& table) {
  for (int seat = 0; seat < kSeatCount; ++seat) {
    engine::GameObject* avatar = table.Find("Seat" + std::to_string(seat) + "/Avatar");
    // A seat without an avatar keeps null control pointers, which is why later code checks button
    // and added before use.
    if (!avatar) continue;
    // Beside the avatar, on the side away from the screen's edge: the table has no room below.
    const bool rightEdge = seat == 3;
    if (!avatar->Find("Level")) {
      engine::Text& level = Label(Element(*avatar, "Level", {rightEdge ? -96.f : 96.f, -36}, {96, 24}), "", 18, true);
      level.alignment = rightEdge ? engine::TextAlignment::Right : engine::TextAlignment::Left;
    }
    if (seat == 0) continue;
    // Seat 0 has no controls, so entries are shifted by one: seat 3 uses entry 2.
    FriendControls& controls = friendControls_[static_cast<std::size_t>(seat - 1)];
    engine::GameObject& button = Element(*avatar, "AddFriend", {54, 40}, {40, 40});
    auto& picture = button.AddComponent<engine::Image>();
    picture.sprite = "UI/Button_Green";
    picture.raycastTarget = true;
    button.AddComponent<engine::Button>();
    Label(Element(button, "Label", {}, {40, 40}), "+", 28, false);
    // Stays hidden until SetProfiles finds a human there who can be added.
    button.SetActive(false);
    controls.button = &button;
    engine::GameObject& added = Element(*avatar, "AddedFriend", {0, 70}, {200, 26});
    SetLocalizedText(Label(added, "", 18, false), "Friend added");
    added.SetActive(false);
    controls.added = &added;
    const engine::Ref<GamePlayProfileHandler> self(this);
    const int index = seat - 1;
    engine::BindButtons(
        button,
        [self, index](const engine::GameObject&) {
          if (GamePlayProfileHandler* handler = self.get()) handler->OnAddFriendPressed(index);
        },
        [](engine::GameObject&) { SoundController::ButtonClick(); });
  }
}

// Takes the whole seat list each time, not a change to it. Stored profiles become null and the
// buttons lose their user first, so a seat that changed hands cannot add its former player.
void GamePlayProfileHandler::SetProfiles(const std::vector<OnlinePlayerData>& onlinePlayers) {
  Profiles().assign(static_cast<std::size_t>(kSeatCount), Json());
  const GamePlayProfileHooks& hooks = GamePlayProfileHooks::Current();
  const std::vector<std::string> friends = hooks.friends ? hooks.friends() : std::vector<std::string>{};
  for (FriendControls& controls : friendControls_) {
    if (controls.button) controls.button->SetActive(false);
    controls.userId.clear();
  }
  for (const OnlinePlayerData& seat : onlinePlayers) {
    // localIndex is used as an array index below, so entries outside 0 to 3 are dropped.
    if (seat.localIndex < 0 || seat.localIndex >= kSeatCount) continue;
    // Seat 0 is this player, whose local profile is used in place of the copy in the list.
    const Json profile = seat.localIndex == 0 ? LocalPlayerProfile() : seat.profile;
    seats_.Show(seat.localIndex, profile);
    Profiles()[static_cast<std::size_t>(seat.localIndex)] = profile;
    if (seat.localIndex == 0 || seat.isBot || !hooks.friends || !hooks.addFriend) continue;
    FriendControls& controls = friendControls_[static_cast<std::size_t>(seat.localIndex - 1)];
    controls.userId = seat.userId;
    const bool known = std::find(friends.begin(), friends.end(), seat.userId) != friends.end();
    // With 49 friends a stranger's button shows; with 50 it is hidden for everybody.
    if (controls.button) controls.button->SetActive(friends.size() < kMaxFriends && !known);
  }
}

void GamePlayProfileHandler::OnAddFriendPressed(int index) {
  if (index < 0 || index >= static_cast<int>(friendControls_.size())) return;
  FriendControls& controls = friendControls_[static_cast<std::size_t>(index)];
  const auto& addFriend = GamePlayProfileHooks::Current().addFriend;
  // The id is empty for bots and for seats the last list did not name, so such a press does
  // nothing.
  if (controls.userId.empty() || !addFriend) return;
  addFriend(controls.userId);
  // Hidden at once, so a second tap cannot add the same user again.
  if (controls.button) controls.button->SetActive(false);
  if (controls.added) controls.added->SetActive(true);
  StartRoutine(HideAddedLater(index));
}

engine::Routine GamePlayProfileHandler::HideAddedLater(int index) {
  co_await engine::WaitForRealSeconds(kAddedMessageSeconds);
  // Looked up after the wait by index; only the message goes away, the button stays as it is.
  if (engine::GameObject* added = friendControls_[static_cast<std::size_t>(index)].added) added->SetActive(false);
}

}  // namespace quorrel
