/*
 * Turns avatars and profiles into maps of texts and reads them back. Reading stops at the first
 * value that is missing, of the wrong type or out of range, and returns an error naming the key in
 * place of a partly filled record. Both profile readers begin with ReadShared; the full one then
 * adds the e-mail, the level and the experience.
 */
#include "accounts/profile/ProfileInfo.h"

#include "accounts/profile/Experience.h"

namespace quorrel {

namespace {

engine::Error Missing(std::string_view what) { return engine::Error{"profile: " + std::string(what)}; }

}  // namespace

UserData ProfileAvatar::ToDictionary() const {
  // The earnable flag wins: its avatar is written with type -1 and its currency is not stored.
  const std::int32_t type = isEarnable ? kEarnableType : static_cast<std::int32_t>(currency);
  return UserData{{"I", IntText(id)}, {"T", IntText(type)}};
}

engine::Result<ProfileAvatar> ProfileAvatar::FromDictionary(const UserData& map) {
  const auto id = ReadInt(map, "I", kSocialPicture);
  if (!id) return Missing("avatar \"I\" must be a whole number from -1");
  // The bounds are checked before the cast below, so a number past the last accepted currency is
  // an error and not an invalid enum value.
  const auto type = ReadInt(map, "T", kEarnableType, static_cast<std::int32_t>(CurrencyType::Rupees));
  if (!type) return Missing("avatar \"T\" must be -1 or a currency number");
  ProfileAvatar avatar{.id = *id};
  if (*type == kEarnableType) {
    avatar.isEarnable = true;
  } else {
    avatar.currency = static_cast<CurrencyType>(*type);
  }
  return avatar;
}

UserData ProfileInfo::ToDictionary() const {
  UserData map = ToShortDictionary();
  map["E"] = email;
  map["L"] = IntText(level);
  map["X"] = IntText(exp);
  return map;
}

UserData ProfileInfo::ToShortDictionary() const {
  return UserData{{"N", name}, {"A", avatar.ToDictionary()}, {"F", fbId}, {"f", IntText(avatarFrame)}};
}

namespace {

// The members both map forms share: "N", "A", "F" and the optional "f".
engine::Result<ProfileInfo> ReadShared(const UserData& map) {
  ProfileInfo profile;
  auto name = ReadText(map, "N");
  if (!name) return Missing("\"N\" must be a text");
  profile.name = std::move(*name);
  auto fbId = ReadText(map, "F");
  if (!fbId) return Missing("\"F\" must be a text");
  profile.fbId = std::move(*fbId);
  const UserData* avatarMap = ReadMap(map, "A");
  if (!avatarMap) return Missing("\"A\" must be a map");
  auto avatar = ProfileAvatar::FromDictionary(*avatarMap);
  if (!avatar) return avatar.error();
  profile.avatar = avatar.value();
  // Only an absent frame falls back to 0. One that is present but bad, such as "x" or "-1",
  // refuses the whole profile.
  if (map.contains("f")) {
    const auto frame = ReadInt(map, "f", 0);
    if (!frame) return Missing("\"f\" must be a whole number from 0");
    profile.avatarFrame = *frame;
  }
  return profile;
}

}  // namespace

engine::Result<ProfileInfo> ProfileInfo::FromDictionary(const UserData& map) {
  auto read = ReadShared(map);
  if (!read) return read;
  ProfileInfo profile = std::move(read).value();
  auto email = ReadText(map, "E");
  if (!email) return Missing("\"E\" must be a text");
  profile.email = std::move(*email);
  // The level is read first because it sets the upper limit for the experience: at level 3 the
  // target is 3000, so "3000" passes and "3001" is refused.
  const auto level = ReadInt(map, "L", 1, kMaxLevel);
  if (!level) return Missing("\"L\" must be a level from 1");
  const auto exp = ReadInt(map, "X", 0, GetTargetExp(*level));
  if (!exp) return Missing("\"X\" must be from 0 to the level's target");
  profile.level = *level;
  profile.exp = *exp;
  return profile;
}

engine::Result<ProfileInfo> ProfileInfo::FromShortDictionary(const UserData& map) {
  auto read = ReadShared(map);
  if (!read) return read;
  ProfileInfo profile = std::move(read).value();
  // The short map carries no level, and the record's default of 1 would look like a real one. 0
  // lies below what the full map accepts.
  profile.level = 0;
  profile.exp = 0;
  return profile;
}

}  // namespace quorrel
