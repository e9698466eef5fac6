#pragma once
// The codes of a turn's actions besides discarding; any other action text is the code of the
// discarded card.
#include <string_view>

namespace quorrel::MoveCodes {

inline constexpr std::string_view EndOfDrawing = "-1";  // the turn's drawing phase is over
inline constexpr std::string_view DrawFromDeck = "-2";
inline constexpr std::string_view TimedOut = "-3";
inline constexpr std::string_view TakeTopDiscard = "-4";

}  // namespace quorrel::MoveCodes
