#pragma once
// One game per data directory: a second start with "--open-link URL" while a game runs there hands
// the link over through a file in that directory instead, and the running game takes it from there.
// What the file holds is checked as it is taken: one line of visible characters, at most 2048.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace quorrel {

inline constexpr const char* kHandedOverLinkFile = "OpenedLink.txt";
inline constexpr std::size_t kMaxLinkLength = 2048;

// Leaves the link for the game running on that directory (the last one handed over wins).
engine::Status HandOverLink(const std::filesystem::path& dataDir, std::string_view url);
// The link waiting there, taken (the file is removed); none when there is none or it is no link.
std::optional<std::string> TakeHandedOverLink(const std::filesystem::path& dataDir);

}  // namespace quorrel
