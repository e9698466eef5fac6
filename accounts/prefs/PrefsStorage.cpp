/*
 * Loads and saves the preferences text, using the settings store to decide whether the file on
 * disk is accepted. A load goes from bytes to units to hash and compares that with the stored
 * keys; a save computes record and hash first, then updates the store, then the file. The hash
 * that either one returns describes the file now on disk, which is what the next save needs as
 * onDisk.
 */
#include "accounts/prefs/PrefsStorage.h"

#include "accounts/prefs/PrefsRecord.h"
#include "accounts/prefs/Utf16Text.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/core/RejectedFile.h"

namespace quorrel {

namespace {

// One settings entry as it was, to put back when a save fails half-way.
struct SavedEntry {
  // Only the pointer is kept, so the key must outlive the entry; the key constants do.
  const char* key;
  std::optional<std::string> value;

  SavedEntry(engine::SettingsStore& settings, const char* entryKey) : key(entryKey) {
    if (settings.HasKey(key)) value = settings.GetString(key);
  }
  // Changes the entries but does not save the store; that is left to the caller. An entry that was
  // absent is deleted again, not set to an empty text.
  void Restore(engine::SettingsStore& settings) const {
    if (value) {
      settings.SetString(key, *value);
    } else {
      settings.DeleteKey(key);
    }
  }
};

// The store starts empty, so the next save would write over the file: it is kept aside first.
std::nullopt_t Corrupted(engine::Device& device, const std::filesystem::path& file, std::string_view found,
                         std::string_view stored) {
  auto& log = device.GetLog();
  log.Error("Local file is corrupted. " + std::string(found) + " : " + engine::QuoteForLog(stored));
  if (const auto kept = engine::KeepRejectedFile(file)) {
    log.Error("The rejected preferences file is kept as " + kept.value().string());
  } else {
    log.Error("The rejected preferences file could not be kept: " + kept.error().message);
  }
  // This converts to an empty optional, so a caller can log, keep the file and return in one
  // statement.
  return std::nullopt;
}

}  // namespace

std::filesystem::path PrefsFilePath(const engine::Device& device) {
  return device.DataDir().string() + "/AppPrefs.bin";
}

std::optional<StoredPrefs> ReadPrefsFile(engine::Device& device) {
  const auto file = PrefsFilePath(device);
  std::error_code error;
  // A missing file gives false with no error. If the lookup itself fails, the load goes on to
  // file_size, so that the trouble is reported and not mistaken for a first start.
  if (!std::filesystem::exists(file, error) && !error) return std::nullopt;
  auto& settings = device.Settings();
  const std::string stored = settings.GetString(kPrefsHashKey);
  const auto size = std::filesystem::file_size(file, error);
  if (error) return Corrupted(device, file, error.message(), stored);
  // The size is checked before reading so that a huge file is never brought into memory.
  if (size > kMaxPrefsFileBytes) return Corrupted(device, file, "file too large", stored);
  const auto bytes = engine::ReadWholeFile(file);
  if (!bytes) return Corrupted(device, file, bytes.error().message, stored);
  const auto units = DecodeRecord(bytes.value());
  if (!units) return Corrupted(device, file, units.error().message, stored);

  const std::string hash = HashTextOf(units.value());
  const bool hasPrevious = settings.HasKey(kPrefsPreviousHashKey);
  if (hash != stored && !(hasPrevious && hash == settings.GetString(kPrefsPreviousHashKey))) {
    return Corrupted(device, file, hash, stored);
  }
  if (hasPrevious) {
    // A save stopped between its two writes: settle the keys on the file that is really there.
    settings.SetString(kPrefsHashKey, hash);
    // If this save fails, the store on disk still holds both keys and the next load accepts the
    // same file again.
    settings.DeleteKey(kPrefsPreviousHashKey);
    (void)settings.Save();
  }
  return StoredPrefs{CodeUnitsToUtf8(units.value()), hash};
}

engine::Result<std::string> WritePrefsFile(engine::Device& device, std::string_view text,
                                           const std::optional<std::string>& onDisk) {
  const std::u16string units = Utf8ToCodeUnits(text);
  auto record = EncodeRecord(units);
  // A text that cannot be encoded fails here, before the store or the file is touched.
  if (!record) return record.error();
  const std::string hash = HashTextOf(units);

  auto& settings = device.Settings();
  // Both entries must be captured before the first change below, or a rollback would restore the
  // new values.
  const SavedEntry oldHash(settings, kPrefsHashKey);
  const SavedEntry oldPrevious(settings, kPrefsPreviousHashKey);
  const auto restore = [&] {
    oldHash.Restore(settings);
    oldPrevious.Restore(settings);
  };

  settings.SetString(kPrefsHashKey, hash);
  if (onDisk) {
    settings.SetString(kPrefsPreviousHashKey, *onDisk);
  } else {
    // With no loadable file there is nothing for this key to describe, so one left from earlier
    // must not stay.
    settings.DeleteKey(kPrefsPreviousHashKey);
  }
  if (auto saved = settings.Save(); !saved) {
    restore();
    return saved.error();
  }
  if (auto written = engine::WriteFileAtomically(PrefsFilePath(device), record.value()); !written) {
    // The old file is still in place, so the store has to describe it again. If the save after
    // this fails, the previous hash already saved still matches that file when onDisk was given.
    restore();
    (void)settings.Save();
    return written.error();
  }
  settings.DeleteKey(kPrefsPreviousHashKey);
  (void)settings.Save();  // should this fail, the extra key only widens what a load accepts
  return hash;
}

}  // namespace quorrel
