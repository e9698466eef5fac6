#pragma once
// Multiplier cards attached to the next match: at most one cash multiplier and one experience
// multiplier, in the order they were attached. The list lives for the process; when the match
// scene starts to load the cards are used up, and the ids actually used are kept under
// "AppliedMultipliers" so that a rejoined match finds them again.
//
// The screen where the player prepares a match drives Apply and Remove; the match-end screen reads
// GetMultiplier and then calls Reset.
#include <optional>
#include <vector>

#include "common/Enums.h"
#include "economy/inventory/ItemInfo.h"

namespace quorrel {

class ItemMultipliersHandler {
 public:
  static constexpr std::string_view kPrefsKey = "AppliedMultipliers";

  static const std::vector<ItemId>& AppliedMultipliers();
  // Attaches a multiplier card the player owns, when none of its category is attached yet.
  static bool Apply(ItemId id);
  // Detaches the first attached card with that id.
  static bool Remove(ItemId id);
  // The multiplier categories that nothing is attached for yet, and the owned cards of them.
  static std::vector<ItemCategory> WantedCategories();
  static std::vector<const ItemInfo*> OfferableCards();

  // Uses up each attached card that is still owned, stores the ids used and reports their number.
  static void Consume();
  // After a rejoin: the attached list from the stored ids.
  static void Load();
  static void Reset();
  // The first attached card of that category.
  static const ItemInfo* GetMultiplier(ItemCategory category);
};

}  // namespace quorrel
