#pragma once
// A host lobby's seats: the host at seat 0 and its three slots at the seats the match gives them
// (slot 1 at seat 1, the partner slot 0 opposite at seat 2, slot 2 at seat 3). A slot seat shows
// its plus sign while free, its loader while the invitee has not answered, and a ready mark.
#include <array>

#include "multiplayer/profiles/SeatProfilesView.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace quorrel {

class SlotSeatsView {
 public:
  static constexpr int kSeatOfSlot[MultiplayerSlotHandler::kSlotCount] = {2, 1, 3};

  // seatsRoot holds "Seat0".."Seat3"; a slot seat holds its button "SlotK" with "Plus" and
  // "Loader", and "ReadyMark".
  void Bind(engine::GameObject* seatsRoot);
  void Show(const MultiplayerSlotHandler& slots);

 private:
  struct SlotControls {
    engine::Button* invite = nullptr;
    engine::GameObject* plus = nullptr;
    engine::GameObject* loader = nullptr;
    engine::GameObject* readyMark = nullptr;
  };
  SeatProfilesView seats_;
  std::array<SlotControls, MultiplayerSlotHandler::kSlotCount> controls_{};
};

}  // namespace quorrel
