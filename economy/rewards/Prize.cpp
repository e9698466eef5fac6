/*
 * Writes prizes as short text and reads them back, pays them out, and supplies the look and
 * wording to show them with. ToText and FromText must change together: each kind has a tag and its
 * numbers in a fixed order, and debts already stored use that form. Paying and showing a
 * collectible both look it up in its handler, and a missing handler or unknown id is reported
 * through the return value.
 */
#include "economy/rewards/Prize.h"

#include <charconv>
#include <vector>

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "common/StringFormatMethods.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/wallet/CurrencyNames.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// Keeps empty pieces, so the result always has at least one part: "" gives one empty part, and
// "c:2:" gives "c", "2" and "". The parts are views into the given text and are valid only as long
// as it is.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t colon = text.find(':', start);
    parts.push_back(text.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
    if (colon == std::string_view::npos) return parts;
    start = colon + 1;
  }
}

// The whole piece must be a number that fits 32 bits, so "", "5x" and "3000000000" give nothing. A
// minus sign is accepted, which leaves range checks to the caller.
std::optional<std::int32_t> Number(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Checked before a number is cast to CurrencyType, because the cast itself would accept any value.
bool IsRealCurrency(std::int32_t value) { return value >= 1 && value <= 3; }

// Avatars are looked up by these three values together, not by id alone, which is why their text
// carries three numbers.
ProfileAvatar AvatarOf(const Prize& prize) {
  return {.id = prize.id, .isEarnable = prize.isEarnable, .currency = prize.currency};
}

}  // namespace

// An amount of 500 in the currency numbered 2 becomes "c:2:500", and three of item u'G', whose
// code is 71, become "i:71:3". Writing the item id as a number also keeps an id that is itself a
// colon from breaking the split.
std::string Prize::ToText() const {
  const auto n = [](std::int32_t value) { return std::to_string(value); };
  switch (kind) {
    case PrizeKind::Currency: return "c:" + n(static_cast<std::int32_t>(currency)) + ":" + n(amount);
    case PrizeKind::Item: return "i:" + n(item) + ":" + n(amount);
    case PrizeKind::Avatar: return "a:" + n(id) + ":" + n(isEarnable ? 1 : 0) + ":" + n(static_cast<std::int32_t>(currency));
    case PrizeKind::ChatMessage: return "m:" + n(id);
    case PrizeKind::DeckBack: return "d:" + n(id);
    case PrizeKind::Emoticon: return "e:" + n(id);
  }
  // Reached only by a kind outside the enumeration. The switch has no default, so a compiler can
  // warn when a new kind is left out.
  return {};
}

std::optional<Prize> Prize::FromText(std::string_view text) {
  const std::vector<std::string_view> parts = Split(text);
  // Each part after the tag must be a number whatever the tag is, so the branches below check only
  // how many there are and their ranges.
  std::vector<std::int32_t> numbers;
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const auto number = Number(parts[i]);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  const std::string_view tag = parts[0];
  // The count must match exactly: "c:2:500" is read, while "c:2", "c:4:500" and "c:2:0" give no
  // prize.
  if (tag == "c" && numbers.size() == 2 && IsRealCurrency(numbers[0]) && numbers[1] > 0) {
    return Currency(static_cast<CurrencyType>(numbers[0]), numbers[1]);
  }
  // The upper bound is tested before the cast to ItemId, so a number beyond 16 bits is refused
  // instead of being cast to some other id.
  if (tag == "i" && numbers.size() == 2 && numbers[0] > 0 && numbers[0] <= 0xFFFF && numbers[1] > 0) {
    return Item(static_cast<ItemId>(numbers[0]), numbers[1]);
  }
  // Looser than the branches above: id 0 is valid, and so is currency 0.
  if (tag == "a" && numbers.size() == 3 && numbers[0] >= 0 && (numbers[1] == 0 || numbers[1] == 1) &&
      (numbers[2] == 0 || IsRealCurrency(numbers[2]))) {
    return Prize{.kind = PrizeKind::Avatar, .currency = static_cast<CurrencyType>(numbers[2]), .id = numbers[0],
                 .isEarnable = numbers[1] == 1};
  }
  // Shared by the three kinds that carry just an id: "m:7" is read, "m:-1" and "m:7:1" are not.
  const auto collectible = [&](PrizeKind which) -> std::optional<Prize> {
    if (numbers.size() != 1 || numbers[0] < 0) return std::nullopt;
    return Prize{.kind = which, .id = numbers[0]};
  };
  if (tag == "m") return collectible(PrizeKind::ChatMessage);
  if (tag == "d") return collectible(PrizeKind::DeckBack);
  if (tag == "e") return collectible(PrizeKind::Emoticon);
  return std::nullopt;
}

