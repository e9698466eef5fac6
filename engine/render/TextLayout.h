#pragma once
// Breaks styled runs into lines: at every newline, and between words when a line would grow wider
// than the wrap width (0: no wrapping). A word wider than the whole width keeps a line of its own.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RichText.h"

namespace engine {

struct PlacedRun {
  std::size_t run = 0;  // index into the runs laid out
  std::string text;
  int x = 0;
  int width = 0;
};

struct TextLine {
  std::vector<PlacedRun> pieces;
  int width = 0;
};

// Width in pixels of a text in a run's weight.
using MeasureText = std::function<int(std::string_view text, bool bold)>;

std::vector<TextLine> LayoutLines(const std::vector<TextRun>& runs, const MeasureText& measure, int wrapWidth);

}  // namespace engine
