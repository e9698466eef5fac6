/*
 * Reads the hooks from whichever device is current at the call.
 */
#include "shell/match/MatchScreenHooks.h"

#include "engine/core/Device.h"

namespace quorrel {

MatchScreenHooks& MatchScreenHooks::Current() { return engine::Device::Current().Static<MatchScreenHooks>(); }

}  // namespace quorrel
