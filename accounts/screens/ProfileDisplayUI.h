#pragma once
// The profile card: avatar (or the social picture), frame, name, level and experience. Used by the
// profile screen and wherever a player is shown. Elements by name below the card: "Avatar" (a
// button) with "FrameBorder", "Frame" and "Lock" in it, "NameText", "Level", "ExpBar/Fill", "Exp".
// Names are shown as plain text, whoever chose them.
#include <cstdint>
#include <functional>
#include <string>

#include "accounts/profile/ProfileInfo.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace quorrel {

struct ProfileAvatarInfo;

class ProfileDisplayUI : public engine::Cloneable<ProfileDisplayUI> {
 public:
  static constexpr int kShortNameLength = 12;
  using ClickAction = std::function<void(ProfileDisplayUI&)>;

  void SetProfile(const ProfileInfo& profile);
  // The avatar's picture in full colour, the frame border in its rarity's colour, the frame
  // hidden; a click on the avatar runs onClick with the card.
  void SetAvatarInfo(const ProfileAvatarInfo* avatar, ClickAction onClick = {});
  // Asks for the user's social picture; it becomes the avatar when it arrives for the same id
  // while the card still shows the social picture (avatar id -1).
  void LoadSpriteFromFB(const std::string& userId);
  void SetWaitingProfile();
  void SetLockStatus(bool locked);
  void SetOnAvatarClick(ClickAction onClick) { onClick_ = std::move(onClick); }

  const std::string& AvatarSprite() const;

  ProfileDisplayUI() = default;
  ProfileDisplayUI(const ProfileDisplayUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;

 private:
  engine::Image* avatar_ = nullptr;
  engine::Image* frameBorder_ = nullptr;
  engine::Image* frame_ = nullptr;
  engine::GameObject* lock_ = nullptr;
  engine::Text* name_ = nullptr;
  engine::Text* level_ = nullptr;
  engine::GameObject* expFill_ = nullptr;
  engine::Text* exp_ = nullptr;
  std::int32_t avatarId_ = 0;
  std::string fbId_;
  ClickAction onClick_;
};

}  // namespace quorrel
