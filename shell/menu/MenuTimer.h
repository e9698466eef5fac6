#pragma once
// The menu's count-down labels: the seconds left when the timer was computed, less the real time
// elapsed since, rounded up to whole seconds; blank once nothing is left.
#include <cstdint>
#include <string>

namespace quorrel {

// The whole seconds to show: the smallest whole number not below secondsLeft - elapsed.
std::int64_t CountdownSeconds(double secondsLeft, double elapsed);
// "mm:ss" or "hh:mm:ss"; blank at 0 or less.
std::string CountdownText(std::int64_t seconds);

}  // namespace quorrel
