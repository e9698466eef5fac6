#pragma once
// The scratch card's covering layer: a texture a third of the mask's size, opaque at first, whose
// texels lose alpha under a round brush wherever the held pointer passes. Progress is measured on
// two coverage grids of brush-sized cells: the whole card, and the prize area (1.2 times the
// prize's size), each cell counted once, reported as a percentage.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class RawImage;
}  // namespace engine

namespace quorrel {

class ScratchCardEffect : public engine::Cloneable<ScratchCardEffect> {
 public:
  static constexpr std::int32_t kBrushTexels = 16;  // across; the brush is round with a soft rim

  std::function<void(float percent)> OnMainCardRevealPercentage;
  std::function<void(float percent)> OnRewardRevealPercentage;

  // Where the prize lies; progress on the prize is measured from then on.
  void SetRewardTransform(engine::GameObject& reward);
  // Scratches at a point given in the mask's normalised rectangle (0..1 from the lower left).
  void ScratchAt(engine::Vec2 normalised);
  // The screen point in the mask's normalised rectangle, or none when outside it.
  std::optional<engine::Vec2> Normalised(engine::Vec2 screen) const;

  std::int32_t scratchWidth = 0, scratchHeight = 0, brushWidth = 0, brushHeight = 0;
  std::int32_t revealMainWidth = 0, revealMainHeight = 0, revealCount = 0;
  std::int32_t revealRewardWidth = 0, revealRewardHeight = 0, revealRewardCount = 0;
  engine::Vec2 rewardOffset{};
  // A texel's alpha (0..255), x from the left, y from the bottom.
  std::uint8_t AlphaAt(std::int32_t x, std::int32_t y) const;

  ScratchCardEffect() = default;
  ScratchCardEffect(const ScratchCardEffect& other) : Cloneable(other) {}

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetUp();
  void MarkCoverage(engine::Vec2 normalised);

  engine::RawImage* image_ = nullptr;
  bool setUp_ = false;
  std::vector<std::uint8_t> brushAlpha_;
  std::vector<bool> revealMainArea_, revealRewardArea_;
  engine::Ref<engine::GameObject> pendingReward_;
};

}  // namespace quorrel
