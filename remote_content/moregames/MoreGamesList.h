#pragma once
// The list of the maker's other games, as XML: "root/MoreGames/Game" elements whose children
// "Title", "Id", "ImageUrl" and "AndroidLink" give a game's name, application id, logo address and
// store address (other children are ignored). A game without a link, with this game's own id, with
// a link or logo address that is not http(s), or with a field over kMaxMoreGamesField bytes is
// left out; names lose their control characters and are shown as plain text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quorrel {

struct MoreGameUnit {
  std::string name;
  std::string id;
  std::string logoUrl;
  std::string link;
  std::string logo;  // the downloaded picture's resource path; empty until downloaded
};

inline constexpr std::size_t kMaxMoreGamesListBytes = 256 * 1024;
inline constexpr std::size_t kMaxMoreGamesField = 1024;
inline constexpr std::size_t kMaxMoreGames = 50;

struct MoreGamesList {
  std::vector<MoreGameUnit> games;
  std::vector<std::string> skipped;  // why each left-out game was left out
};

// An error when the text is not XML or over kMaxMoreGamesListBytes. A document without the
// elements gives an empty list.
engine::Result<MoreGamesList> ParseMoreGames(std::string_view xml, std::string_view ownAppId);

bool IsWebAddress(std::string_view url);

}  // namespace quorrel
