#pragma once
// The label fonts: DejaVu Sans, regular and bold, from the asset directory's Fonts/ folder or the
// system's font directory. One open font per weight is resized on demand, so any number of sizes
// costs no more memory than one. A missing font is reported once and labels then draw nothing.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/SdlHandles.h"

namespace engine {

class Log;

class FontLibrary {
 public:
  FontLibrary(std::vector<std::filesystem::path> searchDirs, Log& log);

  // The system's font directories after the asset directory's Fonts/ folder.
  static std::vector<std::filesystem::path> DefaultSearchDirs(const std::filesystem::path& assetDir);

  // The font of that weight set to a pixel size, or none when no font file could be opened.
  TTF_Font* Get(int pixelSize, bool bold);

 private:
  struct Face {
    FontHandle font;
    int pixelSize = 0;
    bool tried = false;
  };
  void Open(Face& face, bool bold, int pixelSize);

  std::vector<std::filesystem::path> searchDirs_;
  Log& log_;
  Face faces_[2];  // regular, bold
};

}  // namespace engine
