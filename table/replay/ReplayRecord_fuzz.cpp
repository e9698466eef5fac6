// Arbitrary bytes as a replay file: the reader must refuse or accept them without a fault, and
// whatever it accepts must be written back and read again as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "table/replay/ReplayRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> all;
    for (const char* suit : {"S", "C", "D", "H"}) {
      for (const char* rank : {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"}) {
        all.push_back(std::string(rank) + suit);
      }
    }
    return all;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto record = quorrel::ReadReplay(text, codes);
  if (!record) return 0;
  const auto again = quorrel::ReadReplay(quorrel::WriteReplay(record.value()), codes);
  if (!again || !(again.value() == record.value())) std::abort();
  return 0;
}
