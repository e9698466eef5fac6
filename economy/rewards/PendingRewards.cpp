/*
 * Keeps the owed prizes as JSON text in the preferences and reads them afresh for each operation,
 * so there is no second copy in memory to go stale. Owe and Pay both load the list with All,
 * change it and write it back through Store; Owe leaves saving to its caller, while Pay saves
 * itself. The user data functions share the same reader and writer, so a downloaded list passes
 * the same checks as a stored one.
 */
#include "economy/rewards/PendingRewards.h"

#include <algorithm>
#include <charconv>

#include "accounts/prefs/AppPrefs.h"
#include "economy/PlayerSave.h"
#include "engine/core/Device.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/LogQuote.h"

namespace quorrel {

namespace {

// Accepts only a string that is wholly a positive decimal number: "12" gives 12, while "12x", "0",
// "-3" and a bare JSON 12 are refused.
std::optional<std::int64_t> Ticket(const nlohmann::json& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  std::int64_t ticket = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticket);
  if (error != std::errc{} || end != text.data() + text.size() || ticket <= 0) return std::nullopt;
  return ticket;
}

// The debts of a stored or downloaded list; malformed entries are dropped with a log line.
std::vector<OwedPrize> ReadOwed(const nlohmann::json& list) {
  std::vector<OwedPrize> owed;
  for (const nlohmann::json& entry : list) {
    const auto ticket = entry.is_object() && entry.contains("T") ? Ticket(entry["T"]) : std::nullopt;
    const auto prize = entry.is_object() && entry.contains("P") && entry["P"].is_string()
                           ? Prize::FromText(entry["P"].get_ref<const std::string&>())
                           : std::nullopt;
    // A repeated ticket counts as malformed and the first entry wins, because Find and Pay
    // identify a debt by its ticket alone.
    if (!ticket || !prize || std::any_of(owed.begin(), owed.end(), [&](const OwedPrize& o) { return o.ticket == *ticket; })) {
      engine::DeviceLog().Warning("Stored owed prize " + engine::QuoteForLog(entry.dump()) + " is malformed; dropped");
      continue;
    }
    // A missing or wrongly typed description costs only the text; the debt itself is kept.
    const std::string description =
        entry.contains("D") && entry["D"].is_string() ? entry["D"].get<std::string>() : std::string();
    owed.push_back({*ticket, *prize, description});
    if (owed.size() == PendingRewards::kMaxOwed) break;
  }
  return owed;
}

nlohmann::json OwedList(const std::vector<OwedPrize>& owed) {
  nlohmann::json list = nlohmann::json::array();
  for (const OwedPrize& o : owed) {
    // The ticket is written as a string, the only form that Ticket reads back.
    list.push_back({{"T", std::to_string(o.ticket)}, {"P", o.prize.ToText()}, {"D", o.description}});
  }
  return list;
}

}  // namespace

std::vector<OwedPrize> PendingRewards::All() {
  const std::string stored = AppPrefs::GetString(kPrefsKey, "");
  // No stored text is the normal state without debts, so it returns before the warning meant for
  // unreadable text.
  if (stored.empty()) return {};
  auto parsed = engine::ParseBoundedJson(stored, engine::kStoredJsonLimits);
  // The block's map; a bare list is the form kept before the debts were synced.
  const nlohmann::json* list = nullptr;
  if (parsed && parsed.value().is_array()) list = &parsed.value();
  // The pointer refers into parsed, which must therefore stay alive until ReadOwed is done.
  if (parsed && parsed.value().is_object() && parsed.value().contains(kDataKey)) list = &parsed.value()[kDataKey];
  if (!list || !list->is_array()) {
    engine::DeviceLog().Warning("Stored PendingRewards " + engine::QuoteForLog(stored) + " is not a list; none owed");
    return {};
  }
  return ReadOwed(*list);
}

void PendingRewards::Store(const std::vector<OwedPrize>& owed) {
  // Without debts the key is removed rather than set to an empty list; All reads the absent key as
  // none.
  if (owed.empty()) {
    AppPrefs::DeleteKey(kPrefsKey);
    return;
  }
  AppPrefs::SetString(kPrefsKey, nlohmann::json{{std::string(kDataKey), OwedList(owed)}}.dump());
}

UserData PendingRewards::GetOwedData(UserData data) {
  data[std::string(kDataKey)] = OwedList(All());
  return data;
}

// Replaces the stored debts rather than merging with them. A map without the member, or with one
// that is not a list, clears them just as null does.
void PendingRewards::SetOwedData(const UserData* data) {
  const UserData* list = data && data->is_object() && data->contains(kDataKey) ? &(*data)[kDataKey] : nullptr;
  if (list && !list->is_array()) {
    engine::DeviceLog().Warning("The user data's owed prizes " + engine::QuoteForLog(list->dump()) + " are not a list; none owed");
    list = nullptr;
  }
  Store(list ? ReadOwed(*list) : std::vector<OwedPrize>{});
}

void PendingRewards::UpgradeStoredForm() {
  const auto parsed = engine::ParseBoundedJson(AppPrefs::GetString(kPrefsKey, ""), engine::kStoredJsonLimits);
  // Only a bare list is rewritten, so running this again, or with nothing stored, changes nothing.
  if (parsed && parsed.value().is_array()) Store(All());
}

std::int64_t PendingRewards::Owe(const Prize& prize, std::string_view description) {
  std::vector<OwedPrize> owed = All();
  // The serial keeps a paid ticket from being handed out again, and the loop below covers debts
  // loaded with higher tickets than this device has issued. With serial 5 and debts 3 and 9, the
  // ticket starts at 6, stays 6 after 3 and becomes 10 after 9; 10 is then the new serial.
  std::int64_t ticket = std::max<std::int64_t>(AppPrefs::GetInt(kSerialKey, 0), 0) + 1;
  for (const OwedPrize& o : owed) ticket = std::max(ticket, o.ticket + 1);
  if (ticket > INT32_MAX) ticket = 1;
  AppPrefs::SetInt(kSerialKey, static_cast<std::int32_t>(ticket));
  owed.push_back({ticket, prize, std::string(description)});
  Store(owed);
  return ticket;
}

std::optional<OwedPrize> PendingRewards::Find(std::int64_t ticket) {
  for (const OwedPrize& o : All()) {
    // Returned as a copy, since the list being searched lives only as long as this loop.
    if (o.ticket == ticket) return o;
  }
  return std::nullopt;
}

bool PendingRewards::IsOwed(std::int64_t ticket) { return Find(ticket).has_value(); }

// Paying twice is harmless to the balance: the first call erases the ticket, so a second finds
// nothing and returns false.
bool PendingRewards::Pay(std::int64_t ticket) {
  std::vector<OwedPrize> owed = All();
  const auto found = std::find_if(owed.begin(), owed.end(), [&](const OwedPrize& o) { return o.ticket == ticket; });
  if (found == owed.end()) return false;
  // A failed payment does not stop the removal below; otherwise a prize that can no longer be
  // given would stay owed for good.
  if (!PayPrize(found->prize)) {
    engine::DeviceLog().Warning("Owed prize " + found->prize.ToText() + " cannot be paid; forgotten");
  }
  owed.erase(found);
  Store(owed);
  SavePlayerState();
  return true;
}

}  // namespace quorrel
