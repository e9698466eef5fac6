/*
 * Guards a data directory with flock on a file inside it. The lock belongs to the open descriptor,
 * which moves hand over, and -1 marks an object that holds nothing. The file itself is never
 * deleted, so its presence alone means nothing.
 */
#include "engine/core/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/AtomicFile.h"

namespace engine {

Result<DataDirLock> DataDirLock::Acquire(const std::filesystem::path& dataDir) {
  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) return Error{"cannot create the data directory " + dataDir.string() + ": " + error.message()};
  const auto file = dataDir / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return Error{"cannot open " + file.string() + ": " + std::strerror(errno)};
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved because close may change errno.
    const int reason = errno;
    ::close(fd);
    if (reason == EWOULDBLOCK) {
      return Error{"another game is already running on the data directory " + dataDir.string() + "; close it first"};
    }
    return Error{"cannot lock " + file.string() + ": " + std::strerror(reason)};
  }
  // Has to come after the lock: earlier, another game could still be writing one of these files,
  // and its rename would fail.
  RemoveStaleTemporaries(dataDir);
  return DataDirLock(fd);
}

bool DataDirLock::IsHeld(const std::filesystem::path& dataDir) {
  // Opened without O_CREAT, so asking leaves no file behind; no file means no holder.
  const int fd = ::open((dataDir / kFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A shared lock clashes with the holder's exclusive one but not with another caller asking at
  // the same time.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // also drops the shared lock taken when it was free
  return held;
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

}  // namespace engine
