/*
 * Keeps the player's frame choice beside a copy of the device's frame catalogue, and ties it to
 * the saved block through two callbacks, one writing and one reading.
 */
#include "collections/handlers/AvatarFrameHandler.h"

#include "accounts/profile/ProfileHandler.h"
#include "collections/catalogues/CollectionCatalogues.h"
#include "collections/handlers/CatalogueLookup.h"

namespace quorrel {

void AvatarFrameHandler::Awake() {
  RegisterInstance(this);
  // If the catalogues failed to load, the list stays empty and lookups return null.
  if (const auto& catalogues = DeviceCatalogues()) frames = catalogues.value().frames;
  block_.Register(kPrefsKey, [this](UserData data) { return GetPurchasedData(std::move(data)); },
                  [this](const UserData* data) { SetPurchasedData(data); });
}

void AvatarFrameHandler::OnDestroy() {
  // The callbacks hold `this`, so they are withdrawn before the handler goes away.
  block_.Unregister();
  ClearInstance(this);
}

const AvatarFrameInfo* AvatarFrameHandler::GetFrame(std::int32_t id) const { return FindEntry(frames, id); }

const AvatarFrameInfo* AvatarFrameHandler::GetSelectedFrame() const {
  const AvatarFrameInfo* selected = FindEntry(frames, choice.selected);
  return selected ? selected : FindEntry(frames, 0);
}

void AvatarFrameHandler::Select(std::int32_t id) {
  // The id is not checked here; GetSelectedFrame handles an unknown one. Without a profile handler
  // the choice changes only in this object.
  choice.selected = id;
  if (ProfileHandler* profile = ProfileHandler::Instance()) {
    profile->Profile().avatarFrame = id;
    profile->SaveProfile();
  }
}

UserData AvatarFrameHandler::GetPurchasedData(UserData data) const {
  choice.Write(data, "AFS", "AFU");
  return data;
}

void AvatarFrameHandler::SetPurchasedData(const UserData* data) { choice.Read(data, "AFS", "AFU", "Avatar frames"); }

}  // namespace quorrel
