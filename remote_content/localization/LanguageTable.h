#pragma once
// A language table: one entry a line, the key, "=", the text. Keys are the English texts of the
// labels (a line break written as backslash-n), so a label whose key a table lacks keeps its
// English text. Lines are split at line feeds (a carriage return before one is dropped); a line is
// split at "=" and only its first two pieces count; a line whose text is empty, or that has no
// "=", is skipped. Lines starting with "#" are comments. On a repeated key the last one wins.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorrel {

struct LanguageTable {
  std::map<std::string, std::string, std::less<>> entries;
  std::vector<std::string> warnings;  // one per skipped line or repeated key, with its line number
};

inline constexpr std::size_t kMaxLanguageTableBytes = 1024 * 1024;

LanguageTable ParseLanguageTable(std::string_view text);

// A label's text as a table key: line breaks written as backslash-n.
std::string LanguageKeyOf(std::string_view labelText);
// A table's text as a label shows it: every backslash-n a line break.
std::string LabelTextOf(std::string_view tableText);

}  // namespace quorrel
