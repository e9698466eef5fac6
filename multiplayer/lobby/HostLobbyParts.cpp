/*
 * Joins a host screen to its template by fixed paths below the root, so those names have to stay
 * as the template has them. Once wired, a change in the slots redraws the seats, and a change of
 * readiness goes to the screen's own callback.
 */
#include "multiplayer/lobby/HostLobbyParts.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/lobby/SlotSeatsView.h"
#include "multiplayer/seats/LobbyInviteHooks.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

HostLobbyParts FindHostLobbyParts(engine::GameObject& root) {
  root.Rect().Stretch();
  HostLobbyParts parts;
  // A handler already on the root is used again, so a second call finds the same slots.
  parts.slots = root.GetComponent<MultiplayerSlotHandler>();
  if (!parts.slots) parts.slots = &root.AddComponent<MultiplayerSlotHandler>();
  parts.startLabel = TextAt(root, "Panel/Start/Label");
  if (engine::GameObject* start = root.Find("Panel/Start")) parts.startButton = start->GetComponent<engine::Button>();
  return parts;
}

void WireHostLobby(engine::Component& screen, SlotSeatsView& seats, MultiplayerSlotHandler& slots,
                   std::function<void(bool ready)> readyChanged, std::function<void(const engine::GameObject& control)> pressed) {
  engine::GameObject& root = screen.gameObject();
  seats.Bind(root.Find("Panel/Seats"));
  ShowRules(root);
  // The slots call back later, when the screen may already be destroyed.
  const engine::Ref<engine::Component> alive(&screen);
  // Seats and slots are held by reference, so the screen is tested first; this holds as long as
  // both live as long as the screen.
  slots.onChanged = [alive, &seats, &slots] {
    if (alive) seats.Show(slots);
  };
  slots.OnReadyStatusChange = [alive, readyChanged = std::move(readyChanged)](bool ready) {
    if (alive) readyChanged(ready);
  };
  engine::BindButtons(root, std::move(pressed), [](engine::GameObject&) { SoundController::ButtonClick(); });
  // Draws the slots as they stand, since onChanged reports only later changes.
  seats.Show(slots);
  LobbyInviteHooks::Attach(root, slots);
}

}  // namespace quorrel
