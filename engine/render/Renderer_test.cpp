/*
 * Draws small scenes through the fixture and reads pixels back to check layout, clipping, fading,
 * text and the two picture paths. Tests place objects in world coordinates, call Render, then
 * probe single pixels with At or measure a lit area with a Box. Probes sit a little inside or just
 * beyond an expected edge, so moving an object means working out its probes again. World y goes
 * up, while code that reads a surface directly counts rows down. Tests that loop over cases clear
 * the scene first, so that nothing drawn for one case is seen by the next.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "engine/render/RenderTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {

// Bounds of the pixels brighter than the background inside a region, or an empty box.
struct Box {
  // The start values are inverted so that the first pixel found replaces each of them through min
  // and max. An untouched right of -1 marks an empty box, as real columns start at 0. Bounds are
  // inclusive.
  int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
  bool Empty() const { return right < 0; }
  int CentreX() const { return (left + right) / 2; }
  int CentreY() const { return (bottom + top) / 2; }
};

class RendererTest : public RenderTest {
 protected:
  // Scans the half-open region x0 to x1, y0 to y1. A pixel counts from a channel sum of 200 out of
  // 765, so pure red (255) is lit while the faint rims of smoothed glyphs are not.
  Box LitPixels(int x0, int y0, int x1, int y1) const {
    Box box;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const SDL_Color c = At(x, y);
        if (c.r + c.g + c.b < 200) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
    }
    return box;
  }
};

TEST_F(RendererTest, PanelsPicturesAndTextsLandWhereTheLayoutPutsThem) {
  WritePicture("Pictures/Blue", kBlue);
  auto& panel = Place("Panel", 20, 20, 80, 40);
  panel.AddComponent<Image>().color = {1, 0, 0, 1};
  // A child's position is relative to its parent: (20 + 40, 20 + 10) gives (60, 30), and the 60 x
  // 60 size ends it at (120, 90), beyond the panel. A parent without a mask does not clip it.
  Place("Picture", 40, 10, 60, 60, &panel).AddComponent<Image>().sprite = "Pictures/Blue";  // at (60, 30)
  auto& title = Place("Title", 20, 150, 280, 60).AddComponent<Text>();
  title.text = "Quorrel \u2660\u2665";
  title.fontSize = 28;
  Render();

  EXPECT_EQ(At(30, 30), kRed);
  // The panel covers x from 20 up to but not including 100, and y from 20 up to but not including
  // 60, so 99 is its last column and 59 its last row.
  EXPECT_EQ(At(99, 21), kRed);
  EXPECT_EQ(At(25, 59), kRed);
  EXPECT_EQ(At(100, 21), kBlack) << "the panel ends at its size";
  EXPECT_EQ(At(25, 60), kBlack);
  EXPECT_EQ(At(19, 30), kBlack);
  EXPECT_EQ(At(61, 31), kBlue);
  EXPECT_EQ(At(118, 88), kBlue) << "the picture is stretched over its rectangle";
  EXPECT_EQ(At(121, 91), kBlack);

  // Starting at y = 100 leaves out the panel and the picture, whose top is at 90, so that the box
  // measures the label alone.
  const Box text = LitPixels(0, 100, kWidth, kHeight);
  ASSERT_FALSE(text.Empty()) << "the label was not drawn";
  EXPECT_GE(text.left, 20);
  EXPECT_LE(text.right, 300);
  EXPECT_GE(text.bottom, 150);
  EXPECT_LE(text.top, 210);
  EXPECT_NEAR(text.CentreX(), 160, 6);
  EXPECT_NEAR(text.CentreY(), 180, 6);
  EXPECT_GT(text.right - text.left, 120) << "the suit glyphs and the word are all there";
}

TEST_F(RendererTest, RadialFillSweepsClockwiseFromTheTop) {
  // Each flag says whether that quarter of the ring is filled. The sweep adds them in the order
  // the flags are listed: 0.75 covers 270 degrees and leaves just the top left empty.
  struct Case {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  for (const Case& c : {Case{0.25f, true, false, false, false}, Case{0.5f, true, true, false, false},
                        Case{0.75f, true, true, true, false}, Case{1.0f, true, true, true, true},
                        Case{0.0f, false, false, false, false}}) {
    SCOPED_TRACE(c.amount);
    world.ClearScene();
    auto& ring = Panel("Ring", 110, 70, 100, 100, {0, 1, 0, 1});  // centre (160, 120)
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillAmount = c.amount;
    Render();
    // Probes 30 units diagonally from the centre lie in the middle of their quarter, 45 degrees
    // from the fill edges these amounts produce.
    const auto filled = [&](int x, int y) { return At(x, y) == kGreen; };
    EXPECT_EQ(filled(190, 150), c.topRight);
    EXPECT_EQ(filled(190, 90), c.bottomRight);
    EXPECT_EQ(filled(130, 90), c.bottomLeft);
    EXPECT_EQ(filled(130, 150), c.topLeft);
    // Near the top edge, either side of where the sweep starts.
    EXPECT_EQ(filled(165, 165), c.topRight);
    // At (-5, +45) from the centre this point is about 354 degrees into the sweep, so it fills
    // last. Its mirror image at (165, 165) is about 6 degrees in and fills first; a sweep running
    // the other way would swap the two.
    EXPECT_EQ(filled(155, 165), c.topLeft);
  }
}

TEST_F(RendererTest, LaterSiblingsCoverEarlierOnesAndInactiveObjectsAreSkipped) {
  Panel("Below", 20, 20, 100, 100, {1, 0, 0, 1});
  Panel("Above", 70, 20, 100, 100, {0, 0, 1, 1});
  // Hidden and Disabled are the last siblings and span 20 to 220 both ways, so either one, if
  // drawn, would turn the three probes green. One is switched off through its object, the other
  // through its component.
  auto& hidden = Panel("Hidden", 20, 20, 200, 200, {0, 1, 0, 1});
  hidden.gameObject().SetActive(false);
  auto& disabled = Panel("Disabled", 20, 20, 200, 200, {0, 1, 0, 1});
  disabled.SetEnabled(false);
  Render();
  EXPECT_EQ(At(40, 50), kRed);
  // x = 100 lies in the overlap from 70 to 120, where the later sibling wins.
  EXPECT_EQ(At(100, 50), kBlue);
  EXPECT_EQ(At(200, 150), kBlack);
}

TEST_F(RendererTest, GroupAlphaFadesTheWholeSubtree) {
  auto& group = Place("Group", 0, 0, kWidth, kHeight);
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& inner = Place("Inner", 0, 0, kWidth, kHeight, &group);
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  Panel("Half", 20, 20, 50, 50, {1, 1, 1, 1}, &group);
  Panel("Quarter", 100, 20, 50, 50, {1, 1, 1, 1}, &inner);
  Panel("FadedItself", 180, 20, 50, 50, {1, 1, 1, 0.5f}, &group);
  Render();
  // Opacities multiply down the tree over black: 0.5 * 255 is about 128. Two nested groups give
  // 0.5 * 0.5 * 255, about 64, and so does one group over a colour whose own alpha is 0.5.
  EXPECT_NEAR(At(40, 40).r, 128, 2);
  EXPECT_NEAR(At(120, 40).r, 64, 2);
  EXPECT_NEAR(At(200, 40).r, 64, 2);
}

TEST_F(RendererTest, AHeldButtonDrawsItsSubtreeDarkerUntilReleasedAndOneOutOfReachIsDim) {
  auto& button = Panel("Button", 20, 20, 100, 60, {1, 1, 1, 1});
  button.gameObject().AddComponent<Button>();
  // Relative to the button, the label covers (30, 30) to (70, 70). The press at (25, 25) therefore
  // lands on the button itself, and (100, 70) shows the button's own colour.
  Panel("Label", 10, 10, 40, 40, {0, 0, 1, 1}, &button.gameObject());
  auto& inert = Panel("Inert", 200, 20, 60, 60, {1, 1, 1, 1});
  inert.gameObject().AddComponent<Button>().interactable = false;

  Render();
  // Kept as the reference for the next check, which asks for exactly the same colour while the
  // control is pressed.
  const SDL_Color dim = At(230, 50);
  EXPECT_LT(dim.r, 180) << "a control that takes no taps does not look like one that does: " << dim;
  EXPECT_GT(dim.r, 60) << "dim, not gone: " << dim;
  harness.Press({205, 25});
  Render();
  EXPECT_EQ(At(230, 50), dim) << "a control that takes no taps shows no press";
  harness.Release({205, 25});

  harness.Press({25, 25});
  Render();
  const SDL_Color held = At(100, 70), label = At(40, 40);
  EXPECT_LT(held.r, 200) << held;
  EXPECT_GT(held.r, 120) << "darker, not blacked out: " << held;
  EXPECT_LT(label.b, 200) << "the button's children darken with it: " << label;

  harness.Release({25, 25});
  Render();
  EXPECT_EQ(At(100, 70), (SDL_Color{255, 255, 255, 255})) << "released: idle again";

  harness.Press({25, 25});
  harness.Step();
  // Hiding comes between press and release, and the release lands far from the button. The held
  // state has to be gone without the button being let go, or it would come back dark.
  button.gameObject().SetActive(false);  // hidden while held: it never sees the release
  harness.Release({500, 500});
  harness.Step();
  button.gameObject().SetActive(true);
  Render();
  EXPECT_EQ(At(100, 70), (SDL_Color{255, 255, 255, 255})) << "shown again idle";
}

TEST_F(RendererTest, RectMaskClipsChildrenToItsRectangleAndNests) {
  auto& outer = Place("Outer", 50, 50, 100, 100);
  outer.AddComponent<RectMask>();
  // Covers x 0 to 300 and y 60 to 80 in the world, so it sticks out on both sides of the outer
  // mask, which spans 50 to 150.
  Panel("Wide", -50, 10, 300, 20, {1, 0, 0, 1}, &outer);
  auto& inner = Place("Inner", 60, 40, 100, 40, &outer);  // (110, 90) to (210, 130): beyond the outer mask
  inner.AddComponent<RectMask>();
  // Covers x 120 to 140 and y -10 to 290. The inner mask cuts it to y 90 to 130, hence blue at 120
  // and black at 85 and 135.
  Panel("Tall", 10, -100, 20, 300, {0, 0, 1, 1}, &inner);
  // Covers x 130 to 330 at y 95 to 105. The inner mask alone would let it run to 210; the
  // intersection with the outer one stops it at 150. The probe at x = 145 is past Tall's right
  // edge, so it sees this panel.
  Panel("Across", 20, 5, 200, 10, {0, 0, 1, 1}, &inner);
  Panel("After", 0, 0, 20, 20, {0, 1, 0, 1});  // drawn after the masks: not clipped
  Render();
  EXPECT_EQ(At(60, 70), kRed);
  EXPECT_EQ(At(149, 70), kRed);
  EXPECT_EQ(At(40, 70), kBlack);
  EXPECT_EQ(At(160, 70), kBlack);
  EXPECT_EQ(At(125, 120), kBlue);
  EXPECT_EQ(At(125, 85), kBlack) << "below the inner mask";
  EXPECT_EQ(At(125, 135), kBlack) << "above the inner mask";
  EXPECT_EQ(At(145, 100), kBlue);
  EXPECT_EQ(At(155, 100), kBlack) << "inside the inner mask but beyond the outer one";
  EXPECT_EQ(At(10, 10), kGreen);
}

TEST_F(RendererTest, RotatedAndScaledRectanglesTurnAboutTheirPivot) {
  auto& bar = Place("Bar", 160, 120, 100, 20);
  // With a centred pivot the position (160, 120) is the middle of the bar. Turned by 90 degrees,
  // the 100 x 20 bar covers x 150 to 170 and y 70 to 170, so the probes 40 units above and below
  // hit it and those 40 units to the sides miss.
  bar.Rect().pivot = {0.5f, 0.5f};
  bar.Rect().localRotation = 90;
  bar.AddComponent<Image>().color = {1, 0, 0, 1};
  auto& card = Place("Card", 40, 40, 20, 20);
  // Doubling the width of 20 makes the card span x 40 to 80. The probe at 75 would be black
  // without the scale, and the one at 85 would be blue if it grew too far.
  card.Rect().localScale = {2, 1, 1};  // grows to the right from its bottom-left pivot
  card.AddComponent<Image>().color = {0, 0, 1, 1};
  Render();
  EXPECT_EQ(At(160, 160), kRed);
  EXPECT_EQ(At(160, 80), kRed);
  EXPECT_EQ(At(200, 120), kBlack);
  EXPECT_EQ(At(120, 120), kBlack);
  EXPECT_EQ(At(75, 50), kBlue);
  EXPECT_EQ(At(85, 50), kBlack);
}

TEST_F(RendererTest, PreserveAspectFitsThePictureInsideItsRectangle) {
  WritePicture("Pictures/Wide", kBlue, 40, 20);
  auto& image = Panel("Picture", 100, 20, 100, 200, {1, 1, 1, 1});
  image.sprite = "Pictures/Wide";
  // The 40 x 20 picture may grow by 100 / 40 = 2.5 in width and 200 / 20 = 10 in height; the
  // smaller factor applies. The result covers y 95 to 145, so 140 is inside while 90 and 150 are
  // in the empty bands.
  image.preserveAspect = true;  // 100 x 50, centred at y = 120
  Render();
  EXPECT_EQ(At(150, 120), kBlue);
  EXPECT_EQ(At(150, 140), kBlue);
  EXPECT_EQ(At(150, 150), kBlack);
  EXPECT_EQ(At(150, 90), kBlack);
}

TEST_F(RendererTest, TextsAlignWithinTheirRectangle) {
  struct Case {
    TextAlignment alignment;
    int x, y;  // expected centre of the glyphs, roughly
  };
  // The rectangle spans (10, 10) to (310, 230).
  for (const Case& c : {Case{TextAlignment::TopLeft, 20, 215}, Case{TextAlignment::Center, 160, 120},
                        Case{TextAlignment::BottomRight, 300, 25}, Case{TextAlignment::Left, 20, 120}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    world.ClearScene();
    auto& label = Place("Label", 10, 10, 300, 220).AddComponent<Text>();
    label.text = "MM";
    label.fontSize = 24;
    label.alignment = c.alignment;
    Render();
    const Box box = LitPixels(0, 0, kWidth, kHeight);
    ASSERT_FALSE(box.Empty());
    // The margin of 18 allows for differing glyph sizes, yet is far smaller than the 140 units
    // between the left and centre positions, so a wrong alignment still fails.
    EXPECT_NEAR(box.CentreX(), c.x, 18);
    EXPECT_NEAR(box.CentreY(), c.y, 18);
  }
}

TEST_F(RendererTest, LongTextsWrapWithinTheirWidth) {
  auto& label = Place("Label", 110, 20, 100, 200).AddComponent<Text>();
  label.text = "one two three four five six";
  label.fontSize = 20;
  Render();
  const Box box = LitPixels(0, 0, kWidth, kHeight);
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.left, 110);
  EXPECT_LE(box.right, 210);
  // At font size 20 a single line cannot reach a height of 60, so passing this proves that the
  // text was broken up and not just cut at its width.
  EXPECT_GT(box.top - box.bottom, 60) << "several lines";
}

TEST_F(RendererTest, RichTextColoursRunsOnlyWhenEnabled) {
  auto& rich = Place("Rich", 10, 130, 300, 80).AddComponent<Text>();
  // The second colour carries an alpha pair after its six digits, so both forms of the tag are
  // covered, one of them nested in a bold run.
  rich.text = "<color=#FF0000>MMMM</color><b><color=#0000FFFF>MMMM</color></b>";
  rich.fontSize = 40;
  rich.richText = true;
  auto& literal = Place("Literal", 10, 10, 300, 80).AddComponent<Text>();
  literal.text = "<color=#FF0000>MM</color>";
  literal.fontSize = 20;
  literal.color = {0, 1, 0, 1};
  Render();
  // Fills in left and right alone. That is enough for Empty and for comparing columns, but bottom,
  // top and CentreY mean nothing on these boxes.
  const auto boxWhere = [&](int y0, int y1, auto predicate) {
    Box box;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!predicate(At(x, y))) continue;
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
      }
    }
    return box;
  };
  // The predicates accept nearly pure colours, so blended glyph edges belong to no run and cannot
  // blur the border between red and blue.
  const auto red = [](SDL_Color c) { return c.r > 200 && c.g < 40 && c.b < 40; };
  const auto blue = [](SDL_Color c) { return c.b > 200 && c.r < 40 && c.g < 40; };
  const auto green = [](SDL_Color c) { return c.g > 200 && c.r < 40 && c.b < 40; };
  const Box redRun = boxWhere(130, 210, red), blueRun = boxWhere(130, 210, blue);
  ASSERT_FALSE(redRun.Empty());
  ASSERT_FALSE(blueRun.Empty());
  EXPECT_LT(redRun.right, blueRun.left) << "the runs follow each other in their own colours";
  // Looks at the lower label, whose rectangle ends at y = 90. Red there would mean its tag had
  // been obeyed with richText left off.
  EXPECT_TRUE(boxWhere(0, 100, red).Empty()) << "tags shown as they stand, in the label's colour";
  EXPECT_FALSE(boxWhere(0, 100, green).Empty());
}

TEST_F(RendererTest, MissingAndBrokenPicturesAreReportedOnceAndDrawNothing) {
  const auto broken = assetDir / "Pictures/Broken.png";
  std::filesystem::create_directories(broken.parent_path());
  { std::ofstream(broken) << "not a picture"; }
  // The common parent gives each report a path of two names, such as Panel/Missing, which the
  // search below expects.
  auto& panel = Place("Panel", 0, 0, kWidth, kHeight);
  Panel("Missing", 20, 20, 50, 50, {1, 1, 1, 1}, &panel).sprite = "Cards/NoSuchCard";
  Panel("Broken", 100, 20, 50, 50, {1, 1, 1, 1}, &panel).sprite = "Pictures/Broken";
  Panel("Escaping", 180, 20, 50, 50, {1, 1, 1, 1}, &panel).sprite = "../outside";
  Render();
  // The second frame meets the same pictures again; a report made per frame would raise the counts
  // below to 2.
  Render();
  const auto& lines = harness.device().GetLog().Lines();
  for (const std::string path : {"Cards/NoSuchCard\" of Panel/Missing", "Pictures/Broken\" of Panel/Broken",
                                 "../outside\" of Panel/Escaping"}) {
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(path) != std::string::npos; }), 1)
        << path;
  }
  EXPECT_EQ(At(40, 40), kBlack);
  EXPECT_EQ(At(120, 40), kBlack);
  EXPECT_EQ(At(200, 40), kBlack);
}

TEST_F(RendererTest, PreparedDrawingsLandWhereTheRendererDrewThemAndLookTheSame) {
  // Quadrants in four colours show where each part of the picture lands.
  {
    const auto file = assetDir / "Pictures/Quadrants.png";
    std::filesystem::create_directories(file.parent_path());
    SurfaceHandle surface(SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888));
    // In surface rows, which go down: red top left, green top right, blue bottom left, white
    // bottom right. A mirrored, flipped or turned result therefore differs from the right one.
    const SDL_Rect quadrants[4] = {{0, 0, 20, 20}, {20, 0, 20, 20}, {0, 20, 20, 20}, {20, 20, 20, 20}};
    const Uint32 colours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i) SDL_FillRect(surface.get(), &quadrants[i], colours[i]);
    ASSERT_EQ(IMG_SavePNG(surface.get(), file.c_str()), 0) << IMG_GetError();
  }
  Panel("Felt", 0, 0, kWidth, kHeight, {0.1f, 0.4f, 0.2f, 1});
  // Centres the pivot, so x and y are the middle of the picture and rotation and mirroring leave
  // that point in place.
  const auto picture = [&](const std::string& name, float x, float y, float width, float height) -> GameObject& {
    auto& object = Place(name, x, y, width, height);
    object.Rect().pivot = {0.5f, 0.5f};
    object.AddComponent<Image>().sprite = "Pictures/Quadrants";
    return object;
  };
  // The fractional position also tests placement between whole pixels.
  picture("Turned", 100.4f, 150.7f, 100, 70).Rect().localRotation = 10;
  auto& mirrored = picture("Mirrored", 250, 170, 60, 60);
  mirrored.Rect().localRotation = -30;
  mirrored.Rect().localScale = {-1, 1, 1};
  auto& faded = picture("Faded", 70, 60, 90, 60);
  faded.GetComponent<Image>()->color = {1, 0.5f, 0.5f, 0.5f};
  auto& label = Place("Label", 160, 20, 150, 60);
  label.Rect().localRotation = 5;
  auto& text = label.AddComponent<Text>();
  text.text = "Quorrel";
  text.fontSize = 28;

  Render();  // the renderer's own drawing
  ASSERT_TRUE(frame);
  // Copied because the next Render puts its own drawing into frame, and the two are compared
  // below.
  SurfaceHandle own(SDL_DuplicateSurface(frame.get()));
  EXPECT_EQ(target->GetRenderer().Prepared().Size(), 0u);
  Render();
  // Three pictures and the label. The felt is a plain colour rectangle without pixels to prepare,
  // so it does not count.
  EXPECT_EQ(target->GetRenderer().Prepared().Size(), 4u);

  const auto pixel = [](const SDL_Surface& surface, int x, int y) {
    // Steps by pitch, since a row may be longer than its visible pixels, and takes red from bits
    // 16 to 23, green from 8 to 15 and blue from 0 to 7. The frame must have that 32-bit layout; x
    // and y are surface columns and rows.
    const Uint32 p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch)[x];
    return SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
  };
  // Away from every edge only resampling may differ.
  int inside = 0, insideDiffering = 0;
  // The margin of 2 keeps the 5 x 5 neighbourhood read below inside the surface.
  for (int y = 2; y < kHeight - 2; ++y) {
    for (int x = 2; x < kWidth - 2; ++x) {
      bool uniform = true;
      for (int v = -2; v <= 2 && uniform; ++v) {
        // A pixel whose neighbours within 2 all match it is away from edges. The && uniform
        // conditions end both loops at the first mismatch.
        for (int u = -2; u <= 2 && uniform; ++u) uniform = pixel(*own, x + u, y + v) == pixel(*own, x, y);
      }
      if (!uniform) continue;
      ++inside;
      const SDL_Color p = pixel(*own, x, y), q = pixel(*frame, x, y);
      if (std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8) ++insideDiffering;
    }
  }
  // Guards the next check: if few pixels were uniform, zero differences would prove little.
  EXPECT_GT(inside, kWidth * kHeight / 2);
  EXPECT_EQ(insideDiffering, 0);

  // Each drawing sits where it sat: the centres of their differences from the felt, in boxes around
  // each (rows down). The renderer's triangles place texels up to about a pixel off themselves.
  const auto centre = [&](const SDL_Surface& surface, const SDL_Rect& box) {
    double x = 0, y = 0, weight = 0;
    for (int row = box.y; row < box.y + box.h; ++row) {
      for (int column = box.x; column < box.x + box.w; ++column) {
        const SDL_Color c = pixel(surface, column, row);
        // Weighs each pixel by its distance from the felt, whose colour (0.1, 0.4, 0.2) is about
        // (26, 102, 51) in bytes, so the background adds almost nothing. Change the felt and these
        // numbers must follow. A box with no difference at all gives 0 / 0, and the resulting NaN
        // fails the comparison.
        const double w = std::abs(c.r - 26) + std::abs(c.g - 102) + std::abs(c.b - 51);
        x += w * column;
        y += w * row;
        weight += w;
      }
    }
    return std::pair{x / weight, y / weight};
  };
  // The boxes count rows from the top, so a world y becomes kHeight - y. Each must hold its whole
  // drawing and no part of another, or the centre would shift.
  for (const auto& [name, box] : {std::pair{"turned", SDL_Rect{30, 30, 140, 120}}, std::pair{"mirrored", SDL_Rect{200, 20, 100, 100}},
                                  std::pair{"faded", SDL_Rect{20, 145, 100, 70}}, std::pair{"label", SDL_Rect{150, 140, 170, 95}}}) {
    SCOPED_TRACE(name);
    const auto [ownX, ownY] = centre(*own, box);
    const auto [x, y] = centre(*frame, box);
    EXPECT_NEAR(x, ownX, 1.0);
    EXPECT_NEAR(y, ownY, 1.0);
  }
}

TEST_F(RendererTest, LabelPicturesAreKeptWhileDrawnAndDroppedAfterAWhileUnused) {
  auto& label = Place("Label", 10, 10, 300, 100).AddComponent<Text>();
  label.text = "Score 10";
  Render();
  TextCache& texts = target->GetRenderer().Texts();
  EXPECT_EQ(texts.Size(), 1u);
  label.color = {1, 0, 0, 0.5f};  // tinting reuses the picture
  // Runs past the limit for unused pictures while the label is still drawn, which shows that age
  // counts from the last use and not from creation.
  for (std::uint64_t i = 0; i < TextCache::kUnusedFramesKept + 5; ++i) target->Draw(world);
  EXPECT_EQ(texts.Size(), 1u);
  label.text = "Score 20";
  target->Draw(world);
  // The new text needs its own picture, while the old one has been unused for just one frame and
  // is still kept.
  EXPECT_EQ(texts.Size(), 2u);
  for (std::uint64_t i = 0; i < TextCache::kUnusedFramesKept + 1; ++i) target->Draw(world);
  EXPECT_EQ(texts.Size(), 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A picture turned by exactly a quarter keeps its pixels (SDL's triangles would fill it with one).
TEST_F(RendererTest, APictureTurnedByAQuarterKeepsItsHalves) {
  const auto file = assetDir / "Halves.png";
  SurfaceHandle halves(SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_ARGB8888));
  SDL_Rect left{0, 0, 4, 4}, right{4, 0, 4, 4};
  SDL_FillRect(halves.get(), &left, SDL_MapRGBA(halves->format, 255, 0, 0, 255));
  SDL_FillRect(halves.get(), &right, SDL_MapRGBA(halves->format, 0, 0, 255, 255));
  ASSERT_EQ(IMG_SavePNG(halves.get(), file.c_str()), 0);
  for (const float turn : {90.0f, -90.0f}) {
    SCOPED_TRACE(turn);
    world.ClearScene();
    auto& object = Place("Card", 120, 80, 80, 40);  // centre (160, 100)
    object.Rect().pivot = {0.5f, 0.5f};
    // The anchored position places the pivot, which has just moved to the middle. Setting it to
    // (160, 100) puts the unturned 80 x 40 rectangle back at (120, 80) to (200, 120).
    object.Rect().anchoredPosition = {160, 100};
    object.Rect().localRotation = turn;
    object.AddComponent<Image>().sprite = "Halves";
    Render();  // the first drawing of a picture goes through the renderer itself
    const bool redBelow = turn > 0;  // turned anticlockwise, the left half ends at the bottom
    // After a quarter turn the card covers x 140 to 180 and y 60 to 140, so these points lie 20
    // units below and above its centre, each in the middle of one half.
    const SDL_Color low = At(160, 80), high = At(160, 120);
    // For -90 degrees the halves swap: blue is low and red is high, so both conditions must be
    // false.
    EXPECT_EQ(low.r > 200, redBelow) << low;
    EXPECT_EQ(high.b > 200, redBelow) << high;
  }
}

}  // namespace
}  // namespace engine
