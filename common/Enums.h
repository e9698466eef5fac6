#pragma once
// The shared enumerations; every value is stored and sent as its number.
#include <cstdint>
namespace quorrel {
enum class GameMode : std::int32_t { Default = 0, Custom = 1, LAN = 2 };
enum class EventGameStatus : std::int32_t { Started = 0, Won = 1, Lose = 2 };
enum class CurrencyType : std::int32_t { None = 0, Cash = 1, Coins = 2, Rupees = 3 };
enum class ItemCategory : std::int32_t { None = 0, CashMultiplier = 1, XPMultiplier = 2, ScratchCard = 3, Case = 4 };
enum class RarityType : std::int32_t { Common = 0, Classified = 1, Rare = 2, Legendary = 3, Special = 4 };
}  // namespace quorrel
