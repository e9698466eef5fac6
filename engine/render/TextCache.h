#pragma once
// Label pictures: a label's text laid out in lines and drawn once with SDL2_ttf, kept as a texture
// for as long as it keeps being drawn and dropped after a while unused. Pixels are kept beside the
// textures for renderers that blit them themselves.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/SdlHandles.h"

namespace engine {

class FontLibrary;
class Log;

enum class LineAlignment : std::uint8_t { Left, Centre, Right };

struct TextKey {
  std::string text;
  int pixelSize = 0;
  int wrapWidth = 0;          // pixels; 0: no wrapping
  std::uint32_t colour = 0;   // 0xRRGGBBAA of untagged text; white when tinted while drawing
  LineAlignment lines = LineAlignment::Centre;
  bool bold = false;
  bool richText = false;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const;
};

struct TextImage {
  TextureHandle texture;  // none when the text has nothing to draw
  std::shared_ptr<SDL_Surface> pixels;  // ARGB8888, when kept
  int width = 0;
  int height = 0;
  std::uint64_t lastUsed = 0;
};

class TextCache {
 public:
  // Frames a label picture survives without being drawn.
  static constexpr std::uint64_t kUnusedFramesKept = 120;

  TextCache(SDL_Renderer* renderer, bool keepPixels, FontLibrary& fonts);

  // The picture of a label (made on first use), or none when there is nothing to draw.
  const TextImage* Get(const TextKey& key);
  // Ends a frame: drops the pictures not drawn for kUnusedFramesKept frames.
  void EndFrame();
  std::size_t Size() const { return images_.size(); }

 private:
  TextImage Rasterise(const TextKey& key);

  SDL_Renderer* renderer_;
  bool keepPixels_;
  FontLibrary& fonts_;
  std::unordered_map<TextKey, TextImage, TextKeyHash> images_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
