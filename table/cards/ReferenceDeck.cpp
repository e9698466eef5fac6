/*
 * Turns the pack's JSON text into cards and keeps the outcome per device. DeviceReferenceDeck
 * reads the resource on first use, passes it to ParseReferenceDeck and stores either the cards or
 * the error. Parsing stops at the first fault, so a caller gets a complete checked pack or one
 * message, never part of a list.
 */
#include "table/cards/ReferenceDeck.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"

namespace quorrel {

namespace {

engine::Error Fault(std::string_view path, const std::string& what) {
  return engine::Error{std::string(path) + ": " + what};
}

// A whole number within [low, high], or none.
std::optional<std::int32_t> WholeNumber(const nlohmann::json& value, std::int32_t low, std::int32_t high) {
  // A number written with a fraction, such as 13.0, is a float to the JSON library and is refused
  // here.
  if (!value.is_number_integer()) return std::nullopt;
  // Compared unsigned first, because a value above the int64 range would turn negative in the
  // signed read below. The cast needs high to be zero or more.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) return std::nullopt;
  const auto number = value.get<std::int64_t>();
  if (number < low || number > high) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

// An empty optional means that loading has not been tried; a stored error means that it was tried
// and failed.
struct ReferenceDeckSlot {
  std::optional<engine::Result<std::vector<Card>>> pack;
};

}  // namespace

engine::Result<std::vector<Card>> ParseReferenceDeck(std::string_view text, std::string_view path) {
  // With exceptions switched off, malformed text comes back as a discarded value instead of a
  // throw.
  const auto list = nlohmann::json::parse(text, nullptr, false);
  if (list.is_discarded()) return Fault(path, "not valid JSON");
  if (!list.is_array()) return Fault(path, "expected a list of cards");
  std::vector<Card> cards;
  cards.reserve(list.size());
  std::set<std::string, std::less<>> names;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    const std::string where = "card " + std::to_string(i) + ": ";
    if (!entry.is_object()) return Fault(path, where + "expected an object");
    const auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
      return Fault(path, where + "needs a non-empty \"name\"");
    }
    const auto& code = name->get_ref<const std::string&>();
    // The entry is const, and indexing a const JSON object with an absent key is undefined, so
    // contains must come first.
    const auto face = entry.contains("face") ? WholeNumber(entry["face"], 1, 13) : std::nullopt;
    if (!face) return Fault(path, where + "\"face\" must be a whole number from 1 to 13");
    const auto suit = entry.contains("suit") ? WholeNumber(entry["suit"], 0, 3) : std::nullopt;
    if (!suit) return Fault(path, where + "\"suit\" must be a whole number from 0 to 3");
    if (!names.insert(code).second) return Fault(path, where + "the code \"" + code + "\" is used twice");
    // The cast to Suit relies on the 0 to 3 check above.
    cards.emplace_back(code, *face, static_cast<Suit>(*suit));
  }
  if (cards.size() < kMinimumDeckSize) {
    return Fault(path, "holds " + std::to_string(cards.size()) + " cards; a table needs at least " +
                           std::to_string(kMinimumDeckSize));
  }
  return cards;
}

const engine::Result<std::vector<Card>>& DeviceReferenceDeck() {
  engine::Device& device = engine::Device::Current();
  auto& slot = device.Static<ReferenceDeckSlot>();
  if (!slot.pack) {
    auto text = device.GetResources().ReadText(kReferenceDeckPath, ".json");
    slot.pack.emplace(text ? ParseReferenceDeck(text.value(), kReferenceDeckPath)
                           : engine::Result<std::vector<Card>>(text.error()));
  }
  return *slot.pack;
}

}  // namespace quorrel
