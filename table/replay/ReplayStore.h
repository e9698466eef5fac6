#pragma once
// The replays kept in the device's data directory: one file a match under "Replays/", the newest
// kept (the setting "ReplaysKept", 50 unless set), each written crash-safely like the preferences.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "table/replay/ReplayRecord.h"

namespace quorrel {

class ReplayStore {
 public:
  static constexpr const char* kKeptSetting = "ReplaysKept";
  static constexpr int kDefaultKept = 50;

  struct Entry {
    std::filesystem::path file;
    std::optional<ReplayRecord> record;
    std::string damage;  // why it cannot be played, when it cannot
  };

  static std::filesystem::path Directory();
  // Writes the record, then drops the oldest beyond the number kept.
  static engine::Status Save(const ReplayRecord& record);
  // Newest first; damaged files are listed with their reason.
  static std::vector<Entry> List();
  static engine::Result<ReplayRecord> Load(const std::filesystem::path& file);
};

}  // namespace quorrel
