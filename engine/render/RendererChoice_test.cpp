/*
 * Checks driver strings and setting names against the answers expected of the two functions.
 */
#include "engine/render/RendererChoice.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RendererChoiceTest, SoftwareRasterisersAreToldFromDevices) {
  // Mixed-case rows need the lowering. One real card's string mentions LLVM, so a search for plain
  // "llvm" instead of "llvmpipe" would wrongly fail that row.
  const struct {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"SwiftShader Device (Subzero)", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

TEST(RendererChoiceTest, KindsByName) {
  EXPECT_EQ(ParseRendererKind("auto").value(), RendererKind::Automatic);
  EXPECT_EQ(ParseRendererKind("hardware").value(), RendererKind::Hardware);
  EXPECT_EQ(ParseRendererKind("software").value(), RendererKind::Software);
  // Names match exactly, case included; a failed Result converts to false.
  EXPECT_FALSE(ParseRendererKind("Software"));
  EXPECT_FALSE(ParseRendererKind(""));
}

}  // namespace
}  // namespace engine
