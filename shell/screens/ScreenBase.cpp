#include "shell/screens/ScreenBase.h"

#include "engine/core/World.h"

namespace quorrel {

namespace {
engine::Routine WaitTillClosed(engine::Ref<const ScreenBase> screen) {
  // A named awaiter: a capturing lambda made inside the co_await expression is destroyed twice by
  // some compilers. A screen closes only as its object is removed, so the wait needs no frames
  // of its own.
  auto closed = engine::WaitForRemoval([screen] {
    const ScreenBase* alive = screen.get();
    return !alive || alive->IsClosed();
  });
  co_await closed;
}
}  // namespace

engine::Routine ScreenBase::WaitTillClose() const { return WaitTillClosed(this); }

engine::GameObject& ScreenBase::GetClonedSibling(const engine::GameObject& itemRef) {
  engine::GameObject& copy = itemRef.GetWorld().Instantiate(itemRef, itemRef.Parent());
  copy.Rect().localScale = {1, 1, 1};
  copy.SetActive(true);
  return copy;
}

}  // namespace quorrel
