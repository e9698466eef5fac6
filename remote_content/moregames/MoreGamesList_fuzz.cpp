// Any bytes as a more-games list: the reader never crashes and keeps every field within bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "remote_content/moregames/MoreGamesList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto list = quorrel::ParseMoreGames(text, "com.quorrel.game");
  if (!list) return 0;
  if (list.value().games.size() > quorrel::kMaxMoreGames) std::abort();
  for (const quorrel::MoreGameUnit& game : list.value().games) {
    if (game.link.empty() || !quorrel::IsWebAddress(game.link) || game.name.size() > quorrel::kMaxMoreGamesField) std::abort();
  }
  return 0;
}
