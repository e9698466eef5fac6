#pragma once
// Test support for the scratch screen: a finger rubbed over its mask in rows.
#include <gtest/gtest.h>

#include "economy/scratch/ScratchCardEffect.h"
#include "economy/scratch/ScratchCardUnlockUI.h"
#include "engine/testing/Harness.h"

namespace quorrel::testing {

// Rubs from bottom to top between two heights and two widths (normalised to the mask). The screen
// may close meanwhile; the strokes stop then.
inline void Rub(engine::Harness& harness, ScratchCardUnlockUI& target, float fromY, float toY, float fromX = 0.02f,
                float toX = 0.98f) {
  ASSERT_NE(target.scratch, nullptr);
  const engine::Ref<ScratchCardUnlockUI> screen = &target;
  const auto scratching = [&screen] {
    const ScratchCardUnlockUI* alive = screen.get();
    return alive && alive->scratch && !alive->IsClosed();
  };
  engine::Vec2 corners[4];
  target.scratch->gameObject().Rect().WorldCorners(corners);
  const auto at = [&](float x, float y) { return corners[0] + (corners[2] - corners[0]) * engine::Vec2{x, y}; };
  harness.Press(at(fromX, fromY));
  harness.Step();
  for (float y = fromY; y <= toY && scratching(); y += 0.03f) {
    for (float x = fromX; x <= toX && scratching(); x += 0.02f) {
      harness.Move(at(x, y));
      harness.Step();
    }
  }
  harness.Release(at(toX, toY));
  harness.Step();
}

}  // namespace quorrel::testing
