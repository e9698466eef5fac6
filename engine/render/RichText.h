#pragma once
// Splits a label's text into runs of one colour and weight. With rich text on, the tags
// <color=#RRGGBB>, <color=#RRGGBBAA>, </color>, <b> and </b> change the style (colours nest);
// <size=N> and </size> are taken out of the text, the size left as the label's own; anything else,
// including a malformed or unmatched tag, is shown as it stands.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  Color color;
  bool bold = false;
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold, bool richText);

// True when the text carries a colour tag that rich text would honour.
bool HasColourTag(std::string_view text);

}  // namespace engine
