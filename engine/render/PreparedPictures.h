#pragma once
// Pictures made ready to be blitted onto a software canvas exactly as they are drawn: resampled to
// their size and angle on screen, tinted, and run-length encoded, so that their transparent and
// opaque runs blit at memory speed where SDL's software renderer would fill turned pictures as
// triangles and scale and blend pixel by pixel. A drawing is prepared the second time it is asked
// for in consecutive frames, so that animations, which change their drawings every frame, never
// pay for it. Prepared drawings are kept while drawn, dropped after kUnusedFramesKept frames
// unused (long enough for a picture turning through a fixed set of angles to come round again),
// and the least recently used make room when the memory budget is full. A drawing's memory is what
// its encoding keeps: its pixels that are not fully transparent.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/QuadResample.h"

namespace engine {

class PreparedPictures {
 public:
  static constexpr std::uint64_t kUnusedFramesKept = 600;
  static constexpr std::size_t kMemoryBudget = std::size_t{32} << 20;  // bytes of kept pixels
  // Larger drawings (beyond a full screen of a big tablet) are left to the renderer.
  static constexpr std::size_t kLargestDrawing = kMemoryBudget / 4;

  struct Blit {
    SDL_Surface* pixels;  // blend mode set
    SDL_Rect place;       // on screen, the pixels' own size
  };

  // The prepared drawing of an ARGB8888 picture stretched over a quad (screen pixels) and tinted,
  // or none while it is not prepared. Placement is kept to an eighth of a pixel.
  std::optional<Blit> Get(const std::shared_ptr<SDL_Surface>& picture, const ScreenQuad& quad, SDL_Color tint);
  // Ends a frame: drops what went unused too long.
  void EndFrame();

  std::size_t Size() const;  // prepared drawings
  std::size_t BytesUsed() const { return bytesUsed_; }

 private:
  struct Key {
    const SDL_Surface* picture;
    Uint32 tint;
    int acrossX, acrossY, downX, downY;  // eighths of a pixel
    int phaseX, phaseY;                  // the origin's fraction, in quarters of a pixel
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  struct Entry {
    std::shared_ptr<SDL_Surface> picture;  // held so that no other picture takes its address
    SurfaceHandle pixels;
    SDL_Point topLeft{};
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
    bool tried = false;
  };

  void Prepare(const Key& key, Entry& entry);
  bool MakeRoom(std::size_t bytes);
  void Drop(const Entry& entry) { bytesUsed_ -= entry.bytes; }

  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::size_t bytesUsed_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace engine
