#pragma once
// What the two host lobbies (the private room and the 2v2 lobby) do the same way when their screen
// wakes: find the slots kept on the screen's root and the Start button with its label, then wire the
// seats that show the slots, the rules, the buttons and the invitations. The screen keeps the parts
// before it wires them, as the slots may report at once.
#include <functional>

namespace engine {
class Button;
class Component;
class GameObject;
class Text;
}  // namespace engine

namespace quorrel {

class MultiplayerSlotHandler;
class SlotSeatsView;

struct HostLobbyParts {
  MultiplayerSlotHandler* slots = nullptr;
  engine::Text* startLabel = nullptr;
  engine::Button* startButton = nullptr;
};

// The screen's root stretched over the screen, and its parts: the slots found or added there.
HostLobbyParts FindHostLobbyParts(engine::GameObject& root);
// Shows the slots on `seats`, now and after every change; `readyChanged` hears whether every slot
// is ready, `pressed` each button the player taps. Nothing is called once the screen is gone.
void WireHostLobby(engine::Component& screen, SlotSeatsView& seats, MultiplayerSlotHandler& slots,
                   std::function<void(bool ready)> readyChanged, std::function<void(const engine::GameObject& control)> pressed);

}  // namespace quorrel
