/*
 * Wears away a covering texture under the pointer and reports how much has been uncovered. SetUp
 * builds the texture, the brush and the card grid once; SetRewardTransform lays the prize grid
 * over them, whichever of the two comes first. Each frame Update turns a held pointer into a
 * normalised point and hands it to ScratchAt, which first marks the grids through MarkCoverage and
 * then lowers the texels' alpha. Progress comes from the grids and not from the pixels, so the two
 * can differ slightly.
 */
#include "economy/scratch/ScratchCardEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RawImage.h"

namespace quorrel {

namespace {

// Nearest integer, halves to even.
std::int32_t Nearest(float x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// The top byte is the alpha, which is why the scratching code shifts by 24.
constexpr std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;

}  // namespace

void ScratchCardEffect::Start() { SetUp(); }

void ScratchCardEffect::SetUp() {
  if (setUp_) return;
  setUp_ = true;
  engine::GameObject& object = gameObject();
  image_ = object.GetComponent<engine::RawImage>();
  if (!image_) image_ = &object.AddComponent<engine::RawImage>();
  const engine::Rect rect = object.Rect().LocalRect();
  // Integer division drops the remainder: a mask 400 units wide gets 133 texels.
  scratchWidth = Nearest(rect.width) / 3;
  scratchHeight = Nearest(rect.height) / 3;
  image_->Resize(scratchWidth, scratchHeight, kOpaqueWhite);
  brushWidth = brushHeight = kBrushTexels;
  brushAlpha_.assign(static_cast<std::size_t>(brushWidth * brushHeight), 0);
  const float radius = static_cast<float>(brushWidth) / 2;
  for (std::int32_t y = 0; y < brushHeight; ++y) {
    for (std::int32_t x = 0; x < brushWidth; ++x) {
      // Distance from the brush centre to the texel's centre, in radii. Alpha stays full up to
      // 0.75, which is 6 of the 8 texels, and then falls to 0 at 1; at 0.9 it is 0.4, stored as
      // 102.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - radius, static_cast<float>(y) + 0.5f - radius) / radius;
      const float alpha = std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);  // solid, with a soft rim
      brushAlpha_[static_cast<std::size_t>(y * brushWidth + x)] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    }
  }
  // Only whole cells count: 133 texels give 8 cells of 16. A mask under 16 texels across gives an
  // empty grid, which MarkCoverage skips.
  revealMainWidth = brushWidth > 0 ? scratchWidth / brushWidth : 0;
  revealMainHeight = brushHeight > 0 ? scratchHeight / brushHeight : 0;
  revealMainArea_.assign(static_cast<std::size_t>(revealMainWidth * revealMainHeight), false);
  revealCount = 0;
  // A prize handed over before Start was only remembered; it can be measured now that the brush
  // and texture sizes are known.
  if (engine::GameObject* reward = pendingReward_.get()) SetRewardTransform(*reward);
}

std::optional<engine::Vec2> ScratchCardEffect::Normalised(engine::Vec2 screen) const {
  const engine::RectTransform& rect = gameObject().Rect();
  const engine::Rect local = rect.LocalRect();
  // An empty rectangle would divide by zero below. Points exactly on an edge count as inside.
  if (local.width <= 0 || local.height <= 0) return std::nullopt;
  const engine::Vec2 point = rect.LocalToWorld().Inverse().Apply(screen);
  const engine::Vec2 n{(point.x - local.xMin) / local.width, (point.y - local.yMin) / local.height};
  if (n.x < 0 || n.x > 1 || n.y < 0 || n.y > 1) return std::nullopt;
  return n;
}

void ScratchCardEffect::SetRewardTransform(engine::GameObject& reward) {
  pendingReward_ = &reward;
  if (!setUp_) return;  // measured once the mask exists
  // Starts the prize's progress over. If the prize then proves out of bounds the grid stays empty,
  // and Update ignores the pointer.
  revealRewardArea_.clear();
  revealRewardWidth = revealRewardHeight = revealRewardCount = 0;
  const engine::Rect mask = gameObject().Rect().LocalRect();
  engine::Vec2 corners[4];
  reward.Rect().WorldCorners(corners);
  // The midpoint of two opposite corners is the centre even when the prize is rotated.
  const engine::Vec2 centreScreen = (corners[0] + corners[2]) * 0.5f;
  const engine::Vec2 centre = gameObject().Rect().LocalToWorld().Inverse().Apply(centreScreen);
  const engine::Vec2 size = reward.Rect().Size();
  if (mask.width <= 0 || mask.height <= 0 || brushWidth <= 0 || brushHeight <= 0 ||
      centre.x < mask.xMin || centre.x > mask.xMin + mask.width || centre.y < mask.yMin || centre.y > mask.yMin + mask.height) {
    engine::DeviceLog().Error("Reward is out of bounds.");
    return;
  }
  const float nx = (centre.x - mask.xMin) / mask.width, ny = (centre.y - mask.yMin) / mask.height;
  // Half the enlarged prize as a fraction of the mask. For a mask 480 wide and a centred prize 150
  // wide this is 180 / 480 / 2 = 0.1875, so the area runs from 0.3125 to 0.6875; over 160 texels
  // that is 3.75 brush widths, rounded up to 4 cells.
  const float hw = size.x * 1.2f / mask.width * 0.5f, hh = size.y * 1.2f / mask.height * 0.5f;
  rewardOffset = {std::clamp(nx - hw, 0.0f, 1.0f), std::clamp(ny - hh, 0.0f, 1.0f)};
  revealRewardWidth = static_cast<std::int32_t>(
      std::ceil((std::clamp(nx + hw, 0.0f, 1.0f) - rewardOffset.x) * static_cast<float>(scratchWidth) / static_cast<float>(brushWidth)));
  revealRewardHeight = static_cast<std::int32_t>(std::ceil((std::clamp(ny + hh, 0.0f, 1.0f) - rewardOffset.y) *
                                                           static_cast<float>(scratchHeight) / static_cast<float>(brushHeight)));
  revealRewardWidth = std::max(revealRewardWidth, 0);
  revealRewardHeight = std::max(revealRewardHeight, 0);
  revealRewardArea_.assign(static_cast<std::size_t>(revealRewardWidth * revealRewardHeight), false);
}

void ScratchCardEffect::Update() {
  // Without a prize grid the pointer does nothing, so the card cannot be worn away before its
  // prize is placed.
  if (!setUp_ || revealRewardArea_.empty()) return;
  const engine::PointerInput& pointer = engine::PointerInput::Of(engine::Device::Current());
  if (!pointer.IsPressed()) return;
  if (const auto n = Normalised(pointer.Position())) ScratchAt(*n);
}

void ScratchCardEffect::MarkCoverage(engine::Vec2 n) {
  if (!revealMainArea_.empty()) {
    // Rounds to the nearest of the evenly spaced cells, so the first and last are reached from
    // half a cell's width. With 10 cells, 0.5 gives 4.5, which rounds to the even 4.
    const std::int32_t x = std::clamp(Nearest(n.x * static_cast<float>(revealMainWidth - 1)), 0, revealMainWidth - 1);
    const std::int32_t y = std::clamp(Nearest(n.y * static_cast<float>(revealMainHeight - 1)), 0, revealMainHeight - 1);
    auto cell = revealMainArea_.begin() + (y * revealMainWidth + x);
    if (!*cell) {
      *cell = true;
      ++revealCount;
      if (OnMainCardRevealPercentage) {
        OnMainCardRevealPercentage(static_cast<float>(revealCount) * 100.0f / static_cast<float>(revealMainArea_.size()));
      }
    }
  }
  if (revealRewardArea_.empty()) return;
  // The prize cell at the grid's own scale, so its last row and column can be reached.
  const float fx = (n.x - rewardOffset.x) * static_cast<float>(scratchWidth) / static_cast<float>(brushWidth);
  const float fy = (n.y - rewardOffset.y) * static_cast<float>(scratchHeight) / static_cast<float>(brushHeight);
  // Tested before the cast, which truncates towards zero and would put -0.5 into cell 0.
  if (fx < 0 || fy < 0) return;
  const auto x = static_cast<std::int32_t>(fx), y = static_cast<std::int32_t>(fy);
  if (x >= revealRewardWidth || y >= revealRewardHeight) return;
  auto cell = revealRewardArea_.begin() + (y * revealRewardWidth + x);
  // A cell already marked sends no report, so holding the pointer still does not repeat the
  // callback.
  if (*cell) return;
  *cell = true;
  ++revealRewardCount;
  if (OnRewardRevealPercentage) {
    OnRewardRevealPercentage(static_cast<float>(revealRewardCount) * 100.0f / static_cast<float>(revealRewardArea_.size()));
  }
}

void ScratchCardEffect::ScratchAt(engine::Vec2 n) {
  if (!setUp_ || !image_) return;
  engine::Ref<ScratchCardEffect> self = this;
  MarkCoverage(n);
  if (!self) return;  // a report may close the screen
  // Centres the brush on the point: at 0.5 of 160 texels it covers columns 72 to 87. Near an edge
  // this can be negative, and the loops skip what falls outside.
  const std::int32_t left = Nearest(n.x * static_cast<float>(scratchWidth) - static_cast<float>(brushWidth) / 2);
  const std::int32_t bottom = Nearest(n.y * static_cast<float>(scratchHeight) - static_cast<float>(brushHeight) / 2);
  for (std::int32_t by = 0; by < brushHeight; ++by) {
    const std::int32_t ty = bottom + by;
    if (ty < 0 || ty >= scratchHeight) continue;
    for (std::int32_t bx = 0; bx < brushWidth; ++bx) {
      const std::int32_t tx = left + bx;
      if (tx < 0 || tx >= scratchWidth) continue;
      // Pixel rows are stored from the top while ty counts from the bottom, hence the flip.
      std::uint32_t& texel = image_->pixels[static_cast<std::size_t>((scratchHeight - 1 - ty) * scratchWidth + tx)];
      const std::uint32_t alpha = texel >> 24;
      const std::uint32_t kept = 255u - brushAlpha_[static_cast<std::size_t>(by * brushWidth + bx)];
      // Takes the lower of the two alphas instead of subtracting, so passing again does not wear
      // the soft rim further: a brush value of 102 leaves 153 however often it is applied.
      if (kept < alpha) texel = (texel & 0x00FFFFFFu) | (kept << 24);
    }
  }
}

// Outside the texture the answer is 0, the same as for a texel fully scratched away.
std::uint8_t ScratchCardEffect::AlphaAt(std::int32_t x, std::int32_t y) const {
  if (!image_ || x < 0 || y < 0 || x >= scratchWidth || y >= scratchHeight) return 0;
  return static_cast<std::uint8_t>(image_->pixels[static_cast<std::size_t>((scratchHeight - 1 - y) * scratchWidth + x)] >> 24);
}

}  // namespace quorrel
