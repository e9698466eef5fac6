#pragma once
// Resources are files under the asset directory, addressed by a path without extension
// ("Prefabs/UI/PopupUI", "Cards/AS"). Paths come from code and catalogues; anything that could
// leave the asset directory is refused.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

  const std::filesystem::path& AssetDir() const { return assetDir_; }
  // The file of a resource path with the given extension (".json", ".png", ...), checked to exist.
  Result<std::filesystem::path> Locate(std::string_view path, std::string_view extension) const;
  Result<std::string> ReadText(std::string_view path, std::string_view extension) const;

  // The built-in asset directory: the one next to the executable if present, else the source tree's.
  static std::filesystem::path DefaultAssetDir();

 private:
  std::filesystem::path assetDir_;
};

}  // namespace engine
