#pragma once
// What the phone offers the app shell beyond the engine: keeping the screen awake, internet
// reachability, opening a web address and the share sheet. One set per device; the app (or a
// network service) installs the real ones, and until then the defaults below apply.
#include <functional>
#include <string>

namespace quorrel {

struct PlatformServices {
  // While set, the app window keeps the screen from sleeping.
  bool keepScreenAwake = false;
  // None = no network service configured, so the internet counts as not reachable.
  std::function<bool()> isInternetReachable;
  // None = the address or text is written to the log and the player told it is not available yet.
  std::function<void(const std::string& url)> openUrl;
  std::function<void(const std::string& text)> shareText;

  // Deployment settings of the options screen.
  std::string termsOfServiceUrl = "https://quorrel.example/terms-of-service";
  std::string privacyPolicyUrl = "https://quorrel.example/privacy-policy";

  bool IsInternetReachable() const { return isInternetReachable && isInternetReachable(); }
  void OpenUrl(const std::string& url) const;
  void ShareText(const std::string& text) const;

  static PlatformServices& Current();
};

}  // namespace quorrel
