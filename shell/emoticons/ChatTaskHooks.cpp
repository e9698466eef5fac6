/*
 * Keeps one set of chat hooks for each device.
 */
#include "shell/emoticons/ChatTaskHooks.h"

#include "engine/core/Device.h"

namespace quorrel {

ChatTaskHooks& ChatTaskHooks::Current() { return engine::Device::Current().Static<ChatTaskHooks>(); }

}  // namespace quorrel
