/*
 * Turns resource paths into files under one asset directory and finds that directory at startup.
 * Locate checks the path's form before it touches the file system, and ReadText builds on it. The
 * search takes the first candidate that HoldsAssets accepts; DefaultAssetDir uses the same search
 * but falls back to the compiled-in path instead of returning an error.
 */
#include "engine/core/Resources.h"

#include <cstdlib>

#include "engine/core/AtomicFile.h"

#ifndef QUORREL_ASSET_DIR
#define QUORREL_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
// Accepts only relative paths whose parts between slashes are real names: "Cards/AS" passes, while
// "/Cards", "Cards//AS" and "../AS" do not.
bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound includes size() so that a trailing slash is caught: for "Cards/" start becomes 6,
  // the last part is empty and the path is refused.
  while (start <= path.size()) {
    const auto end = path.find('/', start);
    const auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // The system reads a path only up to its first null character, so one inside would name a
  // different file from the one checked.
  return path.find('\0') == std::string_view::npos;
}
}  // namespace

Result<std::filesystem::path> Resources::Locate(std::string_view path, std::string_view extension) const {
  if (!IsSafeResourcePath(path)) return Error{"invalid resource path \"" + std::string(path) + "\""};
  // Appended as text, so a dot within the resource's name is kept. The extension itself is not
  // checked and must come from the caller's code.
  auto file = assetDir_ / (std::string(path) + std::string(extension));
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return Error{"missing resource \"" + std::string(path) + "\" (no file " + file.string() + ")"};
  }
  return file;
}

Result<std::string> Resources::ReadText(std::string_view path, std::string_view extension) const {
  auto file = Locate(path, extension);
  if (!file) return file.error();
  auto text = ReadWholeFile(file.value());
  if (!text) return Error{"unreadable resource \"" + std::string(path) + "\": " + text.error().message};
  return text;
}

// An empty variable counts as unset. For an executable /usr/bin/game the candidates are
// /usr/bin/assets, /usr/share/quorrel/assets and the compiled-in directory; if the link cannot be
// read, only the last remains.
std::vector<std::filesystem::path> Resources::AssetDirCandidates() {
  // A directory the player or a package names is the only one tried: falling back elsewhere would
  // hide a wrong setting.
  if (const char* named = std::getenv(kAssetDirVariable); named && *named) return {named};
  std::vector<std::filesystem::path> candidates;
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    candidates.push_back(exe.parent_path() / "assets");
    candidates.push_back(exe.parent_path().parent_path() / "share/quorrel/assets");
  }
  candidates.emplace_back(QUORREL_ASSET_DIR);
  return candidates;
}

bool Resources::HoldsAssets(const std::filesystem::path& dir) {
  // The reference pack is the one file every game needs from its first frame.
  std::error_code error;
  return std::filesystem::is_regular_file(dir / "Data/ReferenceDeck.json", error);
}

Result<std::filesystem::path> Resources::FindAssetDir() {
  std::string tried;
  for (const auto& candidate : AssetDirCandidates()) {
    if (HoldsAssets(candidate)) return candidate;
    tried += (tried.empty() ? "" : ", ") + candidate.string();
  }
  return Error{"the game's assets are in none of " + tried};
}

std::filesystem::path Resources::DefaultAssetDir() {
  auto found = FindAssetDir();
  return found ? found.value() : std::filesystem::path(QUORREL_ASSET_DIR);
}

}  // namespace engine
