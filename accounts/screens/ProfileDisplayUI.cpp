/*
 * Fills a player card with picture, frame, name, level and experience. Awake looks the elements up
 * once by path, and the other methods test the kept pointers, so a template may leave elements
 * out. SetProfile resets picture and frame through SetAvatarInfo, puts the player's frame on top
 * and may then request the social picture, which arrives later through a callback. avatarId_ and
 * fbId_ record what the card shows at present, so that a late picture for an earlier player is
 * dropped.
 */
#include "accounts/screens/ProfileDisplayUI.h"

#include <algorithm>

#include "accounts/profile/Experience.h"
#include "accounts/social_picture/FacebookProfilePictureHandler.h"
#include "collections/catalogues/CollectibleInfo.h"
#include "collections/catalogues/RarityColors.h"
#include "collections/handlers/AvatarFrameHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "common/StringFormatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace quorrel {

namespace {

// Gives null both when the path is missing and when the object there lacks the component, so
// callers need a single check.
template <class T>
T* Find(engine::GameObject& root, const char* path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

// AvatarSprite returns a reference, so its empty result has to be an object that outlives the
// call.
const std::string kNoSprite;
constexpr const char* kDefaultAvatarSprite = "UI/Avatar_Default";

}  // namespace

void ProfileDisplayUI::Awake() {
  engine::GameObject& root = gameObject();
  avatar_ = Find<engine::Image>(root, "Avatar");
  frameBorder_ = Find<engine::Image>(root, "Avatar/FrameBorder");
  frame_ = Find<engine::Image>(root, "Avatar/Frame");
  lock_ = root.Find("Avatar/Lock");
  name_ = Find<engine::Text>(root, "NameText");
  level_ = Find<engine::Text>(root, "Level");
  expFill_ = root.Find("ExpBar/Fill");
  exp_ = Find<engine::Text>(root, "Exp");
  if (name_) name_->richText = false;  // a name is never markup
  if (auto* button = Find<engine::Button>(root, "Avatar")) {
    engine::Ref<ProfileDisplayUI> self = this;
    // onClick_ is read at the moment of the click, so an action set after Awake works without
    // another listener. The Ref covers a card destroyed in the meantime.
    button->AddClickListener([self] {
      if (ProfileDisplayUI* card = self.get(); card && card->onClick_) card->onClick_(*card);
    });
  }
}

const std::string& ProfileDisplayUI::AvatarSprite() const { return avatar_ ? avatar_->sprite : kNoSprite; }

void ProfileDisplayUI::SetAvatarInfo(const ProfileAvatarInfo* avatar, ClickAction onClick) {
  if (avatar_) {
    avatar_->color = engine::Color{1, 1, 1, 1};
    avatar_->sprite = avatar ? avatar->sprite : std::string(kDefaultAvatarSprite);
  }
  if (frameBorder_) {
    frameBorder_->color = avatar ? RarityColor(ProfileAvatarHandler::GetRarity(*avatar)) : engine::Color{1, 1, 1, 1};
    frameBorder_->gameObject().SetActive(true);
  }
  if (frame_) frame_->gameObject().SetActive(false);
  // An empty action keeps the earlier one. SetProfile passes none, so refreshing a card does not
  // remove its click action.
  if (onClick) onClick_ = std::move(onClick);
}

void ProfileDisplayUI::SetProfile(const ProfileInfo& profile) {
  // Both ids must be stored before the picture is requested, because the callback compares its
  // answer with them.
  avatarId_ = profile.avatar.id;
  fbId_ = profile.fbId;
  const ProfileAvatarHandler* avatars = ProfileAvatarHandler::Instance();
  SetAvatarInfo(avatars ? avatars->GetAvatar(profile.avatar) : nullptr);
  const AvatarFrameHandler* frames = AvatarFrameHandler::Instance();
  // A frame id of 0 or less means no frame, and the one hidden by SetAvatarInfo then stays hidden.
  const AvatarFrameInfo* frame = profile.avatarFrame > 0 && frames ? frames->GetFrame(profile.avatarFrame) : nullptr;
  if (frame_ && frame) {
    frame_->sprite = frame->sprite;
    frame_->gameObject().SetActive(true);
  }
  if (profile.avatar.id == ProfileAvatar::kSocialPicture && !profile.fbId.empty()) LoadSpriteFromFB(profile.fbId);
  if (name_) name_->text = StringFormatMethods::GetShortString(profile.name, kShortNameLength);
  if (level_) level_->text = "Lv. <color=#E2CF71><b>" + StringFormatMethods::CommaFormatted(profile.level) + "</b></color>";
  if (expFill_) {
    // The fill's right anchor is a fraction of the bar's width, so 0.5 ends it in the middle. The
    // clamp keeps it inside the bar when experience and level do not match.
    const float fill = std::clamp(GetExpFill(profile.exp, profile.level), 0.0f, 1.0f);
    expFill_->Rect().anchorMax = {fill, 1};
  }
  if (exp_) {
    exp_->text = "XP. <color=#E2CF71>" + StringFormatMethods::CommaFormatted(profile.exp) + "</color> of " +
                 StringFormatMethods::CommaFormatted(GetTargetExp(profile.level));
  }
}

void ProfileDisplayUI::LoadSpriteFromFB(const std::string& userId) {
  SetLockStatus(false);
  FacebookProfilePictureHandler* pictures = FacebookProfilePictureHandler::Instance();
  if (!pictures) return;
  engine::Ref<ProfileDisplayUI> self = this;
  pictures->LoadFBPicture(userId, [self](const std::string& id, const std::string& picture) {
    ProfileDisplayUI* card = self.get();
    // The card may have been given another player or an ordinary avatar while the picture was
    // loading; the old picture must not replace the new one.
    if (!card || card->fbId_ != id || card->avatarId_ != ProfileAvatar::kSocialPicture || !card->avatar_) return;
    card->avatar_->sprite = picture;
  });
}

void ProfileDisplayUI::SetWaitingProfile() {
  // Resetting the ids also makes a picture still on its way fail the check in LoadSpriteFromFB, so
  // it cannot appear on the waiting card.
  avatarId_ = 0;
  fbId_.clear();
  if (name_) name_->text.clear();
  if (avatar_) avatar_->color = engine::Color{0, 0, 0, 1};
  if (frameBorder_) frameBorder_->color = engine::Color{1, 1, 1, 1};
  if (frame_) frame_->gameObject().SetActive(false);
}

void ProfileDisplayUI::SetLockStatus(bool locked) {
  if (lock_) lock_->SetActive(locked);
}

}  // namespace quorrel
