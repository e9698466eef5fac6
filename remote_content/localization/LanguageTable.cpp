/*
 * Parses a language table in one pass over the text and converts line breaks between their label
 * form and their table form. Problems become warnings in the result instead of failures, so the
 * good lines around a bad one still count. Keys and texts are stored as written; LabelTextOf is
 * applied later, when a text is shown.
 */
#include "remote_content/localization/LanguageTable.h"

namespace quorrel {

namespace {

// The search resumes behind each match, so inserted text is never scanned again. from must not be
// empty, or start would stop advancing and the loop would not end.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  std::size_t start = 0;
  for (std::size_t found; (found = text.find(from, start)) != std::string_view::npos; start = found + from.size()) {
    result.append(text.substr(start, found - start)).append(to);
  }
  result.append(text.substr(start));
  return result;
}

}  // namespace

LanguageTable ParseLanguageTable(std::string_view text) {
  LanguageTable table;
  if (text.size() > kMaxLanguageTableBytes) {
    table.warnings.push_back("the table is over " + std::to_string(kMaxLanguageTableBytes) + " bytes; nothing read");
    return table;
  }
  std::size_t lineNumber = 0;
  // A last line without a line feed sets end to the size and start one past it, which ends the
  // loop. After a final line feed one more, empty line is read and skipped.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      table.warnings.push_back("line " + std::to_string(lineNumber) + " has no \"=\"");
      continue;
    }
    const std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    // Cuts at a second "=": "title=Hello=World" gives "Hello", and "B==x" gives an empty text,
    // which is refused below.
    value = value.substr(0, value.find('='));
    if (value.empty()) {
      table.warnings.push_back("line " + std::to_string(lineNumber) + " has no text");
      continue;
    }
    auto [entry, added] = table.entries.insert_or_assign(std::string(key), std::string(value));
    if (!added) table.warnings.push_back("line " + std::to_string(lineNumber) + " repeats a key; the last one counts");
  }
  return table;
}

std::string LanguageKeyOf(std::string_view labelText) { return ReplaceAll(labelText, "\n", "\\n"); }

std::string LabelTextOf(std::string_view tableText) { return ReplaceAll(tableText, "\\n", "\n"); }

}  // namespace quorrel
