/*
 * Keeps finished matches as files whose names carry the end time, so the order of names serves as
 * the order of age and no index is needed. Saving writes the new file first and prunes afterwards,
 * so a failed write costs no older replay. Listing loads and checks each file found, and a file
 * that fails stays in the list with its error.
 */
#include "table/replay/ReplayStore.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"
#include "table/cards/ReferenceDeck.h"

namespace quorrel {

namespace {

constexpr const char* kPrefix = "replay-";
constexpr const char* kExtension = ".json";
constexpr int kMostKept = 1000;

// The names of the reference deck's cards, against which a file's move codes are checked; empty
// when the deck cannot be had.
std::vector<std::string> CardCodes() {
  std::vector<std::string> codes;
  if (const auto& deck = DeviceReferenceDeck(); deck) {
    for (const Card& card : deck.value()) codes.push_back(card.name);
  }
  return codes;
}

bool IsReplayFile(const std::filesystem::path& file) {
  const std::string name = file.filename().string();
  return name.starts_with(kPrefix) && file.extension() == kExtension;
}

// Newest first: the names carry the end time, zero-padded, so they sort as the dates do.
std::vector<std::filesystem::path> ReplayFiles() {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(ReplayStore::Directory(), error)) {
    if (item.is_regular_file(error) && IsReplayFile(item.path())) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end(), std::greater<>());
  return files;
}

int KeptCount() {
  const int kept = engine::Device::Current().Settings().GetInt(ReplayStore::kKeptSetting, ReplayStore::kDefaultKept);
  // A setting of 0 or less still keeps one replay, and 5000 is cut to 1000.
  return std::clamp(kept, 1, kMostKept);
}

}  // namespace

std::filesystem::path ReplayStore::Directory() { return engine::Device::Current().DataDir() / "Replays"; }

engine::Status ReplayStore::Save(const ReplayRecord& record) {
  std::error_code error;
  std::filesystem::create_directories(Directory(), error);
  if (error) return engine::Error{"cannot make " + Directory().string() + ": " + error.message()};
  char stamp[32];
  // Fifteen digits with leading zeros: 5000 becomes 000000000005000. Without the padding, 999
  // would sort as newer than 5000.
  std::snprintf(stamp, sizeof stamp, "%015lld", static_cast<long long>(record.dateMs));
  std::filesystem::path file = Directory() / (std::string(kPrefix) + stamp + kExtension);
  // Two matches ending in the same millisecond would share a name, so the second gets "-1" and the
  // next "-2" rather than overwriting.
  for (int n = 1; std::filesystem::exists(file, error); ++n) {
    file = Directory() / (std::string(kPrefix) + stamp + "-" + std::to_string(n) + kExtension);
  }
  if (auto written = engine::WriteFileAtomically(file, WriteReplay(record)); !written) return written;
  const auto files = ReplayFiles();
  // The list is newest first, so what lies past the kept count is oldest: with 50 kept and 52
  // files, indexes 50 and 51 go. A file that cannot be removed is passed over.
  for (std::size_t i = static_cast<std::size_t>(KeptCount()); i < files.size(); ++i) {
    std::filesystem::remove(files[i], error);
  }
  return {};
}

engine::Result<ReplayRecord> ReplayStore::Load(const std::filesystem::path& file) {
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return engine::Error{"cannot read it: " + error.message()};
  // Refused before reading, so a huge file costs nothing.
  if (size > ReplayRecord::kLargestFile) return engine::Error{"the file is larger than any match needs"};
  auto text = engine::ReadWholeFile(file);
  if (!text) return text.error();
  return ReadReplay(text.value(), CardCodes());
}

std::vector<ReplayStore::Entry> ReplayStore::List() {
  std::vector<Entry> entries;
  for (const auto& file : ReplayFiles()) {
    auto record = Load(file);
    Entry entry{file, std::nullopt, {}};
    if (record) {
      entry.record = std::move(record.value());
    } else {
      entry.damage = record.error().message;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace quorrel
