/*
 * Cuts the runs into words, blanks and newlines, then feeds them one by one to a builder that
 * collects the current line. The builder keeps the text of the latest run open and closes it into
 * a placed piece when the run changes or the line ends. Before adding a word it is asked how wide
 * the line would become, and that answer decides whether a new line starts first.
 */
#include "engine/render/TextLayout.h"

namespace engine {

namespace {

// A word or a stretch of blanks from one run; lines break only before a word that follows blanks.
struct Chunk {
  std::size_t run;
  // Points into the run's own string, so the runs must outlive the chunks and stay unchanged. It
  // is empty for a newline.
  std::string_view text;
  bool blank;
  bool newline;
};

std::vector<Chunk> SplitChunks(const std::vector<TextRun>& runs) {
  std::vector<Chunk> chunks;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string_view text = runs[r].text;
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\n') {
        chunks.push_back({r, {}, false, true});
        ++i;
        continue;
      }
      // Only the space counts as blank, so a tab belongs to a word: "ab  cd" gives "ab", two
      // spaces and "cd".
      const bool blank = text[i] == ' ';
      std::size_t end = i;
      while (end < text.size() && text[end] != '\n' && (text[end] == ' ') == blank) ++end;
      chunks.push_back({r, text.substr(i, end - i), blank, false});
      i = end;
    }
  }
  return chunks;
}

class LineBuilder {
 public:
  LineBuilder(const std::vector<TextRun>& runs, const MeasureText& measure) : runs_(runs), measure_(measure) {}

  // Width the current line would have with this chunk added to it.
  int WidthWith(const Chunk& chunk) const {
    const bool sameRun = pendingRun_ == chunk.run;
    // Text of one run is measured in one go with what is already open, because kerning can make a
    // whole differ from the sum of its parts.
    std::string text = sameRun ? pending_ : std::string();
    text.append(chunk.text);
    return closedWidth_ + (sameRun ? 0 : MeasurePending()) + measure_(text, runs_[chunk.run].bold);
  }
  bool Empty() const { return closedWidth_ == 0 && pending_.empty(); }
  void Add(const Chunk& chunk) {
    if (pendingRun_ != chunk.run) ClosePiece();
    pendingRun_ = chunk.run;
    pending_.append(chunk.text);
  }
  void NewLine(std::vector<TextLine>& lines) {
    ClosePiece();
    // Blanks at the end of a wrapped line take no room.
    while (!line_.pieces.empty()) {
      PlacedRun& last = line_.pieces.back();
      const auto end = last.text.find_last_not_of(' ');
      if (end == std::string::npos) {
        // This piece was all blanks, so the one before it may now end in blanks as well and is
        // looked at next.
        line_.pieces.pop_back();
        continue;
      }
      if (end + 1 < last.text.size()) {
        last.text.resize(end + 1);
        last.width = measure_(last.text, runs_[last.run].bold);
      }
      break;
    }
    line_.width = line_.pieces.empty() ? 0 : line_.pieces.back().x + line_.pieces.back().width;
    lines.push_back(std::move(line_));
    line_ = {};
    closedWidth_ = 0;
  }

 private:
  int MeasurePending() const { return pending_.empty() ? 0 : measure_(pending_, runs_[pendingRun_].bold); }
  void ClosePiece() {
    if (pending_.empty()) return;
    const int width = MeasurePending();
    // Its x is the width of the pieces closed before it, so closedWidth_ may grow only afterwards.
    line_.pieces.push_back({pendingRun_, std::move(pending_), closedWidth_, width});
    closedWidth_ += width;
    pending_.clear();
  }

  const std::vector<TextRun>& runs_;
  const MeasureText& measure_;
  TextLine line_;
  int closedWidth_ = 0;
  std::size_t pendingRun_ = 0;
  std::string pending_;
};

}  // namespace

std::vector<TextLine> LayoutLines(const std::vector<TextRun>& runs, const MeasureText& measure, int wrapWidth) {
  std::vector<TextLine> lines;
  LineBuilder line(runs, measure);
  bool afterBlank = false;
  for (const Chunk& chunk : SplitChunks(runs)) {
    if (chunk.newline) {
      line.NewLine(lines);
      afterBlank = false;
      continue;
    }
    // Without a blank before it, a chunk carries on a word whose style changes midway and must not
    // be parted from it. At ten pixels a character and a limit of 75, "one two" takes 70 and fits;
    // adding " three" would make 130, so "three" goes to a new line.
    if (!chunk.blank && afterBlank && wrapWidth > 0 && !line.Empty() && line.WidthWith(chunk) > wrapWidth) {
      line.NewLine(lines);
    }
    line.Add(chunk);
    afterBlank = chunk.blank;
  }
  // The last line is added even when empty: no runs give one empty line, and "a\n" gives two
  // lines.
  line.NewLine(lines);
  return lines;
}

}  // namespace engine
