/*
 * Scans the text once from left to right, holding a stack of colours and counts of open bold and
 * size tags, and hands each stretch between tags to a builder that joins it to the last run when
 * the style is the same. A tag that is not honoured gives up only its '<' as text, and the scan
 * goes on from the character after it. The result therefore holds no empty run and no two
 * neighbours of one style.
 */
#include "engine/render/RichText.h"

#include <optional>

namespace engine {

namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// "RRGGBB" or "RRGGBBAA".
std::optional<Color> ParseHexColour(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto high = HexDigit(hex[i]);
    const auto low = HexDigit(hex[i + 1]);
    if (!high || !low) return std::nullopt;
    // Two digits give 0 to 255: "80" is 8 * 16 + 0 = 128, a channel of 128 / 255. With six digits
    // the fourth channel keeps its 1, fully opaque.
    channels[i / 2] = static_cast<float>(*high * 16 + *low) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

class RunBuilder {
 public:
  explicit RunBuilder(std::vector<TextRun>& runs) : runs_(runs) {}
  void Append(std::string_view text, Color color, bool bold) {
    if (text.empty()) return;
    if (!runs_.empty() && runs_.back().color == color && runs_.back().bold == bold) {
      runs_.back().text.append(text);
    } else {
      runs_.push_back({std::string(text), color, bold});
    }
  }

 private:
  std::vector<TextRun>& runs_;
};

constexpr std::string_view kColourOpen = "<color=#";
constexpr std::string_view kSizeOpen = "<size=";

// "<size=N>" with N a whole number above 0.
bool IsSizeTag(std::string_view tag) {
  if (!tag.starts_with(kSizeOpen)) return false;
  // The tag ends with its '>', which is cut off too: "<size=30>" has 9 characters, so 9 - 6 - 1 =
  // 2 digits remain.
  const std::string_view digits = tag.substr(kSizeOpen.size(), tag.size() - kSizeOpen.size() - 1);
  return !digits.empty() && digits.size() <= 4 && digits.find_first_not_of("0123456789") == std::string_view::npos &&
         digits.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace

bool HasColourTag(std::string_view text) { return text.find(kColourOpen) != std::string_view::npos; }

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold, bool richText) {
  std::vector<TextRun> runs;
  RunBuilder builder(runs);
  if (!richText) {
    builder.Append(text, baseColor, baseBold);
    return runs;
  }
  std::vector<Color> colours{baseColor};
  int boldDepth = 0;
  int sizeDepth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // The stack is never empty, because </color> is honoured only while more than the base colour
    // is on it.
    const Color colour = colours.back();
    const bool bold = baseBold || boldDepth > 0;
    const std::size_t tagStart = text.find('<', i);
    if (tagStart == std::string_view::npos) {
      builder.Append(text.substr(i), colour, bold);
      break;
    }
    builder.Append(text.substr(i, tagStart - i), colour, bold);
    const std::size_t tagEnd = text.find('>', tagStart);
    // Without a '>' the tag is empty and matches no branch below, so tagEnd is not used to move
    // on.
    const std::string_view tag =
        tagEnd == std::string_view::npos ? std::string_view{} : text.substr(tagStart, tagEnd - tagStart + 1);
    bool honoured = true;
    if (tag == "<b>") {
      ++boldDepth;
    } else if (tag == "</b>" && boldDepth > 0) {
      --boldDepth;
    } else if (tag == "</color>" && colours.size() > 1) {
      colours.pop_back();
    } else if (IsSizeTag(tag)) {
      ++sizeDepth;
    } else if (tag == "</size>" && sizeDepth > 0) {
      --sizeDepth;
    } else if (tag.starts_with(kColourOpen)) {
      const auto parsed = ParseHexColour(tag.substr(kColourOpen.size(), tag.size() - kColourOpen.size() - 1));
      if (parsed) colours.push_back(*parsed);
      honoured = parsed.has_value();
    } else {
      honoured = false;
    }
    if (honoured) {
      i = tagEnd + 1;
    } else {
      // In "< b <b>" the first '<' takes everything up to the '>' as its tag and fails; going on
      // one character later still finds the real <b>.
      builder.Append("<", colour, bold);
      i = tagStart + 1;
    }
  }
  return runs;
}

}  // namespace engine
