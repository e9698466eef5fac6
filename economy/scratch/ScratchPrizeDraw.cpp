/*
 * Turns one random value into a prize. The grade's table finds the kind whose band holds the
 * value, and the distance from the bottom of that band then selects a rarity or a currency amount,
 * so no second random number is drawn for these choices. ScratchPrizeFor and ScratchCurrencyPrize
 * take their values as arguments, which lets exact bounds be checked without a random source.
 */
#include "economy/scratch/ScratchPrizeDraw.h"

#include "economy/inventory/InventoryHandler.h"
#include "economy/rewards/PrizeDraws.h"

namespace quorrel {

namespace {

// Without an inventory there is nothing to pick from, so the prize falls back to C_Room.
Prize ItemPrize(RarityType rarity) {
  InventoryHandler* inventory = InventoryHandler::Instance();
  return Prize::Item(inventory ? inventory->GetRandomReward(rarity) : InventoryHandler::C_Room);
}

}  // namespace

ScratchGrade GradeOf(std::int32_t itemValue) {
  if (itemValue == 0) return ScratchGrade::Silver;
  if (itemValue == 1) return ScratchGrade::Golden;
  return ScratchGrade::Legendary;
}

Prize ScratchCurrencyPrize(float r, float coinShare, float cashShare, std::int32_t multiply) {
  // Silver passes a cashShare of 0.3, the full width of its currency band, so it pays cash only.
  if (r > cashShare) {
    const float x = r - cashShare;
    const float step = coinShare / 10;
    const std::int32_t base = x > 9 * step ? 500 : x > 7 * step ? 100 : x > 4 * step ? 80 : 50;
    return Prize::Currency(CurrencyType::Coins, base * multiply);
  }
  // From the top, the tenths of the share split 1, 2, 3 and 4. A Silver value of 0.9 leaves r =
  // 0.2, above 4 steps of 0.03 but not above 7, and pays 500.
  const float step = cashShare / 10;
  const std::int32_t base = r > 9 * step ? 2000 : r > 7 * step ? 1000 : r > 4 * step ? 500 : 300;
  return Prize::Currency(CurrencyType::Cash, base * multiply);
}

Prize ScratchPrizeFor(ScratchGrade grade, float v) {
  const auto collectible = [](PrizeKind kind, float r, RarityBands bands) {
    return CollectibleOrRoomCard(kind, RarityFromProbability(r, bands));
  };
  // Bounds are tested from the top with a strict comparison, so a value exactly on a bound belongs
  // to the band below. The three rarity shares in a row add up to the width of its band, as 0.2 +
  // 0.09 + 0.01 fill Silver's 0.7 - 0.4; moving a bound means adjusting them too.
  switch (grade) {
    case ScratchGrade::Silver:
      if (v > 0.7f) return ScratchCurrencyPrize(v - 0.7f, 0, 0.3f, 1);
      if (v > 0.4f) return collectible(PrizeKind::ChatMessage, v - 0.4f, {0.2f, 0.09f, 0.01f});
      if (v > 0.1f) return collectible(PrizeKind::Avatar, v - 0.1f, {0.2f, 0.09f, 0.01f});
      if (v > 0.05f) return collectible(PrizeKind::DeckBack, v - 0.05f, {0.03f, 0.015f, 0.005f});
      if (v > 0.02f) return collectible(PrizeKind::Emoticon, v - 0.02f, {0.02f, 0.009f, 0.001f});
      return ItemPrize(RarityFromProbability(v, {0.01f, 0.009f, 0.001f}));
    case ScratchGrade::Golden:
      if (v > 0.8f) return ScratchCurrencyPrize(v - 0.8f, 0.1f, 0.1f, 5);
      if (v > 0.6f) return collectible(PrizeKind::ChatMessage, v - 0.6f, {0.05f, 0.12f, 0.03f});
      if (v > 0.4f) return collectible(PrizeKind::Avatar, v - 0.4f, {0.05f, 0.12f, 0.03f});
      if (v > 0.2f) return collectible(PrizeKind::DeckBack, v - 0.2f, {0.05f, 0.12f, 0.03f});
      if (v > 0.1f) return collectible(PrizeKind::Emoticon, v - 0.1f, {0.03f, 0.05f, 0.02f});
      return ItemPrize(RarityFromProbability(v, {0.03f, 0.05f, 0.02f}));
    case ScratchGrade::Legendary:
      // The first two shares are 0, leaving the whole band to the third.
      if (v > 0.7f) return collectible(PrizeKind::ChatMessage, v - 0.7f, {0, 0, 0.3f});
      if (v > 0.4f) return collectible(PrizeKind::Avatar, v - 0.4f, {0, 0, 0.3f});
      if (v > 0.2f) return collectible(PrizeKind::DeckBack, v - 0.2f, {0, 0, 0.2f});
      return collectible(PrizeKind::Emoticon, v, {0, 0, 0.2f});
  }
  // Reached only by a grade outside the enumeration.
  return Prize::Item(InventoryHandler::C_Room);
}

Prize DrawScratchPrize(ScratchGrade grade, engine::RandomSource& random) { return ScratchPrizeFor(grade, random.Value()); }

}  // namespace quorrel
