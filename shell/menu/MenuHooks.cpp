/*
 * Looks the hooks up on the current device, so another current device means another set.
 */
#include "shell/menu/MenuHooks.h"

#include "engine/core/Device.h"

namespace quorrel {

MenuHooks& MenuHooks::Current() { return engine::Device::Current().Static<MenuHooks>(); }

}  // namespace quorrel
