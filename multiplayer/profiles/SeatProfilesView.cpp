/*
 * Draws up to four seats' profiles into image and text components found once by Bind. ShowSeats
 * and Clear both go through Show, which treats a null profile as a seat still waiting for its
 * player. Before Bind, or where an element is missing, the pointers are null and that piece is
 * skipped.
 */
#include "multiplayer/profiles/SeatProfilesView.h"

#include <string>

#include "common/StringFormatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/match/GameOverUI.h"

namespace quorrel {

namespace {

template <class T>
T* ComponentAt(engine::GameObject& root, const std::string& path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

constexpr float kWaitingAlpha = 0.35f;

}  // namespace

void SeatProfilesView::Bind(engine::GameObject* seatsRoot, SeatDisplayPaths paths) {
  // Cleared before the root is checked, so binding again, even to nothing, leaves no pointer to
  // the old screen.
  displays_ = {};
  if (!seatsRoot) return;
  for (std::size_t seat = 0; seat < displays_.size(); ++seat) {
    engine::GameObject* element = seatsRoot->Find("Seat" + std::to_string(seat));
    if (!element) continue;
    displays_[seat] = {.avatar = ComponentAt<engine::Image>(*element, "Avatar"),
                       .frame = ComponentAt<engine::Image>(*element, "Avatar/Frame"),
                       .name = ComponentAt<engine::Text>(*element, paths.name),
                       .level = ComponentAt<engine::Text>(*element, paths.level)};
  }
}

void SeatProfilesView::Show(int seat, const nlohmann::json& profile) {
  if (seat < 0 || seat >= static_cast<int>(displays_.size())) return;
  Display& display = displays_[static_cast<std::size_t>(seat)];
  const bool waiting = profile.is_null();
  // A null profile is never parsed; the waiting look starts from an empty SeatProfileLook.
  const SeatProfileLook look = waiting ? SeatProfileLook{} : ReadSeatProfile(profile);
  if (display.avatar) {
    display.avatar->sprite = look.avatarSprite;
    display.avatar->color.a = waiting ? kWaitingAlpha : 1;
  }
  if (display.frame) {
    // A profile without a frame sprite hides the frame object instead of drawing an empty image.
    display.frame->gameObject().SetActive(!waiting && !look.frameSprite.empty());
    display.frame->sprite = look.frameSprite;
  }
  if (display.name) display.name->text = waiting ? Localized(kWaitingName) : StringFormatMethods::GetShortString(look.name, kNameLength);
  if (display.level) {
    // A profile without a level gives an empty label.
    display.level->text = !waiting && look.level ? GameOverUI::LevelLabel(*look.level) : "";
  }
}

void SeatProfilesView::ShowSeats(const std::vector<OnlinePlayerData>& seats, bool botsWaiting) {
  // Seats missing from the list fall back to the waiting look instead of keeping their last
  // player.
  Clear();
  for (const OnlinePlayerData& seat : seats) {
    Show(seat.localIndex, botsWaiting && seat.isBot ? nlohmann::json() : seat.profile);
  }
}

void SeatProfilesView::Clear() {
  for (int seat = 0; seat < static_cast<int>(displays_.size()); ++seat) Show(seat, nullptr);
}

}  // namespace quorrel
