#pragma once
// The game's own persistent key-value store: wallet, inventory, collections, statistics, progress,
// friends and the local copy of the profile. One table per device, loaded from "/AppPrefs.bin" in
// the data directory at the first use of any operation, and written back only by Flush (or Save).
// The file is scrambled and vouched for by a hash in the engine's settings store; a file that fails
// the check is reported and the store starts empty. See PrefsText.h, PrefsRecord.h and
// PrefsStorage.h for the text, the bytes and the crash-safe save.
//
// Every key is meant to be read with the type it was written with. A getter that finds another type
// returns its default and logs a warning, except GetInt, which converts: a numeric text is parsed,
// a bool gives 1 or 0, a float is rounded half to even.
//
// Texts are UTF-8; bytes that are not valid UTF-8 are stored as U+FFFD, so what a getter returns
// now is what it returns after a restart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/prefs/PrefsText.h"
#include "accounts/prefs/PrefsValue.h"

namespace quorrel {

class AppPrefs {
 public:
  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  // Stores the value as given (this is also how a Double is stored).
  static void SetObject(std::string_view key, PrefsValue value);

  // The stored value's text; nothing when the key is absent or holds no value.
  static std::optional<std::string> GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view fallback);
  static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
  static float GetFloat(std::string_view key, float fallback = 0);
  static double GetDouble(std::string_view key, double fallback = 0);
  static bool GetBool(std::string_view key, bool fallback = false);
  // The stored value as it is (none for a key with no value), or the fallback when absent.
  static PrefsValue GetObject(std::string_view key, PrefsValue fallback = {});

  static bool HasKey(std::string_view key);
  // Neither marks the store as changed; DeleteAll leaves the file alone.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file and its hash when any setter ran since the store was loaded (and from then on
  // at every call). False when the write failed; the previous file then stays loadable.
  static bool Flush();
  static bool Save() { return Flush(); }
};

}  // namespace quorrel
