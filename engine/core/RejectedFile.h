#pragma once
// A stored file that failed its checks is kept aside before anything can write over it, so that a
// player or support can still recover what it held: "NAME.corrupt-YYYYMMDDTHHMMSSZ" (UTC) beside
// it, a hard link where the file system allows one (instant, whatever the size), else a copy.
// At most kKeptRejectedFiles such copies per file stay; the oldest go first.
#include <cstddef>
#include <filesystem>

#include "engine/core/Result.h"

namespace engine {

inline constexpr std::size_t kKeptRejectedFiles = 3;

// The kept copy's path; an identical copy kept before is reused rather than kept twice.
Result<std::filesystem::path> KeepRejectedFile(const std::filesystem::path& file);

}  // namespace engine
