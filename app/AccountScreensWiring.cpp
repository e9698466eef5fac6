#include "accounts/profile/ProfileInfo.h"
#include "accounts/screens/ProfileDisplayUI.h"
#include "accounts/screens/ProfileUI.h"
#include "app/PlayerWiring.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallAccountScreens(engine::Device& device) {
  engine::DeviceScope scope(device);
  ScreenOpeners::Current().Register(ScreenOpeners::kProfile, [](const ScreenRequest&) { (void)ProfileUI::ShowUI(); });
  // The title bar's profile area is a profile card.
  MenuHooks::Current().showProfile = [](engine::GameObject& area, const ProfileInfo& profile) {
    auto* card = area.GetComponent<ProfileDisplayUI>();
    if (!card) card = &area.AddComponent<ProfileDisplayUI>();
    card->SetProfile(profile);
  };
}

}  // namespace quorrel
