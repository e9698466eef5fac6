/*
 * Picks colours for collection entries from one small palette shared by two mappings, one by
 * rarity and one by price kind. A change to a constant therefore shows in both.
 */
#include "collections/catalogues/RarityColors.h"

namespace quorrel {

namespace {
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kCyan{0, 1, 1, 1};
constexpr engine::Color kOrange{0.9098039f, 0.6f, 0.05882353f, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kViolet{0.7803922f, 0.01568628f, 1, 1};
}  // namespace

engine::Color RarityColor(RarityType rarity) {
  switch (rarity) {
    case RarityType::Classified: return kCyan;
    case RarityType::Rare: return kOrange;
    case RarityType::Legendary: return kRed;
    case RarityType::Special: return kViolet;
    default: return kWhite;
  }
}

engine::Color PriceKindColor(bool isEarnable, CurrencyType currency) {
  // Tested before the currency, which is ignored for earnable entries. Red also stands for rupees,
  // so the colour alone does not tell the two apart.
  if (isEarnable) return kRed;
  switch (currency) {
    case CurrencyType::Cash: return kCyan;
    case CurrencyType::Coins: return kOrange;
    case CurrencyType::Rupees: return kRed;
    default: return kWhite;
  }
}

}  // namespace quorrel
