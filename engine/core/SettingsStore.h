#pragma once
// The engine's key-value settings store (small device settings: volumes, language, flags, hashes).
// A key holds one type at a time; reading it as another type gives the caller's default.
// Saved explicitly to one file in the device's data directory.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/core/Result.h"

namespace engine {

class Log;

class SettingsStore {
 public:
  SettingsStore(std::filesystem::path file, Log& log);

  std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  bool HasKey(const std::string& key) const;

  void SetInt(const std::string& key, std::int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, std::string value);
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Writes the store atomically: a crash leaves either the previous or the new file.
  Status Save();
  // Replaces the in-memory values with the file's; a missing file gives an empty store, a damaged
  // one an empty store and a log line.
  void Load();

  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<std::int32_t, float, std::string>;
  template <class T>
  const T* Find(const std::string& key) const;

  std::filesystem::path file_;
  Log& log_;
  std::map<std::string, Value> values_;
};

}  // namespace engine
