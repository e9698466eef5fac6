/*
 * Switches a component on and off and passes its routines to the world's scheduler, with the
 * component as their owner. Without an owning object, switching only stores the flag and the
 * routine calls do nothing.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!owner_ || !owner_->ActiveInHierarchy()) return;
  if (enabled) {
    owner_->GetWorld().ComponentBecameActive(*this);
  } else if (live_) {
    // Cleared first, so the flag is already down while OnDisable runs.
    live_ = false;
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->ActiveInHierarchy() && !owner_->IsDestroyed();
}

RoutineId Component::StartRoutine(Routine routine) {
  // Being disabled does not stop a routine from starting; an inactive or destroyed owner does, and
  // yields an empty id.
  if (!owner_ || !owner_->ActiveInHierarchy() || owner_->IsDestroyed()) return {};
  return owner_->GetWorld().GetScheduler().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineId id) {
  if (owner_) owner_->GetWorld().GetScheduler().Stop(id);
}

void Component::StopAllRoutines() {
  if (owner_) owner_->GetWorld().GetScheduler().StopAll(this);
}

}  // namespace engine
