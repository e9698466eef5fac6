#pragma once
// What a seat shows of a player: the short profile another device sent ("N", "A", "F", "f", and
// "L" where the level is known), checked against the catalogues before anything is drawn. A field
// that fails its check is shown with its default and logged: the name "Player", the first free
// avatar, no frame, no level.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace quorrel {

struct SeatProfileLook {
  static constexpr const char* kDefaultName = "Player";
  static constexpr const char* kDefaultAvatarSprite = "UI/Avatar_Default";

  std::string name = kDefaultName;
  std::string avatarSprite = kDefaultAvatarSprite;
  std::string frameSprite;  // empty: no frame (one the catalogue does not know)
  std::optional<int> level;
};

SeatProfileLook ReadSeatProfile(const nlohmann::json& profile);

}  // namespace quorrel
