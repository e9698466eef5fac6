#pragma once
// The back key (Escape on a desktop, the back key of a phone) steps back the way the player's own
// taps would: it closes the popup on top through its buttons, or else closes the top screen
// through its "Close" button, or else, with neither open, runs the scene's own back action (a
// match opens its pause screen). One press does one of these. Installed with the screen stack.
#include <functional>

namespace engine {
class Component;
class Device;
}  // namespace engine

namespace quorrel {

class BackKey {
 public:
  static void Install(engine::Device& device);
  // What back does while nothing is open, for as long as owner exists; replaces an earlier one.
  static void SetRootAction(const engine::Component& owner, std::function<void()> action);
};

}  // namespace quorrel
