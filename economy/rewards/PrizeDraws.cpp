/*
 * Turns one random value into a prize. GameWinnerPrizeFor cuts the range of v into slices, one per
 * kind of prize, and reuses the position inside the slice to pick a rarity. For a collectible the
 * rarity then falls step by step until the collection has an entry, and a room card stands in when
 * it has none. The functions keep no state, so a given v leads to the same kind and starting
 * rarity each time.
 */
#include "economy/rewards/PrizeDraws.h"

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "economy/inventory/InventoryHandler.h"

namespace quorrel {

namespace {

// Tries this one rarity only. A missing handler and an empty rarity both give none, which lets
// DrawCollectible go on to the next; currency and item kinds give none as well.
std::optional<Prize> DrawExactly(PrizeKind kind, RarityType rarity) {
  switch (kind) {
    case PrizeKind::Avatar:
      if (const ProfileAvatarHandler* avatars = ProfileAvatarHandler::Instance()) {
        if (const ProfileAvatarInfo* avatar = avatars->GetRandomReward(rarity)) {
          return Prize{.kind = kind, .currency = avatar->currency, .id = avatar->id, .isEarnable = avatar->isEarneable};
        }
      }
      return std::nullopt;
    case PrizeKind::ChatMessage:
      if (const ChatMessageHandler* messages = ChatMessageHandler::Instance()) {
        if (const ChatMessageInfo* message = messages->GetRandomReward(rarity)) return Prize{.kind = kind, .id = message->id};
      }
      return std::nullopt;
    case PrizeKind::DeckBack:
      if (const DeckBackHandler* backs = DeckBackHandler::Instance()) {
        if (const DeckBackInfo* back = backs->GetRandomReward(rarity)) return Prize{.kind = kind, .id = back->id};
      }
      return std::nullopt;
    case PrizeKind::Emoticon:
      if (const EmoticonsHandler* emoticons = EmoticonsHandler::Instance()) {
        if (const EmoticonInfo* emoticon = emoticons->GetRandomReward(rarity)) return Prize{.kind = kind, .id = emoticon->id};
      }
      return std::nullopt;
    default: return std::nullopt;
  }
}

}  // namespace

RarityType RarityFromProbability(float r, RarityBands bands) {
  if (r <= bands.classified) return RarityType::Classified;
  // The second band is a width, not a running total, so the first must come off before the
  // comparison. With bands 0.09 and 0.01, r = 0.095 leaves 0.005 and is Rare.
  r -= bands.classified;
  if (r <= bands.rare) return RarityType::Rare;
  return RarityType::Legendary;
}

std::optional<Prize> DrawCollectible(PrizeKind kind, RarityType rarity) {
  for (int r = static_cast<int>(rarity); r >= static_cast<int>(RarityType::Common); --r) {
    if (auto prize = DrawExactly(kind, static_cast<RarityType>(r))) return prize;
  }
  return std::nullopt;
}

Prize CollectibleOrRoomCard(PrizeKind kind, RarityType rarity) {
  if (auto prize = DrawCollectible(kind, rarity)) return *prize;
  return Prize::Item(InventoryHandler::C_Room);
}

// The thresholds are tested from the top down, so each slice ends where the one before began.
// Evenly spread values give items 70%, chat messages and avatars 10% each, deck backs and
// emoticons 5% each. Subtracting the slice's start makes the bands count from 0: v = 0.95 leaves
// 0.65, past the 0.6 band by 0.05, so a Rare item.
Prize GameWinnerPrizeFor(float v) {
  if (v > 0.3f) {
    const RarityType rarity = RarityFromProbability(v - 0.3f, {0.6f, 0.1f, 0});
    InventoryHandler* inventory = InventoryHandler::Instance();
    return Prize::Item(inventory ? inventory->GetRandomDrop(rarity) : InventoryHandler::C_Room);
  }
  if (v > 0.2f) return CollectibleOrRoomCard(PrizeKind::ChatMessage, RarityFromProbability(v - 0.2f, {0.09f, 0.01f, 0}));
  if (v > 0.1f) return CollectibleOrRoomCard(PrizeKind::Avatar, RarityFromProbability(v - 0.1f, {0.09f, 0.01f, 0}));
  if (v > 0.05f) return CollectibleOrRoomCard(PrizeKind::DeckBack, RarityFromProbability(v - 0.05f, {0.045f, 0.005f, 0}));
  return CollectibleOrRoomCard(PrizeKind::Emoticon, RarityFromProbability(v, {0.048f, 0.002f, 0}));
}

Prize DrawGameWinnerPrize(engine::RandomSource& random) { return GameWinnerPrizeFor(random.Value()); }

}  // namespace quorrel
