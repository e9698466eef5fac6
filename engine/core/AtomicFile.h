#pragma once
// Replaces a file so that a crash or power cut at any point leaves either the old or the new
// content: write a temporary file beside it, flush it to disk, rename it over the target, and
// flush the directory.
#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content);
Result<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
