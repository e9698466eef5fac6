/*
 * Keeps each device's preferences as one table in memory, read from disk on first use. Setters
 * replace entries and mark the table as changed, getters look up a key and check or convert its
 * type, and Flush serializes the whole table and hands it to the storage code with the hash of the
 * file it replaces. Keys are made valid UTF-8 both when stored and when looked up, so both forms
 * of a key meet at one entry.
 */
#include "accounts/prefs/AppPrefs.h"

#include <cmath>
#include <limits>

#include "accounts/prefs/PrefsStorage.h"
#include "accounts/prefs/Utf16Text.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

struct AppPrefsState {
  bool loaded = false;
  PrefsTable playerPrefsHashtable;
  bool hashTableChanged = false;
  std::optional<std::string> diskHash;  // hash of the loadable file on disk, if there is one
};

AppPrefsState& State() {
  auto& device = engine::Device::Current();
  auto& state = device.Static<AppPrefsState>();
  if (!state.loaded) {
    // Set before the read, so a missing or refused file is tried only once and the table simply
    // starts empty.
    state.loaded = true;
    if (auto stored = ReadPrefsFile(device)) {
      state.playerPrefsHashtable = Deserialize(stored->text, device.GetLog());
      state.diskHash = std::move(stored->hash);
    }
  }
  return state;
}

PrefsTable& Table() { return State().playerPrefsHashtable; }

void Set(std::string_view key, PrefsValue value) {
  auto& state = State();
  state.playerPrefsHashtable[ValidUtf8(key)] = std::move(value);
  state.hashTableChanged = true;
}

// The pointer leads into the table itself, so a later set or delete of the key can change the
// value or leave the pointer dangling; callers use it before any other operation.
const PrefsValue* Find(std::string_view key) {
  auto& table = Table();
  const auto it = table.find(ValidUtf8(key));
  return it == table.end() ? nullptr : &it->second;
}

void WarnWrongType(std::string_view key, const PrefsValue& value, std::string_view wanted) {
  engine::DeviceLog().Warning("AppPrefs: " + std::string(key) + " holds " + std::string(TypeName(value)) +
                              ", read as " + std::string(wanted));
}

// The stored value when it has type T; the fallback (with a warning for another type) otherwise.
template <class T>
T GetTyped(std::string_view key, T fallback, std::string_view typeName) {
  const PrefsValue* value = Find(key);
  if (!value) return fallback;
  // Nothing is converted here, not even between number types: a stored float 2.5 read as a double
  // gives the fallback.
  if (const T* typed = std::get_if<T>(value)) return *typed;
  WarnWrongType(key, *value, typeName);
  return fallback;
}

std::optional<std::int32_t> RoundToInt32(double number) {
  // NaN has to be turned away here, since both range comparisons below are false for it and it
  // would reach the cast.
  if (!std::isfinite(number)) return std::nullopt;
  const double rounded = std::nearbyint(number);  // the default mode rounds half to even
  // Tested after rounding, because the cast is undefined outside the range: 2147483647.4 rounds to
  // 2147483647 and fits, while 2147483647.5 rounds to 2147483648 and does not.
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> ToInt32(const PrefsValue& value) {
  struct Visitor {
    // A key stored without a value has no number, so GetInt warns and returns its fallback, as it
    // does for text that cannot be parsed.
    std::optional<std::int32_t> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::int32_t> operator()(const std::string& text) const { return ParseInt32(text); }
    std::optional<std::int32_t> operator()(bool flag) const { return flag ? 1 : 0; }
    std::optional<std::int32_t> operator()(std::int32_t number) const { return number; }
    std::optional<std::int32_t> operator()(float number) const { return RoundToInt32(static_cast<double>(number)); }
    std::optional<std::int32_t> operator()(double number) const { return RoundToInt32(number); }
  };
  return std::visit(Visitor{}, value);
}

}  // namespace

void AppPrefs::SetString(std::string_view key, std::string_view value) { Set(key, ValidUtf8(value)); }
void AppPrefs::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void AppPrefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void AppPrefs::SetBool(std::string_view key, bool value) { Set(key, value); }

void AppPrefs::SetObject(std::string_view key, PrefsValue value) {
  if (auto* text = std::get_if<std::string>(&value)) *text = ValidUtf8(*text);
  Set(key, std::move(value));
}

std::optional<std::string> AppPrefs::GetString(std::string_view key) {
  const PrefsValue* value = Find(key);
  if (!value || std::holds_alternative<std::monostate>(*value)) return std::nullopt;
  // Any type is turned into text without a warning, so the int 1 reads as "1" and true as "True".
  return ValueText(*value);
}

std::string AppPrefs::GetString(std::string_view key, std::string_view fallback) {
  return GetString(key).value_or(std::string(fallback));
}

std::int32_t AppPrefs::GetInt(std::string_view key, std::int32_t fallback) {
  const PrefsValue* value = Find(key);
  if (!value) return fallback;
  if (const auto number = ToInt32(*value)) return *number;
  WarnWrongType(key, *value, "Int32");
  return fallback;
}

float AppPrefs::GetFloat(std::string_view key, float fallback) { return GetTyped<float>(key, fallback, "Single"); }
double AppPrefs::GetDouble(std::string_view key, double fallback) { return GetTyped<double>(key, fallback, "Double"); }
bool AppPrefs::GetBool(std::string_view key, bool fallback) { return GetTyped<bool>(key, fallback, "Boolean"); }

PrefsValue AppPrefs::GetObject(std::string_view key, PrefsValue fallback) {
  const PrefsValue* value = Find(key);
  return value ? *value : std::move(fallback);
}

bool AppPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void AppPrefs::DeleteKey(std::string_view key) { Table().erase(ValidUtf8(key)); }
void AppPrefs::DeleteAll() { Table().clear(); }

bool AppPrefs::Flush() {
  auto& state = State();
  if (!state.hashTableChanged) return true;
  auto& device = engine::Device::Current();
  const std::string serializedOutput = Serialize(state.playerPrefsHashtable, device.GetLog());
  auto written = WritePrefsFile(device, serializedOutput, state.diskHash);
  if (!written) {
    device.GetLog().Error("Preferences not saved: " + written.error().message);
    return false;
  }
  // Reached only on success; after a failure diskHash still describes the earlier file, and the
  // next attempt passes it again.
  state.diskHash = std::move(written.value());
  return true;
}

}  // namespace quorrel
