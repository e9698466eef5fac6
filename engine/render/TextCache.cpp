/*
 * Makes a label's picture the first time its key is asked for and hands out the stored one
 * afterwards. Making one means parsing the text into styled runs, laying them out in lines with
 * widths measured by SDL2_ttf, blitting the glyphs of each piece onto one surface and turning that
 * into a texture. Get stamps a picture with the current frame number; EndFrame raises the number
 * and drops pictures whose stamp is too old.
 */
#include "engine/render/TextCache.h"

#include <algorithm>
#include <functional>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

Color FromPacked(std::uint32_t rgba) {
  return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. The clamp keeps the cast within a byte.
Uint8 Channel(float value) { return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

}  // namespace

std::size_t TextKeyHash::operator()(const TextKey& key) const {
  std::size_t hash = std::hash<std::string>{}(key.text);
  // The alignment is multiplied by 4 to leave two bits for the flags: Right with bold and no rich
  // text is 2 * 4 + 2 = 10, and no other mix gives 10.
  for (const std::size_t part :
       {static_cast<std::size_t>(key.pixelSize), static_cast<std::size_t>(key.wrapWidth), std::size_t{key.colour},
        static_cast<std::size_t>(key.lines) * 4 + (key.bold ? 2u : 0u) + (key.richText ? 1u : 0u)}) {
    hash ^= part + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

TextCache::TextCache(SDL_Renderer* renderer, bool keepPixels, FontLibrary& fonts)
    : renderer_(renderer), keepPixels_(keepPixels), fonts_(fonts) {}

// The pointer stays good while other labels are added, since an unordered_map does not move its
// elements, but only until EndFrame drops the picture.
const TextImage* TextCache::Get(const TextKey& key) {
  auto found = images_.find(key);
  // An empty result is stored too, so a label with nothing to draw, or one that failed, is not
  // made again on each call.
  if (found == images_.end()) found = images_.emplace(key, Rasterise(key)).first;
  found->second.lastUsed = frame_;
  return found->second.texture ? &found->second : nullptr;
}

void TextCache::EndFrame() {
  ++frame_;
  // A picture last drawn in frame 0 is still kept when the counter reads 120 and goes when it
  // reads 121.
  std::erase_if(images_, [this](const auto& entry) { return frame_ - entry.second.lastUsed > kUnusedFramesKept; });
}

TextImage TextCache::Rasterise(const TextKey& key) {
  TTF_Font* regular = fonts_.Get(key.pixelSize, false);
  if (!regular) return {};
  const auto runs = ParseRichText(key.text, FromPacked(key.colour), key.bold, key.richText);
  const MeasureText measure = [this, &key](std::string_view text, bool bold) {
    int width = 0;
    TTF_Font* font = fonts_.Get(key.pixelSize, bold);
    // SDL2_ttf wants a string that ends in zero, which a view does not promise, hence the copy.
    // Text that cannot be measured counts as 0 wide.
    if (font && !text.empty() && TTF_SizeUTF8(font, std::string(text).c_str(), &width, nullptr) != 0) width = 0;
    return width;
  };
  const auto lines = LayoutLines(runs, measure, key.wrapWidth);
  const int lineSkip = TTF_FontLineSkip(fonts_.Get(key.pixelSize, false));
  int width = 0;
  for (const auto& line : lines) width = std::max(width, line.width);
  const int height = lineSkip * static_cast<int>(lines.size());
  // Empty text still gives one line, so it has a height but no width and ends here without a
  // texture.
  if (width <= 0 || height <= 0) return {};

  SurfaceHandle block(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return {};
  SDL_FillRect(block.get(), nullptr, 0);
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const TextLine& line = lines[l];
    const int indent = key.lines == LineAlignment::Left    ? 0
                       : key.lines == LineAlignment::Right ? width - line.width
                                                           : (width - line.width) / 2;
    for (const PlacedRun& piece : line.pieces) {
      // Blanks paint nothing, and their width is already part of the next piece's x.
      if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
      const TextRun& run = runs[piece.run];
      TTF_Font* font = fonts_.Get(key.pixelSize, run.bold);
      if (!font) continue;
      SurfaceHandle glyphs(TTF_RenderUTF8_Blended(font, piece.text.c_str(), ToSdl(run.color)));
      if (!glyphs) continue;
      // Runs sit side by side; copying keeps their coverage as alpha instead of darkening it.
      SDL_SetSurfaceBlendMode(glyphs.get(), SDL_BLENDMODE_NONE);
      SDL_Rect place{indent + piece.x, static_cast<int>(l) * lineSkip, glyphs->w, glyphs->h};
      SDL_BlitSurface(glyphs.get(), nullptr, block.get(), &place);
    }
  }
  TextImage image;
  image.texture.reset(SDL_CreateTextureFromSurface(renderer_, block.get()));
  if (!image.texture) return {};
  SDL_SetTextureBlendMode(image.texture.get(), SDL_BLENDMODE_BLEND);
  image.width = width;
  image.height = height;
  // The texture has its own copy of the pixels. Unless the surface is handed over here, block
  // frees it on return.
  if (keepPixels_) image.pixels.reset(block.release(), SdlDeleter{});
  return image;
}

}  // namespace engine
