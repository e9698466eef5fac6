/*
 * Parses the collection catalogues from JSON text and keeps the result per device. Each parser
 * runs the same path: ParseDocument turns text into a value, ReadEntries walks the list and fills
 * records through a callback, and checks on the whole list follow. Errors travel up as values and
 * gain their context on the way: the callback adds the entry, Fault adds the path.
 * DeviceCatalogues runs the six parsers in turn and stores either the full set or the first error.
 */
#include "collections/catalogues/CollectionCatalogues.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "accounts/profile/UserData.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

using engine::Error;

struct Price {
  CurrencyType currency = CurrencyType::None;
  std::int32_t cost = 0;
};

Error Fault(std::string_view path, const std::string& what) { return Error{std::string(path) + ": " + what}; }

// An enumerator by name; absent means the enumeration's first value.
template <NamedEnum Enum>
std::optional<Enum> ReadName(const UserData& entry, const char* key) {
  // Absence is a valid choice here, so it must stay apart from the nullopt below, which callers
  // report as an unknown name.
  if (!entry.contains(key)) return static_cast<Enum>(0);
  const auto text = ReadText(entry, key);
  return text ? ParseEnum<Enum>(*text) : std::nullopt;
}

// The currency is read before the cost because the last check needs both. {"cost":5} is refused
// since its currency defaults to None, while {"currency":"Cash"} passes with a cost of 0. `where`
// already ends in ": ", so messages are appended directly.
engine::Result<Price> ReadPrice(const UserData& entry, const std::string& where) {
  const auto currency = ReadName<CurrencyType>(entry, "currency");
  if (!currency) return Error{where + "names an unknown currency"};
  // A missing cost becomes 0, but one that is present and unusable stays empty and is refused on
  // the next line.
  const auto cost = entry.contains("cost") ? ReadInt(entry, "cost", 0) : std::optional<std::int32_t>(0);
  if (!cost) return Error{where + "\"cost\" must be a whole number from 0"};
  if (*cost > 0 && *currency == CurrencyType::None) return Error{where + "a cost above 0 needs a currency"};
  return Price{*currency, *cost};
}

engine::Result<std::string> ReadPath(const UserData& entry, const char* key, const std::string& where) {
  const auto text = ReadText(entry, key);
  if (!text || text->empty()) return Error{where + "needs a \"" + key + "\""};
  return *text;
}

bool ReadFlag(const UserData& entry, const char* key) { return entry.value(key, false) == true; }

// Reads every entry of a list with `read`, which fills one record from its map, and checks that
// the ids are unique.
template <class Info>
engine::Result<std::vector<Info>> ReadEntries(const UserData& list, std::string_view path,
                                           const std::function<engine::Status(const UserData&, const std::string&, Info&)>& read,
                                           bool idFromIndex = false) {
  // Stops at the first faulty entry and returns no partial list. A message comes out as "<path>:
  // entry 4: the id 3 is used twice", with entries counted from 0.
  if (!list.is_array()) return Fault(path, "must be a JSON list of entries");
  std::vector<Info> entries;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const UserData& map = list[i];
    const std::string where = "entry " + std::to_string(i) + ": ";
    if (!map.is_object()) return Fault(path, where + "must be an object");
    Info info;
    if (idFromIndex) {
      // The position is the identity, so inserting or reordering entries in such a list changes
      // which picture a stored id means.
      info.id = static_cast<std::int32_t>(i);
    } else {
      const auto id = ReadInt(map, "id", 0);
      if (!id) return Fault(path, where + "\"id\" must be a whole number from 0");
      info.id = *id;
    }
    // The id is set before the callback runs, so a callback may check it, as ParseThemes does. The
    // callback's message already names the entry; only the path is added here.
    if (auto read_ = read(map, where, info); !read_) return Fault(path, read_.error().message);
    // Compares with the entries accepted so far, so the later of two equal ids is the one named.
    if (std::any_of(entries.begin(), entries.end(), [&](const Info& other) { return other.id == info.id; })) {
      return Fault(path, where + "the id " + std::to_string(info.id) + " is used twice");
    }
    entries.push_back(std::move(info));
  }
  return entries;
}

// Fills the price fields of a record that has both currency and cost. The record is left untouched
// when the price is refused.
template <class Info>
engine::Status PriceInto(const UserData& map, const std::string& where, Info& info) {
  auto price = ReadPrice(map, where);
  if (!price) return price.error();
  info.currency = price.value().currency;
  info.cost = price.value().cost;
  return {};
}

