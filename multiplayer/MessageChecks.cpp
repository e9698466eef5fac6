/*
 * Turns a JSON value from a transport into a ReceivedCommand or an error text. ReadCommand bounds
 * the value, sends it through JSON text and back, reads the letters "T" and "W" and looks the pair
 * up in kCommands, whose row names the payload check to run. Those checks are built from small
 * field checks that read through Field, so a missing field and an explicit null are treated alike.
 * The first failure reported ends the reading, and the checks leave the payload unchanged.
 */
#include "multiplayer/MessageChecks.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace quorrel {

namespace {

using Json = nlohmann::json;
using engine::Error;
using engine::Status;

// The payload's field, or null when the payload is not a map or lacks it.
const Json& Field(const Json& payload, const char* key) {
  // Static because a reference to it is returned. Otherwise the reference points into the payload
  // and lives only as long as that does.
  static const Json none;
  if (!payload.is_object()) return none;
  const auto found = payload.find(key);
  return found == payload.end() ? none : *found;
}

// The limit counts bytes, not characters: a name of 40 two-byte letters has 80 bytes and fails a
// limit of 64. An empty text passes, so a caller that needs content must test for it.
Status Text(const Json& payload, const char* key, std::size_t maxBytes, bool optional = false) {
  const Json& value = Field(payload, key);
  if (value.is_null() && optional) return {};
  if (!value.is_string()) return Error{std::string("\"") + key + "\" is not a text"};
  if (value.get_ref<const std::string&>().size() > maxBytes) return Error{std::string("\"") + key + "\" is too long"};
  return {};
}

// Optional excuses only a missing or null field; a present one must still be a whole number in
// range. The key is put before ReadWholeNumber's message, giving for example "c" is out of range.
Status Number(const Json& payload, const char* key, long long min, long long max, bool optional = false) {
  const Json& value = Field(payload, key);
  if (value.is_null() && optional) return {};
  if (auto read = ReadWholeNumber(value, min, max); !read) {
    return Error{std::string("\"") + key + "\" " + read.error().message};
  }
  return {};
}

// The field is required and must be a text: the JSON number 1 does not match "1".
Status OneOf(const Json& payload, const char* key, std::initializer_list<std::string_view> allowed) {
  const Json& value = Field(payload, key);
  if (value.is_string() && std::find(allowed.begin(), allowed.end(), value.get_ref<const std::string&>()) != allowed.end()) {
    return {};
  }
  return Error{std::string("\"") + key + "\" has an unknown value"};
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

Status RoomName(const Json& payload, bool optional) {
  const Json& value = Field(payload, "R");
  if (value.is_null() && optional) return {};
  if (!value.is_string()) return Error{"\"R\" is not a room name"};
  const auto& name = value.get_ref<const std::string&>();
  if (name.empty() || name.size() > MessageLimits::kMaxIdBytes || !std::all_of(name.begin(), name.end(), IsNameCharacter)) {
    return Error{"\"R\" is not a room name"};
  }
  return {};
}

// Exactly three digits, kept as text so that leading zeros count: "012" passes, "12" and "0123"
// fail.
Status RoomTypeCode(const Json& payload, bool optional) {
  const Json& value = Field(payload, "T");
  if (value.is_null() && optional) return {};
  if (!value.is_string()) return Error{"\"T\" is not a room type code"};
  const auto& code = value.get_ref<const std::string&>();
  if (code.size() != 3 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return Error{"\"T\" is not a room type code"};
  }
  return {};
}

Status ShortProfile(const Json& payload) {
  if (!payload.is_object()) return Error{"the payload is not a map"};
  if (auto s = Text(payload, "N", MessageLimits::kMaxNameBytes); !s) return s;
  if (auto s = Text(payload, "F", MessageLimits::kMaxIdBytes); !s) return s;
  const Json& avatar = Field(payload, "A");
  // An avatar is a flat map of at most four members. Nested maps and lists are refused, while an
  // empty map passes.
  if (!avatar.is_object() || avatar.size() > 4 ||
      !std::all_of(avatar.begin(), avatar.end(), [](const Json& v) { return v.is_primitive(); })) {
    return Error{"\"A\" is not an avatar"};
  }
  return Number(payload, "f", 0, 100000, true);
}

// The caller owns the set of seen codes and passes the same one for several lists, so a card is
// refused when it repeats within a list or across lists.
Status CardList(const Json& list, std::size_t maxCards, std::set<std::string>& seen) {
  if (!list.is_array()) return Error{"a card list is not a list"};
  if (list.size() > maxCards) return Error{"a card list is too long"};
  for (const auto& code : list) {
    if (!code.is_string() || code.get_ref<const std::string&>().empty() ||
        code.get_ref<const std::string&>().size() > MessageLimits::kMaxCardCodeBytes) {
      return Error{"a card code is not a short text"};
    }
    if (!seen.insert(code.get<std::string>()).second) return Error{"a card is in two places"};
  }
  return {};
}

// The list is required but may be empty. Unlike cards, the same action may occur more than once.
Status Actions(const Json& payload) {
  const Json& actions = Field(payload, "p");
  if (!actions.is_array()) return Error{"\"p\" is not a list"};
  if (actions.size() > MessageLimits::kMaxActionsPerTurn) return Error{"\"p\" is too long"};
  for (const auto& action : actions) {
    if (!action.is_string() || action.get_ref<const std::string&>().empty() ||
        action.get_ref<const std::string&>().size() > MessageLimits::kMaxCardCodeBytes) {
      return Error{"an action is not a short text"};
    }
  }
  return {};
}

// "I", "S", "L", "c", "i" and "p", shared by the per-turn message and the snapshot.
Status TurnFields(const Json& payload) {
  if (!payload.is_object()) return Error{"the payload is not a map"};
  // The braces build the whole list first, so all six checks run even when an early one fails; the
  // error returned is the first in this order. With four seats "L" may be -1 to 3, while "i" must
  // name a real seat, 0 to 3.
  for (Status s : {Number(payload, "I", 1, std::numeric_limits<std::int32_t>::max()),
                   Number(payload, "S", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()),
                   Number(payload, "L", -1, MessageLimits::kMaxSeats - 1),
                   Number(payload, "c", -1, MessageLimits::kMaxTurn),
                   Number(payload, "i", 0, MessageLimits::kMaxSeats - 1), Actions(payload)}) {
    if (!s) return s;
  }
  return {};
}

// For requests whose payload the receiver does not read, such as the one for user details.
Status AnyPayload(const Json&) { return {}; }

// Null is what a message without "D" leaves as its payload, so commands that carry no data pass
// either way.
Status MapOrNothing(const Json& payload) {
  return payload.is_null() || payload.is_object() ? Status{} : Status{Error{"the payload is not a map"}};
}

Status Invitation(const Json& payload) {
  if (auto s = ShortProfile(payload); !s) return s;
  return RoomTypeCode(payload, false);
}

// "A" is the answer here, not an avatar, and only its length is checked. The room type is optional
// because a rejection is sent without one and an acceptance copies it only when the invitation had
// it.
Status InvitationAnswer(const Json& payload) {
  if (!payload.is_object()) return Error{"the payload is not a map"};
  if (auto s = Text(payload, "A", 8); !s) return s;
  return RoomTypeCode(payload, true);
}

// The room name is optional because the sender leaves it out while it has no room.
Status InvitationConfirmation(const Json& payload) {
  if (auto s = Invitation(payload); !s) return s;
  return RoomName(payload, true);
}

// "R" means the ready flag here, while in the room commands it is a room name.
Status Ready(const Json& payload) { return OneOf(payload, "R", {"1", "0"}); }
Status Room(const Json& payload) { return RoomName(payload, false); }
Status OptionalRoom(const Json& payload) {
  // Needed before the optional room name: Field finds nothing in a list or a text, so RoomName
  // alone would accept such a payload as one without "R".
  if (auto s = MapOrNothing(payload); !s) return s;
  return RoomName(payload, true);
}
Status TurnRequest(const Json& payload) { return Number(payload, "c", -1, MessageLimits::kMaxTurn); }
Status LiveMessage(const Json& payload) { return Text(payload, "M", MessageLimits::kMaxLiveMessageBytes); }

// One set of seen cards spans both piles and all four hands, so a code in "Z" and again in "P0"
// fails. Any of the six lists may be missing, but a list that is present must pass in full.
Status Snapshot(const Json& payload) {
  if (auto s = TurnFields(payload); !s) return s;
  std::set<std::string> cards;
  for (const char* pile : {"Z", "D"}) {
    if (const Json& list = Field(payload, pile); !list.is_null()) {
      if (auto s = CardList(list, MessageLimits::kMaxPileCards, cards); !s) return s;
    }
  }
  for (const char* hand : {"P0", "P1", "P2", "P3"}) {
    if (const Json& list = Field(payload, hand); !list.is_null()) {
      if (auto s = CardList(list, MessageLimits::kMaxHandCards, cards); !s) return s;
    }
  }
  if (const Json& state = Field(payload, "s"); !state.is_null()) {
    // A state that is not a map fails here too, since "t" is then not found.
    if (auto s = OneOf(state, "t", {"1", "0"}); !s) return s;
  }
  if (auto s = Number(payload, "d", -1, 1, true); !s) return s;
  // In a snapshot "R" is a map, not a room name or a ready flag.
  if (const Json& rules = Field(payload, "R"); !rules.is_null() && !rules.is_object()) return Error{"\"R\" is not a map"};
  return {};
}

// Seats whose "B" is false must have different user ids; those with "B" true may repeat an id. At
// most one seat may be marked as the master's, and a list without a mark passes.
Status SeatList(const Json& payload) {
  if (!payload.is_array() || payload.empty() || payload.size() > MessageLimits::kMaxSeats) {
    return Error{"the seat list does not hold 1 to 4 seats"};
  }
  std::set<std::string> humans;
  int masters = 0;
  for (const auto& seat : payload) {
    if (auto s = ShortProfile(seat); !s) return s;
    // The length check comes first because get_ref throws on a value that is not a text; the short
    // circuit keeps it from being reached then.
    if (auto s = Text(seat, "I", MessageLimits::kMaxIdBytes); !s || Field(seat, "I").get_ref<const std::string&>().empty()) {
      return Error{"a seat has no user id"};
    }
    if (!Field(seat, "B").is_boolean()) return Error{"\"B\" is not a boolean"};
    // The mark is either absent or the text "1"; a "0" is refused rather than read as no mark.
    if (!Field(seat, "M").is_null()) {
      if (auto s = OneOf(seat, "M", {"1"}); !s) return s;
      ++masters;
    }
    if (!Field(seat, "B").get<bool>() && !humans.insert(Field(seat, "I").get<std::string>()).second) {
      return Error{"a player holds two seats"};
    }
  }
  if (masters > 1) return Error{"more than one seat is the master's"};
  return {};
}

Status ChatData(const Json& payload) {
  if (auto s = Number(payload, "P", 0, MessageLimits::kMaxSeats - 1); !s) return s;
  if (auto s = Text(payload, "I", 16); !s) return s;
  return OneOf(payload, "T", {"1", "0"});
}

struct CommandShape {
  char type;
  char what;
  Status (*check)(const Json&);
};

// Both the list of known commands and the shape of each. The same letter can need a different
// shape per class: 'L' must name a room as a reply but may leave it out as a broadcast. A new
// command needs a row here as well as a case in MultiplayerHandler, or it is dropped as unknown.
constexpr CommandShape kCommands[] = {
    {'Q', 'D', AnyPayload},   {'Q', 'I', Invitation},         {'Q', 'E', TurnRequest},
    {'R', 'D', ShortProfile}, {'R', 'I', InvitationAnswer},   {'R', 'C', InvitationConfirmation},
    {'R', 'S', Ready},        {'R', 'O', MapOrNothing},       {'R', 'H', MapOrNothing},
    {'R', 'J', Room},         {'R', 'L', Room},               {'R', 'E', TurnFields},
    {'R', 'F', Snapshot},     {'R', 'Z', LiveMessage},        {'G', 'E', TurnFields},
    {'G', 'M', MapOrNothing}, {'G', 'L', OptionalRoom},       {'G', 'J', Room},
    {'G', 'T', MapOrNothing}, {'G', 'P', SeatList},           {'G', 'Y', MapOrNothing},
    {'G', 'X', ChatData},
};

engine::Result<char> Letter(const Json& message, const char* key) {
  const Json& value = Field(message, key);
  if (!value.is_string() || value.get_ref<const std::string&>().size() != 1) {
    return Error{std::string("\"") + key + "\" is not one letter"};
  }
  return value.get_ref<const std::string&>()[0];
}

}  // namespace

// Accepts 7 and "7" alike; a JSON number with a fraction part, such as 7.0, is refused.
engine::Result<long long> ReadWholeNumber(const Json& value, long long min, long long max) {
  long long number = 0;
  if (value.is_number_integer()) {
    // Compared before the conversion to a signed number, which would wrap: 18446744073709551615
    // would become -1 and pass where the minimum is -1.
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
      return Error{"is out of range"};
    }
    number = value.get<long long>();
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // from_chars takes a leading minus but no blanks or plus sign. It stops at the first other
    // character, so "12a" is caught by comparing end with the end of the text. A number too big
    // for long long is reported as a problem.
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || problem != std::errc() || end != text.data() + text.size()) return Error{"is not a whole number"};
  } else {
    return Error{"is not a whole number"};
  }
  if (number < min || number > max) return Error{"is out of range"};
  return number;
}

