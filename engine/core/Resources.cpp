#include "engine/core/Resources.h"

#include <unistd.h>

#include "engine/core/AtomicFile.h"

#ifndef QUORREL_ASSET_DIR
#define QUORREL_ASSET_DIR "assets"
#endif

namespace engine {

namespace {
bool IsSafeResourcePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const auto end = path.find('/', start);
    const auto part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return path.find('\0') == std::string_view::npos;
}
}  // namespace

Result<std::filesystem::path> Resources::Locate(std::string_view path, std::string_view extension) const {
  if (!IsSafeResourcePath(path)) return Error{"invalid resource path \"" + std::string(path) + "\""};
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

std::filesystem::path Resources::DefaultAssetDir() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    for (const auto& candidate : {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/quorrel/assets"}) {
      if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
  }
  return QUORREL_ASSET_DIR;
}

}  // namespace engine