// The pointer leads into the vector, so it holds only while the vector is neither changed nor
// moved.
template <class Info>
const Info* FindId(const std::vector<Info>& entries, std::int32_t id) {
  const auto it = std::find_if(entries.begin(), entries.end(), [id](const Info& e) { return e.id == id; });
  return it == entries.end() ? nullptr : &*it;
}

// Obtainable without paying or earning. An earnable entry fails even at cost 0, because only a
// reward gives it.
template <class Info>
bool IsFreeForSale(const Info& info) {
  return !info.isEarneable && (info.currency == CurrencyType::None || info.cost == 0);
}

// The reward draws need cash-priced, coin-priced and earnable entries.
template <class Info>
engine::Status CheckRewardPools(const std::vector<Info>& entries, std::string_view path) {
  // Takes each test as its own lambda. The three pools are checked in a fixed order, so a
  // catalogue lacking several reports cash first, then coins, then earnable.
  const auto has = [&](auto test) { return std::any_of(entries.begin(), entries.end(), test); };
  // The cost is tested too, since ReadPrice lets an entry name a currency with a cost of 0, and
  // such an entry is not priced.
  if (!has([](const Info& e) { return !e.isEarneable && e.currency == CurrencyType::Cash && e.cost > 0; })) {
    return Fault(path, "needs an entry priced in cash");
  }
  if (!has([](const Info& e) { return !e.isEarneable && e.currency == CurrencyType::Coins && e.cost > 0; })) {
    return Fault(path, "needs an entry priced in coins");
  }
  if (!has([](const Info& e) { return e.isEarneable; })) return Fault(path, "needs an earnable entry");
  return {};
}

engine::Result<UserData> ParseDocument(std::string_view json, std::string_view path) {
  // With exceptions off, malformed text yields a discarded value instead of a throw, and that
  // becomes an ordinary error.
  UserData document = UserData::parse(json, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Fault(path, "is not JSON");
  return document;
}

}  // namespace

// Entry rules run inside the callback; the rules on the whole list, default ids and rarities
// present, run only once every entry has been accepted.
engine::Result<std::vector<EmoticonInfo>> ParseEmoticons(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  auto entries = ReadEntries<EmoticonInfo>(document.value(), path, [](const UserData& map, const std::string& where, EmoticonInfo& e) {
    auto animation = ReadPath(map, "animation", where);
    if (!animation) return engine::Status(animation.error());
    e.animation = animation.value();
    // Fetched as a raw value and tested before the conversion, so text in this field gives a
    // message naming the entry.
    const UserData offset = map.value("offsetY", UserData(0));
    if (!offset.is_number()) return engine::Status(Error{where + "\"offsetY\" must be a number"});
    e.offsetY = offset.get<float>();
    const auto rarity = ReadName<RarityType>(map, "rarity");
    if (!rarity) return engine::Status(Error{where + "names an unknown rarity"});
    e.rarity = *rarity;
    if (auto price = PriceInto(map, where, e); !price) return price;
    // Must follow PriceInto, which fills the cost. A Rare entry without a cost passes ReadPrice as
    // 0 and is caught here; Legendary and Special ones may go without a price.
    const bool sold = e.rarity == RarityType::Classified || e.rarity == RarityType::Rare;
    if (sold && e.cost <= 0) return engine::Status(Error{where + "a " + std::string(ToString(e.rarity)) + " emoticon needs a price"});
    return engine::Status();
  });
  if (!entries) return entries;
  // The defaults are found by id, so their place in the file does not matter.
  for (std::int32_t id = 0; id < 4; ++id) {
    if (!FindId(entries.value(), id)) return Fault(path, "needs the default emoticon " + std::to_string(id));
  }
  // One entry of each of these rarities must exist. Common is not asked for here.
  for (RarityType rarity : {RarityType::Classified, RarityType::Rare, RarityType::Legendary, RarityType::Special}) {
    if (std::none_of(entries.value().begin(), entries.value().end(), [&](const EmoticonInfo& e) { return e.rarity == rarity; })) {
      return Fault(path, "needs a " + std::string(ToString(rarity)) + " emoticon");
    }
  }
  return entries;
}

