#pragma once
// What every screen has, whatever its class: whether it has been closed (its object destroyed),
// a routine that waits for that, and the list-item copy that list screens use.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace quorrel {

class ScreenBase : public engine::Component {
 public:
  bool IsClosed() const { return isClosed_; }

  // Ends once the screen is closed. Safe to await from any routine: it holds no pointer to the
  // screen, only a weak reference.
  engine::Routine WaitTillClose() const;

  // Copies a list item template next to it (same parent), at unit scale, and activates the copy.
  static engine::GameObject& GetClonedSibling(const engine::GameObject& itemRef);

 protected:
  ScreenBase() = default;
  ScreenBase(const ScreenBase& other) : engine::Component(other) {}
  void OnDestroy() override { isClosed_ = true; }

 private:
  bool isClosed_ = false;
};

}  // namespace quorrel
