/*
 * Each write runs through a fixed chain: create a private temporary, write, sync, rename over the
 * target, sync the directory. A failure before or at the rename removes the temporary and leaves
 * the target as it was. The observer hook is called ahead of each step and can also shorten single
 * writes. CreateTemporary and IsTemporaryName share one name format, so a change to either has to
 * be made in both or the cleanup misses leftovers.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

AtomicWriteObserver observer = nullptr;

std::size_t Observe(AtomicWriteStep step, const std::filesystem::path& target, std::size_t offset = 0,
                    std::size_t size = 0) {
  return observer ? observer(step, target, offset, size) : size;
}

// Reads errno, so it has to run before another call can overwrite it.
Error SystemError(std::string_view what, const std::filesystem::path& path) {
  return Error{std::string(what) + " " + path.string() + ": " + std::strerror(errno)};
}

bool WriteAll(int fd, std::string_view content, const std::filesystem::path& target) {
  const char* data = content.data();
  std::size_t left = content.size();
  while (left > 0) {
    const std::size_t offset = content.size() - left;
    // The clamp keeps the loop moving and in bounds whatever the observer returns: with 10 bytes
    // left, 0 becomes 1 and 50 becomes 10. With no observer the chunk is all that is left.
    const std::size_t chunk = std::clamp<std::size_t>(Observe(AtomicWriteStep::Write, target, offset, left), 1, left);
    const ssize_t written = ::write(fd, data, chunk);
    if (written < 0) {
      // A signal came before any byte was written, so the same offset is tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// Creates a temporary file beside the target that no other write uses: the process id keeps
// processes apart, the counter the writes of one process.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temporary) {
  static std::atomic<unsigned long> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = target.string() + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                std::string(kTemporarySuffix);
    // O_EXCL makes the open fail on an existing name instead of sharing that file. The 0600 mode
    // ends up on the target, because the rename puts this very file in its place.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;  // EEXIST: left by a dead process with this id
  }
  return -1;
}

// "NAME.PID-N.tmp" as CreateTemporary names them.
bool IsTemporaryName(std::string_view name) {
  if (!name.ends_with(kTemporarySuffix)) return false;
  name.remove_suffix(kTemporarySuffix.size());
  const auto dot = name.rfind('.');
  // For "AppPrefs.bin.4711-0.tmp" the last dot leaves "4711-0", which splits into two numbers.
  // "AppPrefs.bin.tmp" leaves "bin", which has no dash and is refused.
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view id = name.substr(dot + 1);
  const auto dash = id.find('-');
  const auto digits = [](std::string_view text) {
    // all_of is true for an empty range, so without the empty check "NAME.12-.tmp" would match.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  };
  return dash != std::string_view::npos && digits(id.substr(0, dash)) && digits(id.substr(dash + 1));
}

void SyncDirectory(const std::filesystem::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void SetAtomicWriteObserver(AtomicWriteObserver newObserver) { observer = newObserver; }

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content) {
  std::error_code ignored;
  const auto directory = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
  // A failure here shows up as the error of creating the temporary.
  std::filesystem::create_directories(directory, ignored);
  std::filesystem::path temporary;

  Observe(AtomicWriteStep::Create, target);
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return SystemError("cannot create", temporary);
  bool written = WriteAll(fd, content, target);
  // The content must be on disk before the rename, or a power cut could leave the new name on an
  // incomplete file.
  if (written) {
    Observe(AtomicWriteStep::Sync, target);
    written = ::fsync(fd) == 0;
  }
  // Built before close and remove, which may change errno; after a good write it goes unused.
  const Error writeError = SystemError("cannot write", temporary);
  ::close(fd);
  if (!written) {
    std::filesystem::remove(temporary, ignored);
    return writeError;
  }
  Observe(AtomicWriteStep::Rename, target);
  // Both names are in one directory, so the rename swaps the file in one step and a reader finds
  // either the old or the new one.
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const Error renameError = SystemError("cannot replace", target);
    std::filesystem::remove(temporary, ignored);
    return renameError;
  }
  Observe(AtomicWriteStep::SyncDirectory, target);
  SyncDirectory(directory);
  Observe(AtomicWriteStep::Done, target);
  return {};
}

Result<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Error{"cannot open " + file.string()};
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return Error{"cannot read " + file.string()};
  return content.str();
}

void RemoveStaleTemporaries(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    // The type check spares a directory that happens to have a matching name.
    if (IsTemporaryName(entry.path().filename().string()) && entry.is_regular_file(error)) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

}  // namespace engine
