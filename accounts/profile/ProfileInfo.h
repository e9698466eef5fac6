#pragma once
// The player's profile as a plain record, and its two map forms: the full map kept locally and in
// the cloud, and the short map that other players see.
#include <cstdint>
#include <string>

#include "accounts/profile/UserData.h"
#include "common/Enums.h"
#include "engine/core/Result.h"

namespace quorrel {

// An avatar is named by its catalogue list and its index in it. Stored as {"I": id, "T": type},
// type -1 for the earnable list and otherwise the currency of the list; id -1 is the
// social-network picture.
struct ProfileAvatar {
  static constexpr std::int32_t kSocialPicture = -1;
  static constexpr std::int32_t kEarnableType = -1;

  std::int32_t id = 0;
  bool isEarnable = false;
  CurrencyType currency = CurrencyType::None;

  UserData ToDictionary() const;
  static engine::Result<ProfileAvatar> FromDictionary(const UserData& map);
  friend bool operator==(const ProfileAvatar&, const ProfileAvatar&) = default;
};

struct ProfileInfo {
  std::string name;
  std::string email;
  ProfileAvatar avatar;  // the first free avatar
  std::int32_t level = 1;
  std::int32_t exp = 0;
  std::string fbId;
  std::int32_t avatarFrame = 0;

  // "N", "E", "L", "X", "A", "F", "f".
  UserData ToDictionary() const;
  // "N", "A", "F", "f".
  UserData ToShortDictionary() const;

  // Needs "N", "E", "L", "X", "F" and "A"; a missing "f" reads as frame 0. Level and experience
  // must lie in their ranges (level at least 1, experience from 0 to the level's target).
  static engine::Result<ProfileInfo> FromDictionary(const UserData& map);
  // Needs "N", "A" and "F"; e-mail empty, level and experience 0.
  static engine::Result<ProfileInfo> FromShortDictionary(const UserData& map);

  friend bool operator==(const ProfileInfo&, const ProfileInfo&) = default;
};

}  // namespace quorrel
