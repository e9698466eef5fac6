#include "multiplayer/seats/MadeUpProfiles.h"

#include <string>

#include "collections/catalogues/AvatarDraws.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// Without a readable catalogue the avatar stays the first free one, which every device has.
template <class Draw>
ProfileAvatar DrawAvatar(Draw draw) {
  const auto& catalogues = DeviceCatalogues();
  return catalogues ? draw(catalogues.value().avatars, engine::CurrentDevice().Random()) : ProfileAvatar{};
}

}  // namespace

ProfileInfo CreateGuestProfile() {
  ProfileInfo profile;
  profile.name = "Guest" + std::to_string(engine::CurrentDevice().Random().Range(1111, 9999));
  profile.avatar = DrawAvatar(RandomGuestAvatar);
  return profile;
}

ProfileInfo CreateBotProfile() {
  ProfileInfo profile;
  profile.name = "Bot" + std::to_string(engine::CurrentDevice().Random().Range(11, 99));
  profile.avatar = DrawAvatar(RandomBotAvatar);
  return profile;
}

}  // namespace quorrel
