#pragma once
// Invite links for the whole run: makes the player's short link through the cloud backend (once
// per user id and run; the long link when the backend cannot), and acts on a link the game was
// opened with. Opening a friend's link adds them to "Friends" and exchanges details with them as
// soon as the connection is up, so each is listed in the other's live chat and friend finder.
// A link that is not ours, a code the backend does not know (any more) or the player's own link
// tells the player so. A link handed over by a second start of the game (LinkHandOver.h) is
// taken from the data directory while the game runs.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "social/invitations/InviteLinks.h"

namespace quorrel {

class DynamicLinkHandler : public engine::Cloneable<DynamicLinkHandler>, public engine::DeviceSingleton<DynamicLinkHandler> {
 public:
  static constexpr const char* kInvalidLinkTitle = "INVALID LINK";
  static constexpr const char* kUnknownLinkMessage = "This invite link does not exist or has expired.";
  static constexpr const char* kForeignLinkMessage = "This is not a Quorrel invite link.";
  static constexpr const char* kOwnLinkMessage = "This is your own invite link. Share it with your friends.";
  static constexpr double kHandOverCheckSeconds = 0.5;

  InviteLinkSettings settings;
  std::string InviterUserId;
  std::map<std::string, std::string> generatedShortLinks;

  void GenerateDynamicLink(const std::string& userId, std::function<void(const std::string& link)> callback);
  // A link the game was opened with.
  void OnDynamicLink(const std::string& url);

 protected:
  void Awake() override;
  void Update() override;
  // Only an exchange that waits for the connection has per-frame work.
  void AddWakeUp(engine::WakeUp& wake) const override {
    if (exchangePending_) wake.NextFrame();
  }
  void OnDestroy() override { ClearInstance(this); }

 private:
  void OnInviter(const std::string& userId);
  void Refuse(const char* message);
  engine::Routine TakeHandedOverLinks();

  bool exchangePending_ = false;
};

}  // namespace quorrel
