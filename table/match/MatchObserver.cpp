/*
 * Keeps the observer list and the mute switch in one slot per device; Notify checks the switch and
 * copies the list before it calls anyone.
 */
#include "table/match/MatchObserver.h"

#include <algorithm>

#include "engine/core/Device.h"

namespace quorrel {

namespace {
struct ObserverSlot {
  std::vector<MatchObserver*> observers;
  bool muted = false;
};
}  // namespace

std::vector<MatchObserver*>& MatchObservers::List() {
  return engine::Device::Current().Static<ObserverSlot>().observers;
}

void MatchObservers::Add(MatchObserver* observer) {
  auto& list = List();
  // A second Add of the same observer is ignored, so it is not notified twice for one event.
  if (std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void MatchObservers::Remove(MatchObserver* observer) { std::erase(List(), observer); }

void MatchObservers::SetMuted(bool muted) { engine::Device::Current().Static<ObserverSlot>().muted = muted; }

bool MatchObservers::Muted() { return engine::Device::Current().Static<ObserverSlot>().muted; }

}  // namespace quorrel
