#pragma once
// One running game per data directory: an advisory lock on "quorrel.lock" in it, held for as long
// as the lock object lives (the operating system drops it when the process ends, even by a crash).
// A second game on the same directory would save over the first one's files.
#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "quorrel.lock";

  // Creates the directory when needed and takes the lock without waiting; an error says why not,
  // naming the directory. Holding the lock, it removes the temporary files that writes of a
  // process that died left behind.
  static Result<DataDirLock> Acquire(const std::filesystem::path& dataDir);
  // True while a running game holds the lock of that directory.
  static bool IsHeld(const std::filesystem::path& dataDir);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace engine
