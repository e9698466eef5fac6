/*
 * Caches resampled, tinted copies of pictures under a key made by rounding the quad and packing
 * the tint. The first Get for a key only records the request; a later one, even in the same frame,
 * has Prepare make the drawing if MakeRoom finds memory for it. EndFrame advances frame_, the
 * clock by which entries age and are dropped. bytesUsed_ is the sum of the entries' bytes, so an
 * entry must go through Drop before it is erased. The surface in a returned Blit belongs to its
 * entry and stays put for the rest of the frame, as entries used in the current frame are not
 * evicted.
 */
#include "engine/render/PreparedPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace engine {

namespace {

// A length of 12.3 becomes 98, which is 12.25 pixels.
int Eighths(float value) { return static_cast<int>(std::lround(value * 8.0f)); }

std::size_t BytesOf(const SDL_Rect& bounds) {
  return static_cast<std::size_t>(bounds.w) * static_cast<std::size_t>(bounds.h) * 4;
}

// What the run-length encoding keeps of an ARGB8888 drawing: the pixels that show, and a little
// per row for the runs.
std::size_t EncodedBytesOf(const SDL_Surface& pixels) {
  std::size_t shown = 0;
  for (int y = 0; y < pixels.h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels.pixels) + y * pixels.pitch);
    for (int x = 0; x < pixels.w; ++x) shown += (row[x] >> 24) != 0;
  }
  return shown * 4 + static_cast<std::size_t>(pixels.h) * 8;
}

// A quad of the key's own: whole-pixel offsets removed, the rest rounded as the key keeps it.
ScreenQuad QuadOf(int acrossX, int acrossY, int downX, int downY, int phaseX, int phaseY) {
  const auto eighths = [](int value) { return static_cast<float>(value) / 8.0f; };
  return {{static_cast<float>(phaseX) / 4.0f, static_cast<float>(phaseY) / 4.0f},
          {eighths(acrossX), eighths(acrossY)},
          {eighths(downX), eighths(downY)}};
}

}  // namespace

std::size_t PreparedPictures::KeyHash::operator()(const Key& key) const {
  std::size_t hash = std::hash<const void*>{}(key.picture);
  // Both phases run from 0 to 3, so together they pack into one number from 0 to 15.
  for (const int part : {static_cast<int>(key.tint), key.acrossX, key.acrossY, key.downX, key.downY,
                         key.phaseX * 4 + key.phaseY}) {
    hash ^= std::size_t{static_cast<unsigned>(part)} + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
  }
  return hash;
}

std::optional<PreparedPictures::Blit> PreparedPictures::Get(const std::shared_ptr<SDL_Surface>& picture,
                                                            const ScreenQuad& quad, SDL_Color tint) {
  if (!picture) return std::nullopt;
  // The origin splits into whole pixels and a phase: 40.3 gives 161 quarters, so 40 whole and
  // phase 1. Flooring keeps the phase positive left of zero too: -0.3 gives -1 quarter, so -1
  // whole and phase 3.
  const float quarterX = std::round(quad.origin.x * 4.0f), quarterY = std::round(quad.origin.y * 4.0f);
  const float wholeX = std::floor(quarterX / 4.0f), wholeY = std::floor(quarterY / 4.0f);
  const Key key{picture.get(),
                Uint32{tint.r} << 24 | Uint32{tint.g} << 16 | Uint32{tint.b} << 8 | tint.a,
                Eighths(quad.across.x),
                Eighths(quad.across.y),
                Eighths(quad.down.x),
                Eighths(quad.down.y),
                static_cast<int>(quarterX - wholeX * 4.0f),
                static_cast<int>(quarterY - wholeY * 4.0f)};
  auto [found, added] = entries_.try_emplace(key);
  Entry& entry = found->second;
  entry.lastUsed = frame_;
  if (added) {
    entry.picture = picture;
    return std::nullopt;
  }
  // An entry that found no room keeps tried false and is attempted again at each request.
  if (!entry.tried) Prepare(key, entry);
  if (!entry.pixels) return std::nullopt;
  // The drawing was made with the whole pixels taken off its origin, so they are added back here.
  return Blit{entry.pixels.get(), {static_cast<int>(wholeX) + entry.topLeft.x,
                                   static_cast<int>(wholeY) + entry.topLeft.y, entry.pixels->w, entry.pixels->h}};
}

void PreparedPictures::Prepare(const Key& key, Entry& entry) {
  const ScreenQuad quad = QuadOf(key.acrossX, key.acrossY, key.downX, key.downY, key.phaseX, key.phaseY);
  const std::size_t bytes = BytesOf(QuadBounds(quad));
  // The limit is 8388608 bytes, or 2097152 pixels. Marking the entry tried spares measuring it
  // again.
  if (bytes > kLargestDrawing) {
    entry.tried = true;
    return;
  }
  if (!MakeRoom(bytes)) return;  // room for the whole bounds; tried again once older drawings have gone
  entry.tried = true;
  const SDL_Color tint{static_cast<Uint8>(key.tint >> 24), static_cast<Uint8>(key.tint >> 16),
                       static_cast<Uint8>(key.tint >> 8), static_cast<Uint8>(key.tint)};
  ResampledPicture resampled = ResampleQuad(*entry.picture, quad, tint);
  // With tried set and no pixels, a quad that yields nothing is not resampled again while its
  // entry lives.
  if (!resampled.pixels) return;
  SDL_SetSurfaceBlendMode(resampled.pixels.get(), SDL_BLENDMODE_BLEND);
  // Counted before run-length encoding is switched on, since such a surface must be locked before
  // its pixels are read.
  entry.bytes = EncodedBytesOf(*resampled.pixels);
  SDL_SetSurfaceRLE(resampled.pixels.get(), 1);
  entry.pixels = std::move(resampled.pixels);
  entry.topLeft = resampled.topLeft;
  bytesUsed_ += entry.bytes;
}

bool PreparedPictures::MakeRoom(std::size_t bytes) {
  if (bytesUsed_ + bytes <= kMemoryBudget) return true;
  std::vector<decltype(entries_)::iterator> idle;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    // Entries of the current frame are passed over: their surfaces may have been handed out, and
    // the entry being prepared is one of them, still held by reference in Get. Erasing from an
    // unordered_map leaves the other iterators in the list valid.
    if (it->second.pixels && it->second.lastUsed < frame_) idle.push_back(it);
  }
  std::sort(idle.begin(), idle.end(), [](auto p, auto q) { return p->second.lastUsed < q->second.lastUsed; });
  for (auto it : idle) {
    if (bytesUsed_ + bytes <= kMemoryBudget) break;
    Drop(it->second);
    entries_.erase(it);
  }
  // Still false when all idle drawings together were too small; those erased are gone even so.
  return bytesUsed_ + bytes <= kMemoryBudget;
}

void PreparedPictures::EndFrame() {
  // Advanced first, so an entry used in the frame just ended has age 1. An untried one goes at the
  // next call, at age 2; a tried one goes at age 601.
  ++frame_;
  std::erase_if(entries_, [this](const auto& item) {
    const Entry& entry = item.second;
    // A drawing asked for once is remembered for the next frame only.
    if (frame_ - entry.lastUsed <= (entry.tried ? kUnusedFramesKept : 1)) return false;
    Drop(entry);
    return true;
  });
}

std::size_t PreparedPictures::Size() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& item) { return item.second.pixels != nullptr; }));
}

}  // namespace engine
