#pragma once
// The IMF-fixdate of the HTTP Date header, "Thu, 24 Dec 2026 14:36:08 GMT": the game's server clock.
#include <chrono>
#include <string>

namespace cloud {

std::string FormatHttpDate(std::chrono::system_clock::time_point when);

}  // namespace cloud