Status CheckUserId(std::string_view userId) {
  if (userId.empty() || userId.size() > MessageLimits::kMaxIdBytes) return Error{"unusable sender id"};
  const bool printable = std::all_of(userId.begin(), userId.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f;
  });
  return printable ? Status{} : Status{Error{"unusable sender id"}};
}

// The order matters: size and nesting are bounded before the value is written out as text, and the
// letters are read from the parsed copy, so what is checked is also what is handed on and relayed.
engine::Result<ReceivedCommand> ReadCommand(const Json& message) {
  if (!message.is_object()) return Error{"not a map"};
  if (auto bounds = engine::CheckJsonBounds(message, engine::kReceivedJsonLimits); !bounds) return bounds.error();

  ReceivedCommand command;
  try {
    // dump throws on text that is not valid UTF-8, which the catch below turns into an ordinary
    // error.
    const std::string text = message.dump();
    if (text.size() > MessageLimits::kMaxBytes) return Error{"too large"};
    command.message = Json::parse(text);
  } catch (const Json::exception&) {
    return Error{"not valid JSON text"};
  }
  if (command.message.empty()) return Error{"empty"};

  const auto type = Letter(command.message, "T");
  if (!type) return type.error();
  const auto what = Letter(command.message, "W");
  if (!what) return what.error();
  command.type = type.value();
  command.what = what.value();
  // Without "D" the payload stays null, and the command's own check decides whether that is
  // allowed.
  if (const auto found = command.message.find("D"); found != command.message.end()) command.payload = *found;

  const auto shape = std::find_if(std::begin(kCommands), std::end(kCommands), [&](const CommandShape& known) {
    return known.type == command.type && known.what == command.what;
  });
  if (shape == std::end(kCommands)) return Error{std::string("unknown command ") + command.type + command.what};
  if (auto checked = shape->check(command.payload); !checked) {
    return Error{std::string("command ") + command.type + command.what + ": " + checked.error().message};
  }
  return command;
}

}  // namespace quorrel
