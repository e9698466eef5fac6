// Any bytes as a language table: the reader never crashes, and every entry it keeps has a text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "remote_content/localization/LanguageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quorrel::LanguageTable table = quorrel::ParseLanguageTable(text);
  for (const auto& [key, value] : table.entries) {
    if (value.empty() || value.find('=') != std::string::npos || key.find('\n') != std::string::npos) std::abort();
    if (quorrel::LanguageKeyOf(quorrel::LabelTextOf(key)).empty() && !key.empty()) std::abort();
  }
  return 0;
}
