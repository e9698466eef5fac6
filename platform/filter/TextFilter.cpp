/*
 * Finds listed words in a text by reducing both to the same plain form and comparing word by word.
 * Parse folds each list line into an entry with flags for its stars; ContainsBadWord folds the
 * text, splits it at blanks and tries each word against the entries. Fold serves both sides, so
 * any change to it changes the list and the texts alike. A text is read twice, with symbols as
 * letters and then as blanks.
 */
#include "platform/filter/TextFilter.h"

#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"

namespace platform::filter {

namespace {

// Base letters of U+0100..U+017F (Latin Extended-A), in code point order. "l" folds to "i" as
// its look-alikes "1" and "|" do.
constexpr std::string_view kLatinExtendedA =
    "aaaaaa" "cccccccc" "dddd" "eeeeeeeeee" "gggggggg" "hhhh" "iiiiiiiiii" "ii" "jj" "kkk" "iiiiiiiiii"
    "nnnnnnnnn" "oooooo" "oo" "rrrrrr" "ssssssss" "tttttt" "uuuuuuuuuuuu" "ww" "yyy" "zzzzzz" "s";
// Fold indexes this by code point, so one letter too few or too many would shift all that follow.
static_assert(kLatinExtendedA.size() == 0x80);

// Takes U+00C0 to U+00FF and nothing else, as the index is not checked. U+00C9 has index 9 and
// gives "e"; the multiplication sign U+00D7 has index 23 and gives a blank.
char FoldLatin1(char32_t c) {
  constexpr std::string_view kBase =  // U+00C0..U+00FF; "-" marks the two signs
      "aaaaaaaceeeeiiii" "dnooooo-ouuuuyts" "aaaaaaaceeeeiiii" "dnooooo-ouuuuyty";
  const char base = kBase[c - 0xC0];
  return base == '-' ? ' ' : base;
}

// Cyrillic letters that look like Latin ones; others stay as they are.
char FoldCyrillic(char32_t c) {
  // Moves capitals to their small letters, 0x0410 to 0x0430, so the switch needs just one case for
  // both.
  if (c >= 0x0410 && c <= 0x042F) c += 0x20;
  switch (c) {
    case 0x0430: return 'a';
    case 0x0432: return 'b';
    case 0x0435: case 0x0451: return 'e';
    case 0x043A: return 'k';
    case 0x043C: return 'm';
    case 0x043D: case 0x04BB: return 'h';
    case 0x043E: return 'o';
    case 0x0440: return 'p';
    case 0x0441: return 'c';
    case 0x0442: return 't';
    case 0x0443: return 'y';
    case 0x0445: return 'x';
    case 0x0455: return 's';
    case 0x0456: case 0x0457: return 'i';
    case 0x0458: return 'j';
    // Zero tells Fold to copy the code point unchanged.
    default: return 0;
  }
}

// Fold drops these without a trace; as blanks they would split a word in two.
bool IsInvisible(char32_t c) { return c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF; }

// Asked after letters, digits and the special symbols have been dealt with, so the ASCII part
// means what is left: punctuation, blanks and control characters. U+FFFD is included so that
// broken text becomes blanks.
bool IsSign(char32_t c) {
  return c < 0x80 || (c >= 0x80 && c <= 0xBF) || (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
         c == 0xFFFD;
}

// The words are views into the folded text, which must outlive them. Blanks in a row give no empty
// words.
std::vector<std::string_view> Words(std::string_view folded) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start < folded.size()) {
    const std::size_t blank = folded.find(' ', start);
    const std::size_t end = blank == std::string_view::npos ? folded.size() : blank;
    if (end > start) words.push_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// "shiiiit" -> "shit".
std::string Collapsed(std::string_view word) {
  std::string out;
  for (const char c : word) {
    if (out.empty() || out.back() != c) out += c;
  }
  return out;
}

}  // namespace

std::string TextFilter::Fold(std::string_view text, bool symbolsAsLetters) {
  std::string out;
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = engine::NextUtf8CodePoint(text, at);
    if (IsInvisible(c)) continue;
    char folded = 0;
    if (c >= 'A' && c <= 'Z') {
      folded = static_cast<char>(c - 'A' + 'a');
    } else if (c >= 'a' && c <= 'z') {
      folded = static_cast<char>(c);
    } else if (c >= '0' && c <= '9') {
      // The digit picks its look-alike by position: in "5h1t" 5 gives "s" and 1 gives "i".
      folded = "oizeasbtbg"[c - '0'];
    } else if (c == '@' || c == '$' || c == '!' || c == '|' || c == '+') {
      // "sh!t" becomes "shit" with symbols as letters, and "sh t" without.
      folded = symbolsAsLetters ? (c == '@' ? 'a' : c == '$' ? 's' : c == '+' ? 't' : 'i') : ' ';
    } else if (c >= 0xC0 && c <= 0xFF) {
      folded = FoldLatin1(c);
    } else if (c >= 0x100 && c <= 0x17F) {
      folded = kLatinExtendedA[c - 0x100];
    } else if (c >= 0x400 && c <= 0x4FF) {
      folded = FoldCyrillic(c);
    } else if (IsSign(c)) {
      folded = ' ';
    }
    // Done after all branches, so an "l" from any alphabet table is caught as well.
    if (folded == 'l') folded = 'i';
    // The one letter that folds to two, which a table of single characters cannot give.
    if (c == 0xDF) {
      out += "ss";
    } else if (folded != 0) {
      out += folded;
    } else {
      engine::AppendUtf8(out, c);  // a letter of another script, kept as it is
    }
  }
  return out;
}

engine::Result<TextFilter> TextFilter::Parse(std::string_view listText) {
  TextFilter filter;
  std::size_t start = 0;
  int lineNumber = 0;
  // The last line needs no newline: start is then set one past the size, which ends the loop.
  while (start <= listText.size()) {
    const std::size_t newline = listText.find('\n', start);
    std::string_view line = listText.substr(start, newline == std::string_view::npos ? std::string_view::npos : newline - start);
    start = newline == std::string_view::npos ? listText.size() + 1 : newline + 1;
    ++lineNumber;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Section headers are skipped like comments, so entries carry no language and all are checked.
    if (line.empty() || line.front() == '#' || (line.front() == '[' && line.back() == ']')) continue;
    Entry entry;
    // "*bad*" sets both flags and leaves "bad". A lone "*" is used up here, leaving an empty word
    // that is refused below.
    entry.anyStart = line.front() == '*';
    if (entry.anyStart) line.remove_prefix(1);
    entry.anyEnd = !line.empty() && line.back() == '*';
    if (entry.anyEnd) line.remove_suffix(1);
    // Blanks are left out, so an entry is one unbroken word, as the words it is compared with are.
    for (const char c : Fold(line, true)) {
      if (c != ' ') entry.word += c;
    }
    if (entry.word.size() < 2) {
      return engine::Error{"word list line " + std::to_string(lineNumber) + ": no word of two letters or more"};
    }
    filter.entries_.push_back(std::move(entry));
  }
  if (filter.entries_.empty()) return engine::Error{"the word list holds no word"};
  return filter;
}

engine::Result<TextFilter> TextFilter::Load(const engine::Resources& resources) {
  auto text = resources.ReadText(kListResource, ".txt");
  if (!text) return text.error();
  return Parse(text.value());
}

bool TextFilter::Matches(std::string_view word) const {
  for (const Entry& entry : entries_) {
    const std::string_view listed = entry.word;
    // Both stars must be tested first, since the next two branches look at one flag each and would
    // take such an entry for a prefix or suffix. The word must be folded already.
    if (entry.anyStart && entry.anyEnd ? word.find(listed) != std::string_view::npos
        : entry.anyEnd                 ? word.starts_with(listed)
        : entry.anyStart               ? word.ends_with(listed)
                                       : word == listed) {
      return true;
    }
  }
  return false;
}

bool TextFilter::ContainsBadWord(std::string_view text) const {
  // Both readings are needed: "sh!t" matches with the symbol as a letter, while "bad!" would then
  // read "badi" and matches "bad" when the symbol is a blank.
  for (const bool symbolsAsLetters : {true, false}) {
    const std::string folded = Fold(text, symbolsAsLetters);
    std::string spelledOut;  // a run of one-letter words, "s h i t"
    // Clears the run whatever the outcome, so the next run starts empty. One letter alone is not
    // tried.
    const auto spelledOutMatches = [&] {
      const bool found = spelledOut.size() >= 2 && (Matches(spelledOut) || Matches(Collapsed(spelledOut)));
      spelledOut.clear();
      return found;
    };
    for (const std::string_view word : Words(folded)) {
      // The word is tried as written too, because collapsing loses real double letters: "ass"
      // becomes "as".
      if (Matches(word) || Matches(Collapsed(word))) return true;
      // "s.h.i.t" folds to four one-letter words, joined here to "shit"; a longer word ends the
      // run and has it checked.
      if (word.size() == 1) {
        spelledOut += word;
      } else if (spelledOutMatches()) {
        return true;
      }
    }
    // A run at the end of the text has no longer word after it to trigger the check.
    if (spelledOutMatches()) return true;
  }
  return false;
}

}  // namespace platform::filter