// Each message needs text, a valid price and a unique id; the defaults and the reward pools are
// then checked on the finished list.
engine::Result<std::vector<ChatMessageInfo>> ParseChatMessages(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  auto entries = ReadEntries<ChatMessageInfo>(document.value(), path, [](const UserData& map, const std::string& where, ChatMessageInfo& e) {
    const auto message = ReadText(map, "message");
    if (!message || message->empty()) return engine::Status(Error{where + "needs a \"message\""});
    e.message = *message;
    e.isEarneable = ReadFlag(map, "isEarneable");
    return PriceInto(map, where, e);
  });
  if (!entries) return entries;
  // Ids 0 to 8 must exist and be free. Message 3 at 5 coins is a valid entry by itself, yet it
  // makes the catalogue fail here.
  for (std::int32_t id = 0; id < 9; ++id) {
    const ChatMessageInfo* message = FindId(entries.value(), id);
    if (!message || !IsFreeForSale(*message)) return Fault(path, "needs the free default message " + std::to_string(id));
  }
  if (auto pools = CheckRewardPools(entries.value(), path); !pools) return pools.error();
  return entries;
}

engine::Result<std::vector<DeckBackInfo>> ParseDeckBacks(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  auto entries = ReadEntries<DeckBackInfo>(document.value(), path, [](const UserData& map, const std::string& where, DeckBackInfo& e) {
    auto sprite = ReadPath(map, "sprite", where);
    if (!sprite) return engine::Status(sprite.error());
    e.sprite = sprite.value();
    e.isEarneable = ReadFlag(map, "isEarneable");
    return PriceInto(map, where, e);
  });
  if (!entries) return entries;
  // Deck back 0 is the one default, so it may be neither priced nor earnable.
  const DeckBackInfo* first = FindId(entries.value(), 0);
  if (!first || !IsFreeForSale(*first)) return Fault(path, "needs the free default deck back 0");
  if (auto pools = CheckRewardPools(entries.value(), path); !pools) return pools.error();
  return entries;
}

// Unlike the other catalogues, the document is an object holding five lists. Currency and
// earnability come from the list an avatar stands in and not from its entry, and each list numbers
// its avatars from 0, so an id is unique only within its list.
engine::Result<AvatarLists> ParseAvatars(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  if (!document.value().is_object()) return Fault(path, "must be an object of avatar lists");
  AvatarLists lists;
  // One row per list: its key, where the result goes, what its avatars are given, and whether it
  // may be empty. `list` points into `lists`, which must outlive the table.
  struct ListField {
    const char* key;
    std::vector<ProfileAvatarInfo>* list;
    CurrencyType currency;
    bool earnable;
    bool required;
  };
  // Only the rupee list may be missing or empty.
  const ListField fields[] = {{"freeAvatars", &lists.freeAvatars, CurrencyType::None, false, true},
                            {"cashAvatars", &lists.cashAvatars, CurrencyType::Cash, false, true},
                            {"coinAvatars", &lists.coinAvatars, CurrencyType::Coins, false, true},
                            {"rupeeAvatars", &lists.rupeeAvatars, CurrencyType::Rupees, false, false},
                            {"earnAvatars", &lists.earnAvatars, CurrencyType::None, true, true}};
  for (const ListField& field : fields) {
    // A missing key reads as an empty list, so a required one is refused below as empty. A key
    // holding something other than a list is refused by ReadEntries.
    const UserData list = document.value().value(field.key, UserData::array());
    // Adds the key to the path, so messages tell the five lists of one file apart.
    const std::string listPath = std::string(path) + " " + field.key;
    auto entries = ReadEntries<ProfileAvatarInfo>(
        list, listPath,
        [&field](const UserData& map, const std::string& where, ProfileAvatarInfo& e) {
          auto sprite = ReadPath(map, "sprite", where);
          if (!sprite) return engine::Status(sprite.error());
          e.sprite = sprite.value();
          e.isEarneable = field.earnable;
          e.currency = field.currency;
          const auto cost = map.contains("cost") ? ReadInt(map, "cost", 0) : std::optional<std::int32_t>(0);
          if (!cost) return engine::Status(Error{where + "\"cost\" must be a whole number from 0"});
          const bool priced = field.currency != CurrencyType::None;
          // Refuses both mismatches: a cash avatar with cost 0 (true against false) and a free
          // avatar with cost 3 (false against true).
          if (priced != (*cost > 0)) {
            return engine::Status(Error{where + (priced ? "a priced avatar needs a cost" : "this list's avatars have no cost")});
          }
          e.cost = *cost;
          return engine::Status();
        },
        /*idFromIndex=*/true);
    if (!entries) return entries.error();
    if (field.required && entries.value().empty()) return Fault(listPath, "must not be empty");
    *field.list = std::move(entries).value();
  }
  return lists;
}

