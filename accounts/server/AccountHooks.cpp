/*
 * Keeps the hooks in device storage, so devices never share them.
 */
#include "accounts/server/AccountHooks.h"

#include "engine/core/Device.h"

namespace quorrel {

AccountHooks& AccountHooks::Current() { return engine::Device::Current().Static<AccountHooks>(); }

}  // namespace quorrel