// For money and items the result is that of the credit or purchase call. For the collectible kinds
// it says only that the entry was found, as nothing is taken from the purchase calls.
bool PayPrize(const Prize& prize) {
  switch (prize.kind) {
    case PrizeKind::Currency: return Global::CreditCurrency(prize.currency, prize.amount);
    case PrizeKind::Item: {
      InventoryHandler* inventory = InventoryHandler::Instance();
      // The catalogue is asked first because the inventory can keep counts of ids that the
      // catalogue does not know; a prize of such an id is refused.
      return inventory && inventory->GetItem(prize.item) && inventory->PurchaseItem(prize.item, prize.amount);
    }
    case PrizeKind::Avatar: {
      ProfileAvatarHandler* avatars = ProfileAvatarHandler::Instance();
      const ProfileAvatarInfo* avatar = avatars ? avatars->GetAvatar(AvatarOf(prize)) : nullptr;
      if (avatar) avatars->AvatarPurchased(*avatar);
      return avatar != nullptr;
    }
    case PrizeKind::ChatMessage: {
      ChatMessageHandler* messages = ChatMessageHandler::Instance();
      if (!messages || !messages->GetMessage(prize.id)) return false;
      messages->PurchaseChatMessage(prize.id);
      return true;
    }
    case PrizeKind::DeckBack: {
      DeckBackHandler* backs = DeckBackHandler::Instance();
      // Despite its name, GetEmoticon on this handler looks up a deck back.
      if (!backs || !backs->GetEmoticon(prize.id)) return false;
      backs->PurchaseDeckBack(prize.id);
      return true;
    }
    case PrizeKind::Emoticon: {
      EmoticonsHandler* emoticons = EmoticonsHandler::Instance();
      if (!emoticons || !emoticons->GetEmoticon(prize.id)) return false;
      emoticons->PurchaseEmoticon(prize.id);
      return true;
    }
  }
  return false;
}

// Fills only what the kind is drawn from: a sprite for avatars and deck backs, text for messages,
// an animation and its offset for emoticons. Money and items give nothing, and so does an entry
// that cannot be found, so the caller cannot tell these cases apart.
std::optional<StoreEntry> PrizeLook(const Prize& prize) {
  StoreEntry look{.id = prize.id};
  switch (prize.kind) {
    case PrizeKind::Avatar: {
      const ProfileAvatarHandler* avatars = ProfileAvatarHandler::Instance();
      const ProfileAvatarInfo* avatar = avatars ? avatars->GetAvatar(AvatarOf(prize)) : nullptr;
      if (!avatar) return std::nullopt;
      look.sprite = avatar->sprite;
      return look;
    }
    case PrizeKind::ChatMessage: {
      const ChatMessageHandler* messages = ChatMessageHandler::Instance();
      const ChatMessageInfo* message = messages ? messages->GetMessage(prize.id) : nullptr;
      if (!message) return std::nullopt;
      look.text = message->message;
      return look;
    }
    case PrizeKind::DeckBack: {
      const DeckBackHandler* backs = DeckBackHandler::Instance();
      const DeckBackInfo* back = backs ? backs->GetEmoticon(prize.id) : nullptr;
      if (!back) return std::nullopt;
      look.sprite = back->sprite;
      return look;
    }
    case PrizeKind::Emoticon: {
      const EmoticonsHandler* emoticons = EmoticonsHandler::Instance();
      const EmoticonInfo* emoticon = emoticons ? emoticons->GetEmoticon(prize.id) : nullptr;
      if (!emoticon) return std::nullopt;
      look.animation = emoticon->animation;
      look.offsetY = emoticon->offsetY;
      return look;
    }
    default: return std::nullopt;
  }
}

// Money is always shown with its amount, such as "1,200" and the currency's name. Items show a
// count only above one: two give "2 x " and the name, one gives the name alone, and an item that
// cannot be looked up is called "item".
std::string PrizeName(const Prize& prize) {
  switch (prize.kind) {
    case PrizeKind::Currency:
      return StringFormatMethods::CommaFormatted(prize.amount) + " " + std::string(CurrencyName(prize.currency));
    case PrizeKind::Item: {
      const InventoryHandler* inventory = InventoryHandler::Instance();
      const ItemInfo* item = inventory ? inventory->GetItem(prize.item) : nullptr;
      const std::string name = item ? item->name : "item";
      return prize.amount > 1 ? std::to_string(prize.amount) + " x " + name : name;
    }
    case PrizeKind::Avatar: return "a new avatar";
    case PrizeKind::ChatMessage: return "a new quick-chat message";
    case PrizeKind::DeckBack: return "a new deck back";
    case PrizeKind::Emoticon: return "a new emoticon";
  }
  return {};
}

std::string CurrencyIcon(CurrencyType currency) {
  switch (currency) {
    case CurrencyType::Cash: return "UI/Cash";
    case CurrencyType::Coins: return "UI/Coin";
    case CurrencyType::Rupees: return "UI/Rupee";
    // CurrencyType::None ends here, so a caller must expect an empty name.
    default: return "";
  }
}

}  // namespace quorrel
