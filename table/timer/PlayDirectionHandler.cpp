/*
 * SetDirection swaps the arrows and primes the wait and speed; Update turns the visible arrow,
 * holding the burst until the wait runs out, then easing it.
 */
#include "table/timer/PlayDirectionHandler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"

namespace quorrel {

void PlayDirectionHandler::SetDirection(int playDirection) {
  if (playDirection != -1 && playDirection != 1) return;
  // Maps -1 to 0 and 1 to 1.
  const int index = (playDirection + 1) / 2;
  if (index == direction) return;
  if (auto* shown = indicators[direction].get()) shown->SetActive(false);
  direction = index;
  if (auto* next = indicators[direction].get()) next->SetActive(true);
  wait = 1;
  speed = rotationSpeed * 5;
}

void PlayDirectionHandler::Update() {
  const auto dt = static_cast<float>(engine::Device::Current().GetClock().GameDelta());
  if (auto* arrow = indicators[direction].get()) {
    const float degrees = dt * speed * 60;
    float& angle = angles[direction];
    angle = std::fmod(angle + (direction == 1 ? -degrees : degrees), 360.0f);
    arrow->Rect().localRotation = std::round(angle / kDrawnAngleStep) * kDrawnAngleStep;
  }
  if (wait > 0) {
    wait -= dt;
  } else {
    // Clamping dt keeps a long frame from overshooting: from 5 towards 1, half a second gives 3
    // and two seconds give exactly 1.
    speed += (rotationSpeed - speed) * std::clamp(dt, 0.0f, 1.0f);
  }
}

}  // namespace quorrel
