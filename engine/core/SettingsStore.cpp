/*
 * Keeps typed values in one map and moves them to and from a JSON file with one section per type.
 * The getters and setters touch only memory; Save writes out the whole map, and Load replaces the
 * whole map with the file's contents. Load collects entries in a separate map and takes it over
 * only when each of them was accepted, so a file counts entirely or not at all. A file refused for
 * its size or content goes through RejectFile, and the store then stays empty.
 */
#include "engine/core/SettingsStore.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/AtomicFile.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/RejectedFile.h"

namespace engine {

namespace {
// On disk: {"i": {key: int}, "f": {key: float}, "s": {key: text}}.
constexpr const char* kInts = "i";
constexpr const char* kFloats = "f";
constexpr const char* kStrings = "s";

// JSON has no NaN or infinity, so those floats are written as these words.
constexpr std::string_view kNaN = "NaN";
constexpr std::string_view kInfinity = "Infinity";
constexpr std::string_view kMinusInfinity = "-Infinity";

// The JSON library would write a NaN or an infinity as null, which JsonFloat refuses, so one such
// value would make the next Load reject the whole file.
nlohmann::json FloatJson(float value) {
  if (std::isnan(value)) return kNaN;
  if (std::isinf(value)) return value > 0 ? kInfinity : kMinusInfinity;
  return value;
}

// The store starts from its defaults, so the next save would write over the file (and the hashes
// other stores rely on): it is kept aside first.
void RejectFile(Log& log, const std::filesystem::path& file) {
  log.Error("Settings file damaged, using defaults: " + file.string());
  if (const auto kept = KeepRejectedFile(file)) {
    log.Error("The rejected settings file is kept as " + kept.value().string());
  } else {
    log.Error("The rejected settings file could not be kept: " + kept.error().message);
  }
}

// Takes whole numbers too, so 1 reads as 1.0f. Text other than the three words gives nothing,
// which Load counts as damage.
std::optional<float> JsonFloat(const nlohmann::json& value) {
  if (value.is_number()) return value.get<float>();
  if (!value.is_string()) return std::nullopt;
  const auto& word = value.get_ref<const std::string&>();
  if (word == kNaN) return std::numeric_limits<float>::quiet_NaN();
  if (word == kInfinity) return std::numeric_limits<float>::infinity();
  if (word == kMinusInfinity) return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}
}  // namespace

SettingsStore::SettingsStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

template <class T>
const T* SettingsStore::Find(const std::string& key) const {
  const auto it = values_.find(key);
  // get_if gives null when the key holds another type, so the getters treat a missing key and a
  // mismatched one alike.
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

std::int32_t SettingsStore::GetInt(const std::string& key, std::int32_t fallback) const {
  const auto* value = Find<std::int32_t>(key);
  return value ? *value : fallback;
}

float SettingsStore::GetFloat(const std::string& key, float fallback) const {
  const auto* value = Find<float>(key);
  return value ? *value : fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  const auto* value = Find<std::string>(key);
  return value ? *value : fallback;
}

bool SettingsStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

void SettingsStore::SetInt(const std::string& key, std::int32_t value) { values_[key] = value; }
void SettingsStore::SetFloat(const std::string& key, float value) { values_[key] = value; }
void SettingsStore::SetString(const std::string& key, std::string value) { values_[key] = std::move(value); }
void SettingsStore::DeleteKey(const std::string& key) { values_.erase(key); }
void SettingsStore::DeleteAll() { values_.clear(); }

Status SettingsStore::Save() {
  // Each inner pair begins with a string, so the library builds an object and not an array. An
  // empty store is saved as three empty sections.
  nlohmann::json document = {{kInts, nlohmann::json::object()},
                             {kFloats, nlohmann::json::object()},
                             {kStrings, nlohmann::json::object()}};
  for (const auto& [key, value] : values_) {
    // The variant holds one type, so just one of these three tests succeeds and a key lands in a
    // single section.
    if (const auto* i = std::get_if<std::int32_t>(&value)) document[kInts][key] = *i;
    if (const auto* f = std::get_if<float>(&value)) document[kFloats][key] = FloatJson(*f);
    if (const auto* s = std::get_if<std::string>(&value)) document[kStrings][key] = *s;
  }
  // Bytes that are not UTF-8 become U+FFFD rather than failing the whole save.
  auto status = WriteFileAtomically(file_, document.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
  // The failure is both logged and returned; values_ is untouched, so the caller can save again.
  if (!status) log_.Error("Settings not saved: " + status.error().message);
  return status;
}

void SettingsStore::Load() {
  // Cleared first, so that each early return below leaves an empty store and the getters give
  // their fallbacks.
  values_.clear();
  std::error_code error;
  if (!std::filesystem::exists(file_, error)) return;
  // The limits of stored data: a stray huge file is not read in at all.
  if (std::filesystem::file_size(file_, error) > kStoredJsonLimits.maxBytes && !error) {
    // On failure file_size returns the largest possible value, which is above the limit. The test
    // of error keeps that from passing for a huge file and leaves the outcome to the read below.
    RejectFile(log_, file_);
    return;
  }
  auto text = ReadWholeFile(file_);
  if (!text) {
    log_.Error("Settings unreadable, using defaults: " + text.error().message);
    return;
  }
  const auto parsed = ParseBoundedJson(text.value(), kStoredJsonLimits);
  if (!parsed || !parsed.value().is_object()) {
    RejectFile(log_, file_);
    return;
  }
  const nlohmann::json& document = parsed.value();
  std::map<std::string, Value> loaded;
  bool damaged = false;
  // Hands each entry of one section to accept. A section that is absent is fine, but one of the
  // wrong kind, or a single refused entry, marks the whole file as damaged.
  auto read = [&](const char* section, auto accept) {
    const auto it = document.find(section);
    if (it == document.end()) return;
    if (!it->is_object()) {
      damaged = true;
      return;
    }
    for (const auto& [key, value] : it->items()) {
      if (!accept(key, value)) damaged = true;
    }
  };
  read(kInts, [&](const std::string& key, const nlohmann::json& v) {
    // Large unsigned numbers are refused before the conversion: 18446744073709551615 would turn
    // into -1 as a signed 64-bit value and pass the range test below. A number such as 99999999999
    // that fits 64 bits signed is caught here as well.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX)) return false;
    const auto wide = v.get<std::int64_t>();
    if (wide < INT32_MIN || wide > INT32_MAX) return false;
    loaded[key] = static_cast<std::int32_t>(wide);
    return true;
  });
  read(kFloats, [&](const std::string& key, const nlohmann::json& v) {
    const auto number = JsonFloat(v);
    if (!number) return false;
    loaded[key] = *number;
    return true;
  });
  // The sections are read in the order i, f, s into the same map, so a key listed in two of them
  // keeps the value from the later one.
  read(kStrings, [&](const std::string& key, const nlohmann::json& v) {
    if (!v.is_string()) return false;
    loaded[key] = v.get<std::string>();
    return true;
  });
  if (damaged) {
    RejectFile(log_, file_);
    return;
  }
  values_ = std::move(loaded);
}

}  // namespace engine
