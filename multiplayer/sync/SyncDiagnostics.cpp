/*
 * Wraps synchronisation messages in red rich text and writes them to the device log as warnings.
 */
#include "multiplayer/sync/SyncDiagnostics.h"

#include "engine/core/Device.h"

namespace quorrel {

std::string RedText(std::string_view message) {
  return "<color=#ff0000ff>" + std::string(message) + "</color>";
}

void LogSyncDiagnostic(std::string_view message) { engine::DeviceLog().Warning(RedText(message)); }

}  // namespace quorrel