engine::Result<std::vector<AvatarFrameInfo>> ParseAvatarFrames(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  auto entries = ReadEntries<AvatarFrameInfo>(document.value(), path, [](const UserData& map, const std::string& where, AvatarFrameInfo& e) {
    auto sprite = ReadPath(map, "sprite", where);
    if (!sprite) return engine::Status(sprite.error());
    e.sprite = sprite.value();
    // The tint is optional and its format is not checked here; without one the field is empty.
    e.material = ReadText(map, "material").value_or("");
    return PriceInto(map, where, e);
  });
  if (!entries) return entries;
  const AvatarFrameInfo* first = FindId(entries.value(), 0);
  // Cost alone decides, as frames have no earnable flag; a currency named with cost 0 is still
  // free.
  if (!first || first->cost != 0) return Fault(path, "needs the free default frame 0");
  return entries;
}

engine::Result<std::vector<ThemeInfo>> ParseThemes(std::string_view json, std::string_view path) {
  auto document = ParseDocument(json, path);
  if (!document) return document.error();
  auto entries = ReadEntries<ThemeInfo>(document.value(), path, [](const UserData& map, const std::string& where, ThemeInfo& e) {
    // ReadEntries has already set the id, so it can be matched to the enumeration before the other
    // fields are read.
    if (!EnumFromInt<ThemeType>(e.id)) return engine::Status(Error{where + "the id names no theme"});
    auto sprite = ReadPath(map, "sprite", where);
    if (!sprite) return engine::Status(sprite.error());
    e.sprite = sprite.value();
    return PriceInto(map, where, e);
  });
  if (!entries) return entries;
  // Every id names a theme and none repeats, so finding each one here means the list holds exactly
  // one entry per theme. This counts on theme values running from 0 without gaps.
  for (std::size_t id = 0; id < EnumNames<ThemeType>::values.size(); ++id) {
    if (!FindId(entries.value(), static_cast<std::int32_t>(id))) return Fault(path, "needs the theme " + std::to_string(id));
  }
  // The loop above has already found theme 0, so the pointer is not null.
  if (FindId(entries.value(), 0)->cost != 0) return Fault(path, "the default theme must be free");
  return entries;
}

// The result lives in the current device's static storage and is returned by reference. The first
// call does the reading; later calls on that device return the same result, success or failure.
const engine::Result<CollectionCatalogues>& DeviceCatalogues() {
  struct Slot {
    std::optional<engine::Result<CollectionCatalogues>> catalogues;
  };
  engine::Device& device = engine::Device::Current();
  auto& slot = device.Static<Slot>();
  if (slot.catalogues) return *slot.catalogues;
  const auto load = [&]() -> engine::Result<CollectionCatalogues> {
    CollectionCatalogues all;
    // One step for every kind: read the text, parse it, and move the value into its field. The
    // field is assigned only after parsing succeeds.
    const auto read = [&](std::string_view path, auto parse, auto& into) -> engine::Status {
      auto text = device.GetResources().ReadText(path, ".json");
      if (!text) return text.error();
      auto parsed = parse(text.value(), path);
      if (!parsed) return parsed.error();
      into = std::move(parsed).value();
      return {};
    };
    // The first failure ends the load, so one bad file leaves the device without any of the six
    // catalogues.
    if (auto s = read(kEmoticonCataloguePath, ParseEmoticons, all.emoticons); !s) return s.error();
    if (auto s = read(kChatMessageCataloguePath, ParseChatMessages, all.messages); !s) return s.error();
    if (auto s = read(kDeckBackCataloguePath, ParseDeckBacks, all.deckBacks); !s) return s.error();
    if (auto s = read(kAvatarCataloguePath, ParseAvatars, all.avatars); !s) return s.error();
    if (auto s = read(kAvatarFrameCataloguePath, ParseAvatarFrames, all.frames); !s) return s.error();
    if (auto s = read(kThemeCataloguePath, ParseThemes, all.themes); !s) return s.error();
    return all;
  };
  // A failure is stored as well, so the files are not read again and the error is logged once per
  // device.
  slot.catalogues.emplace(load());
  if (!slot.catalogues->ok()) device.GetLog().Error("Collections: " + slot.catalogues->error().message);
  return *slot.catalogues;
}

}  // namespace quorrel
