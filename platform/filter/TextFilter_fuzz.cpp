// Names typed by players and word lists: folding and matching must take any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/filter/TextFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  static const auto shipped = platform::filter::TextFilter::Parse("[en]\n*bad*\nword*\n*end\nwhole\n");
  (void)shipped.value().ContainsBadWord(input);
  // The first line is a list, the rest a name checked against it.
  const std::size_t newline = input.find('\n');
  if (auto list = platform::filter::TextFilter::Parse(input.substr(0, newline))) {
    (void)list.value().ContainsBadWord(newline == std::string_view::npos ? input : input.substr(newline + 1));
  }
  return 0;
}
