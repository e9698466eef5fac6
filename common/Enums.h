#pragma once
#include <cstdint>
namespace quorrel {
enum class GameMode : std::int32_t { Default = 0, Custom = 1, LAN = 2 };
enum class EventGameStatus : std::int32_t { Started = 0, Won = 1, Lose = 2 };
}  // namespace quorrel
