/*
 * Maps lobby slots onto table seats and draws each slot's state. Bind looks the controls up once
 * and Show then only sets them, so Bind has to come first.
 */
#include "multiplayer/lobby/SlotSeatsView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "multiplayer/lobby/LobbyLook.h"

namespace quorrel {

void SlotSeatsView::Bind(engine::GameObject* seatsRoot) {
  seats_.Bind(seatsRoot);
  // Clearing first keeps pointers from an earlier binding out when the new root or one of its
  // seats is missing.
  controls_ = {};
  if (!seatsRoot) return;
  for (std::size_t slot = 0; slot < controls_.size(); ++slot) {
    // Slot 0 is looked up under \"Seat2\" as \"Slot0\": the seat name uses the table position, the
    // button name the slot number.
    engine::GameObject* seat = seatsRoot->Find("Seat" + std::to_string(kSeatOfSlot[slot]));
    if (!seat) continue;
    engine::GameObject* invite = seat->Find("Slot" + std::to_string(slot));
    controls_[slot] = {.invite = invite ? invite->GetComponent<engine::Button>() : nullptr,
                       .plus = invite ? invite->Find("Plus") : nullptr,
                       .loader = invite ? invite->Find("Loader") : nullptr,
                       .readyMark = seat->Find("ReadyMark")};
  }
}

void SlotSeatsView::Show(const MultiplayerSlotHandler& slots) {
  seats_.Show(0, LocalPlayerProfile());
  for (std::size_t slot = 0; slot < controls_.size(); ++slot) {
    const LobbySlot& entry = slots.slots[slot];
    seats_.Show(kSeatOfSlot[slot], entry.profile);
    const SlotControls& controls = controls_[slot];
    // An invited slot cannot be pressed again until its invitation flag is cleared.
    if (controls.invite) controls.invite->interactable = !entry.isInvited;
    if (controls.plus) controls.plus->SetActive(entry.showPlus);
    if (controls.loader) controls.loader->SetActive(entry.showLoader);
    // Bots never show the mark, even though their slot may count as ready.
    if (controls.readyMark) controls.readyMark->SetActive(entry.isReady && !entry.IsBot());
  }
}

}  // namespace quorrel
