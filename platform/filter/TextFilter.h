#pragma once
// The offensive-word filter for player names: a word list of our own (a data file, one section
// per language), matched on folded letters so that case, accents, look-alike digits and symbols
// ("5h1t", "ŠHÏT"), Cyrillic look-alikes, stretched letters ("shiiit") and spaced-out letters
// ("s h i t") do not get a listed word past it. Every section is checked, whatever the language.
//
// List format: "[code]" starts a language's section; every other non-blank line not starting
// with "#" is one word. A "*" at the end also matches the words that begin with it, at the
// start the words that end with it, at both ends any word that holds it.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {
class Resources;
}

namespace platform::filter {

class TextFilter {
 public:
  // The list as shipped: the resource "Files/BadWords" (.txt).
  static constexpr const char* kListResource = "Files/BadWords";

  static engine::Result<TextFilter> Parse(std::string_view listText);
  static engine::Result<TextFilter> Load(const engine::Resources& resources);

  // Whether any word of the text is a listed word.
  bool ContainsBadWord(std::string_view text) const;
  std::size_t WordCount() const { return entries_.size(); }

  // The text's letters folded: lower case, accents and look-alikes replaced by plain letters,
  // every other character a blank. With symbolsAsLetters, "@", "$", "!" and "|" count as letters.
  static std::string Fold(std::string_view text, bool symbolsAsLetters);

 private:
  struct Entry {
    std::string word;
    bool anyStart = false;  // "*word": also at the end of a longer word
    bool anyEnd = false;    // "word*": also at the start of a longer word
  };
  bool Matches(std::string_view word) const;

  std::vector<Entry> entries_;
};

}  // namespace platform::filter
