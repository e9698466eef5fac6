#pragma once
// The prize a scratch card hides, drawn when the card is shown. The grade (the card's itemValue:
// 0 silver, 1 golden, anything else legendary) splits [0, 1] into prize kinds; within a kind the
// rest of the value picks a rarity, or the currency amount.
#include <cstdint>

#include "economy/rewards/Prize.h"
#include "engine/core/RandomSource.h"

namespace quorrel {

enum class ScratchGrade { Silver, Golden, Legendary };

ScratchGrade GradeOf(std::int32_t itemValue);
// r in [0, share of the currency kind]: coins above cashShare, else cash, times multiply.
Prize ScratchCurrencyPrize(float r, float coinShare, float cashShare, std::int32_t multiply);
Prize ScratchPrizeFor(ScratchGrade grade, float v);
Prize DrawScratchPrize(ScratchGrade grade, engine::RandomSource& random);

}  // namespace quorrel
