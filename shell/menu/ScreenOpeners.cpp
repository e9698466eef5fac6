/*
 * Holds a map from screen name to the function that opens it, one map per device, so the menu can
 * open screens without depending on the features that own them. Register fills or clears entries,
 * and Open looks one up and runs it.
 */
#include "shell/menu/ScreenOpeners.h"

#include "engine/core/Device.h"
#include "shell/screens/ComingSoonNotice.h"

namespace quorrel {

ScreenOpeners& ScreenOpeners::Current() { return engine::Device::Current().Static<ScreenOpeners>(); }

void ScreenOpeners::Register(std::string_view name, Opener opener) {
  if (opener) {
    openers_.insert_or_assign(std::string(name), std::move(opener));
  } else if (auto found = openers_.find(name); found != openers_.end()) {
    openers_.erase(found);
  }
}

bool ScreenOpeners::Has(std::string_view name) const { return openers_.contains(name); }

bool ScreenOpeners::Open(std::string_view name, const ScreenRequest& request) const {
  const auto found = openers_.find(name);
  if (found == openers_.end()) {
    engine::DeviceLog().Info("Screen \"" + std::string(name) + "\" is not available yet");
    ShowComingSoonNotice();
    return false;
  }
  // Running a copy matters when an opener replaces or removes its own entry, which would otherwise
  // destroy the function during its call.
  const Opener opener = found->second;  // the opener may register others
  opener(request);
  return true;
}

}  // namespace quorrel
