/*
 * Keeps one set of platform hooks per device and passes web addresses and shared text to them.
 * Calling an empty std::function throws, so each hook is tested first and the log and notice stand
 * in for it.
 */
#include "shell/menu/PlatformServices.h"

#include "engine/core/Device.h"
#include "shell/screens/ComingSoonNotice.h"

namespace quorrel {

PlatformServices& PlatformServices::Current() { return engine::Device::Current().Static<PlatformServices>(); }

void PlatformServices::OpenUrl(const std::string& url) const {
  if (openUrl) {
    openUrl(url);
  } else {
    engine::DeviceLog().Info("Open web address: " + url);
    ShowComingSoonNotice();
  }
}

void PlatformServices::ShareText(const std::string& text) const {
  if (shareText) {
    shareText(text);
  } else {
    engine::DeviceLog().Info("Share text: \"" + text + "\"");
    ShowComingSoonNotice();
  }
}

}  // namespace quorrel
