#pragma once
// The player's avatar frames: which are unlocked and the one the profile shows. Saved with the
// profile as the "AvatarFrames" block: "AFS" the selected id, "AFU" the unlocked ids. Kept across
// scene loads.
#include <string_view>
#include <vector>

#include "accounts/profile/UserData.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/handlers/CollectionBlock.h"
#include "collections/handlers/SingleSelection.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class AvatarFrameHandler : public engine::Cloneable<AvatarFrameHandler>, public engine::DeviceSingleton<AvatarFrameHandler> {
 public:
  static constexpr std::string_view kPrefsKey = "AvatarFrames";

  const std::vector<AvatarFrameInfo>& GetAvatarFrames() const { return frames; }
  const AvatarFrameInfo* GetFrame(std::int32_t id) const;
  // The selected frame, or the default one when the selected id is not in the catalogue.
  const AvatarFrameInfo* GetSelectedFrame() const;
  bool IsPurchased(const AvatarFrameInfo& frame) const { return frame.cost == 0 || HasId(choice.unlocked, frame.id); }
  bool IsSelected(const AvatarFrameInfo& frame) const { return choice.selected == frame.id; }
  // Also the profile's frame, and the profile is saved.
  void Select(std::int32_t id);
  void PurchaseFrame(std::int32_t id) { AddId(choice.unlocked, id); }

  UserData GetPurchasedData(UserData data = UserData::object()) const;
  void SetPurchasedData(const UserData* data);

  std::vector<AvatarFrameInfo> frames;
  SingleSelection choice;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  CollectionBlock block_;
};

}  // namespace quorrel
