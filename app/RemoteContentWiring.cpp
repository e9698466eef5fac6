/*
 * Hooks the remote features into a device in two stages: installers and the "MoreGames" opener
 * first, then the components that live on the services object.
 */
#include "app/RemoteContentWiring.h"

#include <memory>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "remote_content/config/RemoteConfigHandler.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "remote_content/moregames/MoreGamesHandler.h"
#include "remote_content/moregames/MoreGamesUI.h"
#include "remote_content/review/InAppReview.h"
#include "remote_content/review/StandInReviewService.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

void InstallRemoteContent(engine::Device& device) {
  InstallLocalization(device);
  InstallRemoteConfig(device);
  InstallReviewHooks(device);
  // The installers above are handed the device, but the opener registry is reached through
  // Current(), so the device has to be made current first.
  engine::DeviceScope scope(device);
  ScreenOpeners::Current().Register(ScreenOpeners::kMoreGames, [](const ScreenRequest&) { (void)MoreGamesUI::ShowUI(); });
}

void AddRemoteContentServices(engine::GameObject& services) {
  services.AddComponent<LocalizationController>();
  // The setting is read once, here; the handler keeps to the list address built from that value.
  const std::string server = engine::CurrentDevice().Settings().GetString(kCloudServerSetting);
  services.AddComponent<MoreGamesHandler>(MoreGamesListUrl(server));
  services.AddComponent<InAppReview>(std::make_shared<StandInReviewService>());
}

}  // namespace quorrel
