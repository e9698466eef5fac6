/*
 * Checks the cache through its public calls, with each EndFrame standing for a drawn frame. The
 * tests cover when a drawing gets prepared and reused, when an unused one goes, and how the memory
 * budget decides between drawings. Size, BytesUsed and whether Get returns a blit are the main
 * evidence, so the exact number of EndFrame calls between requests matters throughout.
 */
#include "engine/render/PreparedPictures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

std::shared_ptr<SDL_Surface> Picture(int width, int height) {
  std::shared_ptr<SDL_Surface> picture(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888),
                                       SdlDeleter{});
  SDL_FillRect(picture.get(), nullptr, 0xFFFFFFFFu);
  return picture;
}

// A 100 x 140 quad turned about its top-left corner, clockwise because y points down. The default
// origin has fractions, so the phase part of the key is not zero.
ScreenQuad Turned(float degrees, Vec2 origin = {40.3f, 20.6f}) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {origin, Vec2{std::cos(r), std::sin(r)} * 100, Vec2{-std::sin(r), std::cos(r)} * 140};
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

TEST(PreparedPicturesTest, ADrawingIsPreparedWhenAskedForInTwoFramesRunning) {
  PreparedPictures prepared;
  const auto card = Picture(50, 70);
  EXPECT_FALSE(prepared.Get(card, Turned(8), kWhite)) << "the first time it is drawn as before";
  prepared.EndFrame();
  const auto blit = prepared.Get(card, Turned(8), kWhite);
  ASSERT_TRUE(blit);
  EXPECT_EQ(prepared.Size(), 1u);
  const SDL_Rect bounds = QuadBounds(Turned(8));
  // The placement is kept to a fraction of a pixel, which may move the bounds' edges by one.
  EXPECT_NEAR(blit->place.x, bounds.x, 1);
  EXPECT_NEAR(blit->place.y, bounds.y, 1);
  EXPECT_NEAR(blit->place.w, bounds.w, 1);
  EXPECT_NEAR(blit->place.h, bounds.h, 1);

  // Both origins round to phases 1 and 2: 40.3 and 240.3 end in one quarter, 20.6 and 120.6 in
  // two. The keys are therefore equal and only the whole pixels differ.
  const auto moved = prepared.Get(card, Turned(8, {240.3f, 120.6f}), kWhite);
  ASSERT_TRUE(moved) << "moving by whole pixels reuses the drawing";
  EXPECT_EQ(moved->pixels, blit->pixels);
  EXPECT_EQ(moved->place.x, blit->place.x + 200);
  EXPECT_EQ(moved->place.y, blit->place.y + 100);

  // A card turning a little more every frame is never prepared; nor is a fading one.
  for (int frame = 1; frame <= 10; ++frame) {
    prepared.EndFrame();
    // The angle runs from 9 to 18 degrees and the alpha below from 235 down to 55, so each request
    // has a new key and just leaves an unprepared entry behind.
    EXPECT_FALSE(prepared.Get(card, Turned(8.0f + static_cast<float>(frame)), kWhite));
    EXPECT_FALSE(prepared.Get(card, Turned(8), {255, 255, 255, static_cast<Uint8>(255 - frame * 20)}));
  }
  EXPECT_EQ(prepared.Size(), 1u);
}

TEST(PreparedPicturesTest, DrawingsUnusedForAWhileAreDropped) {
  PreparedPictures prepared;
  const auto card = Picture(50, 70);
  // The first pass records both angles and the second prepares them.
  for (int frame = 0; frame < 2; ++frame, prepared.EndFrame()) {
    prepared.Get(card, Turned(4), kWhite);
    prepared.Get(card, Turned(-4), kWhite);
  }
  ASSERT_EQ(prepared.Size(), 2u);
  const std::size_t both = prepared.BytesUsed();
  // The drawing at -4 degrees was last used in the frame before this loop. It reaches age 600 at
  // the last but one EndFrame and is still kept; the final one makes it 601 and drops it.
  for (std::uint64_t frame = 0; frame < PreparedPictures::kUnusedFramesKept; ++frame, prepared.EndFrame()) {
    EXPECT_EQ(prepared.Size(), 2u);
    EXPECT_TRUE(prepared.Get(card, Turned(4), kWhite));
  }
  EXPECT_EQ(prepared.Size(), 1u);
  EXPECT_LT(prepared.BytesUsed(), both);
  for (std::uint64_t frame = 0; frame < PreparedPictures::kUnusedFramesKept; ++frame) prepared.EndFrame();
  EXPECT_EQ(prepared.Size(), 0u);
  EXPECT_EQ(prepared.BytesUsed(), 0u);
}

TEST(PreparedPicturesTest, MemoryStaysWithinTheBudgetAndIdleDrawingsMakeRoom) {
  PreparedPictures prepared;
  const auto picture = Picture(8, 8);
  // Upright drawings a little under a quarter of the budget each: four fit, a fifth does not.
  const float side = std::floor(std::sqrt(static_cast<float>(PreparedPictures::kMemoryBudget) / 16.0f)) - 8;
  // The side comes to 1440, so the widest bounds take 1440 x 1440 x 4 = 8294400 bytes, just under
  // the 8388608 allowed for one drawing. Taking i off the width gives each its own key.
  const auto big = [side](int i) { return ScreenQuad{{0, 0}, {side - static_cast<float>(i), 0}, {0, side}}; };
  for (int i = 0; i < 5; ++i) prepared.Get(picture, big(i), kWhite);
  prepared.EndFrame();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(prepared.Get(picture, big(i), kWhite));
  // The other four were used in this same frame, so MakeRoom finds nothing idle.
  EXPECT_FALSE(prepared.Get(picture, big(4), kWhite)) << "left to the renderer while all are in use";
  EXPECT_EQ(prepared.Size(), 4u);
  EXPECT_LE(prepared.BytesUsed(), PreparedPictures::kMemoryBudget);

  prepared.EndFrame();
  // Drawings 0 and 3 are left idle, and dropping one of them is enough. The fifth is still
  // remembered from the last frame, so a single request prepares it.
  for (int i : {1, 2}) prepared.Get(picture, big(i), kWhite);
  EXPECT_TRUE(prepared.Get(picture, big(4), kWhite)) << "an idle drawing made room";
  EXPECT_EQ(prepared.Size(), 4u);
  EXPECT_LE(prepared.BytesUsed(), PreparedPictures::kMemoryBudget);
  prepared.EndFrame();

  // At 4320 x 1440 it needs 24883200 bytes, over the limit for one drawing however empty the cache
  // is.
  const ScreenQuad huge{{0, 0}, {side * 3, 0}, {0, side}};
  for (int frame = 0; frame < 3; ++frame, prepared.EndFrame()) EXPECT_FALSE(prepared.Get(picture, huge, kWhite));
}

}  // namespace
}  // namespace engine
