#pragma once
// The colours of rarities and price kinds, for frames, headers and borders of collection cells.
#include "common/Enums.h"
#include "engine/core/Math.h"

namespace quorrel {

// White for Common and for a value outside the enumeration.
engine::Color RarityColor(RarityType rarity);
// Red for earnable entries; otherwise by currency, white for None.
engine::Color PriceKindColor(bool isEarnable, CurrencyType currency);

}  // namespace quorrel
