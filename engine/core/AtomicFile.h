#pragma once
// Replaces a file so that a crash or power cut at any point leaves either the old or the new
// content: write a temporary file beside it, flush it to disk, rename it over the target, and
// flush the directory. Each write has a temporary file of its own ("NAME.PID-N.tmp"), so two
// writers of one target never write into or rename each other's half-written file.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

Status WriteFileAtomically(const std::filesystem::path& target, std::string_view content);

// Crash tests stop a process at a chosen point of a write. The observer is called before each step;
// for Write it is told the offset and size of the next write call and returns how many of those
// bytes to write now (the rest follow in later calls). Process-wide; set it before writing.
enum class AtomicWriteStep { Create, Write, Sync, Rename, SyncDirectory, Done };
using AtomicWriteObserver = std::size_t (*)(AtomicWriteStep step, const std::filesystem::path& target,
                                            std::size_t offset, std::size_t size);
void SetAtomicWriteObserver(AtomicWriteObserver observer);
Result<std::string> ReadWholeFile(const std::filesystem::path& file);

// Removes the temporary files that writes into the directory left when their process died. Only
// for a caller that knows no other process writes there now (it holds the directory's lock).
void RemoveStaleTemporaries(const std::filesystem::path& directory);

}  // namespace engine
