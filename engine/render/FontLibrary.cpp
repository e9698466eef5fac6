/*
 * Finds, opens and resizes the label fonts, with one face for each weight. Get opens a face on
 * first use through Open, which walks the search directories, and afterwards only changes its
 * size. Both a success and a failure are remembered in the face, so the disk is searched once for
 * each weight.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* kRegularFile = "DejaVuSans.ttf";
constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
}  // namespace

FontLibrary::FontLibrary(std::vector<std::filesystem::path> searchDirs, Log& log)
    : searchDirs_(std::move(searchDirs)), log_(log) {}

std::vector<std::filesystem::path> FontLibrary::DefaultSearchDirs(const std::filesystem::path& assetDir) {
  return {assetDir / "Fonts", "/usr/share/fonts/truetype/dejavu", "/usr/local/share/fonts/truetype/dejavu"};
}

void FontLibrary::Open(Face& face, bool bold, int pixelSize) {
  // Set before the search, so a failed one is not repeated, or logged again, for the next label.
  face.tried = true;
  // A missing bold file falls back to the regular one drawn with a synthetic bold.
  for (const char* name : bold ? std::vector<const char*>{kBoldFile, kRegularFile} : std::vector<const char*>{kRegularFile}) {
    // Directories are the inner loop: a bold file in the last directory still wins over a regular
    // one in the first.
    for (const auto& dir : searchDirs_) {
      const auto file = dir / name;
      std::error_code error;
      // With the error code passed in, a directory that is absent or unreadable counts as a miss
      // instead of throwing.
      if (!std::filesystem::is_regular_file(file, error)) continue;
      face.font.reset(TTF_OpenFont(file.c_str(), pixelSize));
      if (!face.font) {
        log_.Error("Cannot open the font " + file.string() + ": " + TTF_GetError());
        continue;
      }
      // Compares pointers, not text; that works because the list above holds these same constants.
      if (bold && name == kRegularFile) TTF_SetFontStyle(face.font.get(), TTF_STYLE_BOLD);
      face.pixelSize = pixelSize;
      return;
    }
  }
  log_.Error(std::string("No usable font ") + (bold ? kBoldFile : kRegularFile) +
             " found; labels are not drawn (install fonts-dejavu-core or put it under the assets' Fonts/)");
}

// Sizes of one weight share a font: Get(24, false) followed by Get(32, false) returns the same
// pointer, now at 32. Use the result before asking for another size.
TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  Face& face = faces_[bold ? 1 : 0];
  if (!face.tried) Open(face, bold, pixelSize);
  if (!face.font) return nullptr;
  if (face.pixelSize != pixelSize) {
    if (TTF_SetFontSize(face.font.get(), pixelSize) != 0) return nullptr;
    face.pixelSize = pixelSize;
  }
  return face.font.get();
}

}  // namespace engine
