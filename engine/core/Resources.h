#pragma once
// Resources are files under the asset directory, addressed by a path without extension
// ("Prefabs/UI/PopupUI", "Cards/AS"). Paths come from code and catalogues; anything that could
// leave the asset directory is refused.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path assetDir) : assetDir_(std::move(assetDir)) {}

  const std::filesystem::path& AssetDir() const { return assetDir_; }
  // The file of a resource path with the given extension (".json", ".png", ...), checked to exist.
  Result<std::filesystem::path> Locate(std::string_view path, std::string_view extension) const;
  Result<std::string> ReadText(std::string_view path, std::string_view extension) const;

  // The environment variable that names the asset directory outright.
  static constexpr const char* kAssetDirVariable = "QUORREL_ASSETS";
  // Where an installed or built game keeps its assets, in the order they are tried: beside the
  // executable (a build or unpacked tree), under the install prefix (bin/ or games/ next to
  // share/quorrel/), then the source tree it was built from; only the named one when
  // QUORREL_ASSETS is set.
  static std::vector<std::filesystem::path> AssetDirCandidates();
  // The first candidate that holds the game's assets; the error names every path tried.
  static Result<std::filesystem::path> FindAssetDir();
  // Whether a directory holds the game's assets (not merely exists).
  static bool HoldsAssets(const std::filesystem::path& dir);
  // FindAssetDir's answer, or the source tree's directory when none holds them (tests of the engine
  // bring their own).
  static std::filesystem::path DefaultAssetDir();

 private:
  std::filesystem::path assetDir_;
};

}  // namespace engine
