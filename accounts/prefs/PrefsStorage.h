#pragma once
// The preferences file on disk and its hash in the engine's settings store, saved so that a crash
// or a power cut at any point leaves a file that loads: the old one or the new one.
//
// The hash has to live apart from the file, so one save makes two writes, each atomic on its own
// (temporary file, fsync, rename, directory fsync). They are ordered like this:
//   1. the settings store gets "Hash" = hash of the new text and "PreviousHash" = hash of the file
//      now on disk, and is saved;
//   2. the new file replaces the old one;
//   3. "PreviousHash" is removed and the settings store saved again.
// A load accepts a file matching "Hash" or "PreviousHash". A crash before 1 completes leaves the old
// file with the old "Hash"; between 1 and 3 either file matches one of the two keys (after a power
// cut the rename may or may not have reached the disk); after 3 the new file matches "Hash". A file
// loaded through "PreviousHash" makes the load put that hash back under "Hash", so "Hash" keeps
// meaning the hash of the file as last written and readers that know only "Hash" still agree.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {
class Device;
}

namespace quorrel {

inline constexpr const char* kPrefsHashKey = "Hash";
inline constexpr const char* kPrefsPreviousHashKey = "PreviousHash";

// The largest file a load reads; a larger one is refused unread, as corrupted. The largest
// legitimate profile stays well under 1 MB: a few dozen keys, every catalogue entry owned, and the
// friends and blocked lists with 5,000 ids at the 128-byte id limit (640 KB), doubled at most by
// the scrambled UTF-8. 16 MiB leaves a margin of more than 16 times that.
inline constexpr std::uintmax_t kMaxPrefsFileBytes = 16 * 1024 * 1024;

std::filesystem::path PrefsFilePath(const engine::Device& device);

struct StoredPrefs {
  std::string text;  // the serialised text, unscrambled
  std::string hash;  // its hash as kept in the settings store
};

// The file's text when it is there and vouched for by the hash. A file that is damaged, unreadable or
// does not match logs "Local file is corrupted. " with the hashes and gives nothing, as does a
// missing file (silently).
std::optional<StoredPrefs> ReadPrefsFile(engine::Device& device);

// Saves text as the new file; onDisk is the hash of the loadable file now on disk, if any. Gives the
// new text's hash. On failure the old file stays and still loads.
engine::Result<std::string> WritePrefsFile(engine::Device& device, std::string_view text,
                                           const std::optional<std::string>& onDisk);

}  // namespace quorrel
