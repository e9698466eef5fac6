/*
 * Turns six collections with differing handlers and catalogue types into the one StoreEntry shape
 * that the screens use, and carries their actions back to the matching handler by entry id. The
 * owned and selected flags are copied when StoreSections runs, so entries go stale after
 * GrantEntry or SelectEntry until the sections are built again. UndoOfGrant copies the handler's
 * state when it is called, so it has to come before the grant it should reverse. A handler with no
 * instance gives no sections and makes a grant or selection do nothing.
 */
#include "collections/stores/StoreEntries.h"

#include "accounts/profile/ProfileHandler.h"
#include "collections/catalogues/RarityColors.h"
#include "collections/handlers/AvatarFrameHandler.h"
#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "collections/handlers/ThemesHandler.h"
#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "common/StringFormatMethods.h"
#include "economy/wallet/CurrencyNames.h"

namespace quorrel {

namespace {

// Fills what every kind has in common. The flags owned and selected stay false until the caller
// sets them, and the tint is the colour of the price kind unless the caller replaces it.
StoreEntry Priced(std::int32_t id, bool isEarnable, CurrencyType currency, std::int32_t cost) {
  StoreEntry entry;
  entry.id = id;
  entry.isEarnable = isEarnable;
  entry.currency = currency;
  entry.cost = cost;
  entry.tint = PriceKindColor(isEarnable, currency);
  return entry;
}

// With a handler the result is one untitled section, which may hold no entries when selectedOnly
// matches nothing; without a handler there is no section at all.
std::vector<StoreSection> EmoticonSections(bool selectedOnly) {
  StoreSection section;
  const EmoticonsHandler* handler = EmoticonsHandler::Instance();
  if (!handler) return {};
  for (const EmoticonInfo& e : handler->GetEmoticons()) {
    if (selectedOnly && !handler->IsSelected(e)) continue;
    // Emoticons are passed as not earnable whatever their source, because NotForSaleText judges
    // them by rarity.
    StoreEntry entry = Priced(e.id, false, e.currency, e.cost);
    entry.animation = e.animation;
    entry.offsetY = e.offsetY;
    // Replaces the price colour from Priced: emoticons are tinted by rarity.
    entry.tint = RarityColor(e.rarity);
    entry.owned = handler->IsPurchased(e);
    entry.selected = handler->IsSelected(e);
    section.entries.push_back(std::move(entry));
  }
  return {section};
}

std::vector<StoreSection> MessageSections(bool selectedOnly) {
  StoreSection section;
  const ChatMessageHandler* handler = ChatMessageHandler::Instance();
  if (!handler) return {};
  for (const ChatMessageInfo& m : handler->GetMessages()) {
    if (selectedOnly && !handler->IsSelected(m)) continue;
    // Unlike emoticons, messages carry their earnable flag from the catalogue, and NotForSaleText
    // relies on it.
    StoreEntry entry = Priced(m.id, m.isEarneable, m.currency, m.cost);
    entry.text = m.message;
    entry.owned = handler->IsPurchased(m);
    entry.selected = handler->IsSelected(m);
    section.entries.push_back(std::move(entry));
  }
  return {section};
}

// Single-choice kinds take no selectedOnly filter, so every deck back is listed, with the chosen
// one flagged.
std::vector<StoreSection> DeckBackSections() {
  StoreSection section;
  const DeckBackHandler* handler = DeckBackHandler::Instance();
  if (!handler) return {};
  for (const DeckBackInfo& d : handler->GetDeckBacks()) {
    StoreEntry entry = Priced(d.id, d.isEarneable, d.currency, d.cost);
    entry.sprite = d.sprite;
    entry.owned = handler->IsPurchased(d);
    entry.selected = handler->IsSelected(d);
    section.entries.push_back(std::move(entry));
  }
  return {section};
}

// Frames and themes start from their second entry: the first is the default look.
std::vector<StoreSection> FrameSections() {
  StoreSection section;
  const AvatarFrameHandler* handler = AvatarFrameHandler::Instance();
  if (!handler) return {};
  const auto& frames = handler->GetAvatarFrames();
  // With an empty list or just the default frame the loop does not run, and the section comes back
  // empty.
  for (std::size_t k = 1; k < frames.size(); ++k) {
    StoreEntry entry = Priced(frames[k].id, false, frames[k].currency, frames[k].cost);
    entry.sprite = frames[k].sprite;
    entry.owned = handler->IsPurchased(frames[k]);
    entry.selected = handler->IsSelected(frames[k]);
    section.entries.push_back(std::move(entry));
  }
  return {section};
}

std::vector<StoreSection> ThemeSections() {
  StoreSection section;
  ThemesHandler* handler = ThemesHandler::Instance();
  if (!handler) return {};
  const auto& themes = handler->GetThemes();
  for (std::size_t k = 1; k < themes.size(); ++k) {
    StoreEntry entry = Priced(themes[k].id, false, themes[k].currency, themes[k].cost);
    entry.sprite = themes[k].sprite;
    // The id is read as a ThemeType value, so catalogue ids have to match the enum for the cell to
    // show the right name.
    entry.text = std::string(ToString(static_cast<ThemeType>(themes[k].id)));
    entry.owned = handler->IsPurchased(themes[k]);
    entry.selected = handler->IsSelected(themes[k]);
    section.entries.push_back(std::move(entry));
  }
  return {section};
}

// An avatar's id is only an index within one list, so isEarnable and currency travel with it
// wherever an avatar is compared, granted or selected.
std::vector<StoreSection> AvatarSections() {
  const ProfileAvatarHandler* handler = ProfileAvatarHandler::Instance();
  const ProfileHandler* profile = ProfileHandler::Instance();
  if (!handler) return {};
  // Without a profile the entries are compared with a default ProfileAvatar.
  const ProfileAvatar current = profile ? profile->Profile().avatar : ProfileAvatar{};
  struct List {
    RarityType rarity;
    bool isEarnable;
    CurrencyType currency;
  };
  // The rupee list is not shown.
  const List lists[] = {{RarityType::Common, false, CurrencyType::None},
                        {RarityType::Classified, false, CurrencyType::Cash},
                        {RarityType::Rare, false, CurrencyType::Coins},
                        {RarityType::Legendary, true, CurrencyType::None}};
  std::vector<StoreSection> sections;
  for (const List& list : lists) {
    StoreSection section{std::string(ToString(list.rarity)), RarityColor(list.rarity), {}};
    // Only the common section gets this extra entry, and only when the profile holds a social id.
    if (list.rarity == RarityType::Common && profile && !profile->Profile().fbId.empty()) {
      // The social network's picture comes first; until it is fetched the default picture stands in.
      StoreEntry picture = Priced(ProfileAvatar::kSocialPicture, false, CurrencyType::None, 0);
      picture.sprite = "UI/Avatar_Default";
      picture.owned = true;
      // The id alone is enough here, since kSocialPicture is a fixed marker and not an index into
      // a list.
      picture.selected = current.id == ProfileAvatar::kSocialPicture;
      section.entries.push_back(std::move(picture));
    }
    for (const ProfileAvatarInfo& a : handler->GetAvatars(list.isEarnable, list.currency)) {
      // An earnable avatar's currency is replaced by None, so that its entry names the earnable
      // list the same way as the last table row.
      StoreEntry entry = Priced(a.id, a.isEarneable, a.isEarneable ? CurrencyType::None : a.currency, a.cost);
      entry.sprite = a.sprite;
      entry.owned = !handler->IsLocked(a);
      const ProfileAvatar reference{.id = a.id, .isEarnable = a.isEarneable, .currency = entry.currency};
      // All three fields are compared: index 0 of the cash list and index 0 of the coin list are
      // different avatars, and matching by id would flag both.
      entry.selected = reference == current;
      section.entries.push_back(std::move(entry));
    }
    // A section is added even when its list is empty, so with a handler there are always four.
    sections.push_back(std::move(section));
  }
  return sections;
}

}  // namespace

bool IsMultiSelect(CollectionKind kind) { return kind == CollectionKind::Emoticons || kind == CollectionKind::ChatMessages; }

std::string Noun(CollectionKind kind) {
  switch (kind) {
    case CollectionKind::Emoticons: return "emoticon";
    case CollectionKind::ChatMessages: return "message";
    case CollectionKind::DeckBacks: return "deck back";
    case CollectionKind::Avatars: return "avatar";
    case CollectionKind::AvatarFrames: return "frame";
    case CollectionKind::Themes: return "theme";
  }
  // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
  // here when a new kind is added.
  return "item";
}

std::string StoreTitle(CollectionKind kind) {
  switch (kind) {
    case CollectionKind::Emoticons: return "EMOTICONS";
    case CollectionKind::ChatMessages: return "QUICK CHAT";
    case CollectionKind::DeckBacks: return "DECK BACKS";
    case CollectionKind::Avatars: return "AVATARS";
    case CollectionKind::AvatarFrames: return "FRAMES";
    case CollectionKind::Themes: return "THEMES";
  }
  return "";
}

// Only the two multi-select kinds look at selectedOnly; the other four return their full list
// either way.
std::vector<StoreSection> StoreSections(CollectionKind kind, bool selectedOnly) {
  switch (kind) {
    case CollectionKind::Emoticons: return EmoticonSections(selectedOnly);
    case CollectionKind::ChatMessages: return MessageSections(selectedOnly);
    case CollectionKind::DeckBacks: return DeckBackSections();
    case CollectionKind::Avatars: return AvatarSections();
    case CollectionKind::AvatarFrames: return FrameSections();
    case CollectionKind::Themes: return ThemeSections();
  }
  return {};
}

// Emoticons are looked up again by id, because their entry carries no rarity; Special points to
// events and Legendary to rewards. For the other kinds the earnable flag decides. An empty result
// means the entry is for sale, so callers test for that before offering a price.
std::string NotForSaleText(CollectionKind kind, const StoreEntry& entry) {
  if (kind == CollectionKind::Emoticons) {
    const EmoticonsHandler* handler = EmoticonsHandler::Instance();
    const EmoticonInfo* emoticon = handler ? handler->GetEmoticon(entry.id) : nullptr;
    if (emoticon && emoticon->rarity == RarityType::Special) {
      return "This emoticon is not available for purchase. This emoticon can only be unlocked in Events. Play Special Events to get it.";
    }
    if (emoticon && emoticon->rarity == RarityType::Legendary) {
      return "This emoticon is not available for purchase. This emoticon can only be unlocked by rewards. Use scratch cards to get rewards.";
    }
    return "";
  }
  if (!entry.isEarnable) return "";
  const std::string noun = Noun(kind);
  return "This " + noun + " is not available for purchase. This " + noun +
         " can only be unlocked by rewards. Use scratch cards to get rewards.";
}

// A cost of 3000 in Cash for an emoticon gives "Unlock this emoticon with \n3,000 Cash?", with the
// break keeping the amount and currency together on the second line.
std::string PriceText(CollectionKind kind, const StoreEntry& entry) {
  return "Unlock this " + Noun(kind) + " with \n" + StringFormatMethods::CommaFormatted(entry.cost) + " " +
         std::string(CurrencyName(entry.currency)) + "?";
}

std::string NotEnoughText(CollectionKind kind, CurrencyType currency) {
  const std::string lower = LowerCaseName(currency);
  return "You don't have enough " + lower + " to unlock this " + Noun(kind) + ". Would you like to purchase some " + lower + "?";
}

// Neither the price nor the balance is looked at here, so the caller has to settle payment itself.
void GrantEntry(CollectionKind kind, const StoreEntry& entry) {
  switch (kind) {
    case CollectionKind::Emoticons:
      if (auto* h = EmoticonsHandler::Instance()) h->PurchaseEmoticon(entry.id);
      break;
    case CollectionKind::ChatMessages:
      if (auto* h = ChatMessageHandler::Instance()) h->PurchaseChatMessage(entry.id);
      break;
    case CollectionKind::DeckBacks:
      if (auto* h = DeckBackHandler::Instance()) h->PurchaseDeckBack(entry.id);
      break;
    case CollectionKind::AvatarFrames:
      if (auto* h = AvatarFrameHandler::Instance()) h->PurchaseFrame(entry.id);
      break;
    case CollectionKind::Themes:
      if (auto* h = ThemesHandler::Instance()) h->PurchaseTheme(entry.id);
      break;
    case CollectionKind::Avatars:
      if (auto* h = ProfileAvatarHandler::Instance()) {
        // The handler takes the catalogue record, not the id, so the avatar is found first through
        // its full reference. When there is no such avatar nothing is unlocked.
        if (const ProfileAvatarInfo* a = h->GetAvatar({.id = entry.id, .isEarnable = entry.isEarnable, .currency = entry.currency})) {
          h->AvatarPurchased(*a);
        }
      }
      break;
  }
}

// The returned function holds a copy of the old state and a plain pointer to the handler, so it
// must not be called after the handler is gone. It also discards any other change made to that
// state since the copy was taken.
std::function<void()> UndoOfGrant(CollectionKind kind) {
  // Each handler's unlocked state as it is now, put back as a whole.
  switch (kind) {
    case CollectionKind::Emoticons:
      if (auto* h = EmoticonsHandler::Instance()) return [h, was = h->choice] { h->choice = was; };
      break;
    case CollectionKind::ChatMessages:
      if (auto* h = ChatMessageHandler::Instance()) return [h, was = h->choice] { h->choice = was; };
      break;
    case CollectionKind::DeckBacks:
      if (auto* h = DeckBackHandler::Instance()) return [h, was = h->choice] { h->choice = was; };
      break;
    case CollectionKind::AvatarFrames:
      if (auto* h = AvatarFrameHandler::Instance()) return [h, was = h->choice] { h->choice = was; };
      break;
    case CollectionKind::Themes:
      // Only the unlocked part of the choice is put back for themes; the rest of it keeps its
      // present value.
      if (auto* h = ThemesHandler::Instance()) return [h, was = h->choice.unlocked] { h->choice.unlocked = was; };
      break;
    case CollectionKind::Avatars:
      if (auto* h = ProfileAvatarHandler::Instance()) {
        // Avatar unlocks live in four separate collections. All four are copied, so the undo need
        // not know which list the avatar belonged to.
        return [h, cash = h->cashUnlocked, coin = h->coinUnlocked, rupee = h->rupeeUnlocked, earn = h->earnUnlocked] {
          h->cashUnlocked = cash;
          h->coinUnlocked = coin;
          h->rupeeUnlocked = rupee;
          h->earnUnlocked = earn;
        };
      }
      break;
  }
  // A function that does nothing lets the caller run the undo without a check; calling an empty
  // std::function would throw.
  return [] {};
}

// The direction of a multi-select tap comes from entry.selected, not from the handler, so the
// entry must be up to date. With six emoticons selected, adding a seventh is refused by the
// handler, the result is Full and the selection stays as it was.
TapOutcome SelectEntry(CollectionKind kind, const StoreEntry& entry) {
  switch (kind) {
    case CollectionKind::Emoticons:
      if (auto* h = EmoticonsHandler::Instance()) {
        if (entry.selected) {
          h->RemoveSeletedEmoticon(entry.id);
          return TapOutcome::Unselected;
        }
        return h->AddSelectedEmoticon(entry.id) ? TapOutcome::Selected : TapOutcome::Full;
      }
      break;
    case CollectionKind::ChatMessages:
      if (auto* h = ChatMessageHandler::Instance()) {
        if (entry.selected) {
          h->RemoveSeletedMessage(entry.id);
          return TapOutcome::Unselected;
        }
        return h->AddSelectedMessage(entry.id) ? TapOutcome::Selected : TapOutcome::Full;
      }
      break;
    case CollectionKind::DeckBacks:
      if (auto* h = DeckBackHandler::Instance()) h->Select(entry.id);
      break;
    case CollectionKind::AvatarFrames:
      if (auto* h = AvatarFrameHandler::Instance()) h->Select(entry.id);
      break;
    case CollectionKind::Themes:
      if (auto* h = ThemesHandler::Instance()) h->Select(entry.id);
      break;
    case CollectionKind::Avatars:
      if (auto* h = ProfileAvatarHandler::Instance()) h->Select({.id = entry.id, .isEarnable = entry.isEarnable, .currency = entry.currency});
      break;
  }
  // Single-choice kinds end here: a new choice replaces the old one, so they never report
  // Unselected or Full.
  return TapOutcome::Selected;
}

// Themes are reported by name and the other kinds by number, for example "SelectedTheme_Rose" but
// "DeckBackSelected_3".
std::string SelectedEvent(CollectionKind kind, const StoreEntry& entry) {
  const std::string id = std::to_string(entry.id);
  switch (kind) {
    case CollectionKind::Emoticons: return "EmoticonSelected_" + id;
    case CollectionKind::DeckBacks: return "DeckBackSelected_" + id;
    case CollectionKind::AvatarFrames: return "SelectedAvatarFrame_" + id;
    case CollectionKind::Themes:
      return AnalyticsController::EventNameWithSuffix("SelectedTheme_", ToString(static_cast<ThemeType>(entry.id)));
    // Messages and avatars land here, and the empty name tells the caller that there is nothing to
    // send.
    default: return "";
  }
}

// The names are written out per kind because their word order varies: a frame is
// "SelectedAvatarFrame_" when chosen but "AvatarFramePurchased_" when unlocked.
std::string PurchasedEvent(CollectionKind kind, const StoreEntry& entry) {
  const std::string id = std::to_string(entry.id);
  switch (kind) {
    case CollectionKind::Emoticons: return "EmoticonPurchased_" + id;
    case CollectionKind::DeckBacks: return "DeckBackPurchased_" + id;
    case CollectionKind::AvatarFrames: return "AvatarFramePurchased_" + id;
    case CollectionKind::Themes:
      return AnalyticsController::EventNameWithSuffix("ThemePurchased_", ToString(static_cast<ThemeType>(entry.id)));
    default: return "";
  }
}

}  // namespace quorrel
