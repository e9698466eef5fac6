#pragma once
// The match synchronisation's diagnostics: written to the device log in red rich text, never
// shown to the player.
#include <string>
#include <string_view>

namespace quorrel {

// The line as it is logged: "<color=#ff0000ff>" + message + "</color>".
std::string RedText(std::string_view message);
void LogSyncDiagnostic(std::string_view message);

}  // namespace quorrel
