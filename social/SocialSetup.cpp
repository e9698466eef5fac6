/*
 * Connects the social features to the rest of the game by filling in hooks that other modules
 * call. Installing registers the component types for the templates, then sets the network, lobby,
 * profile, menu and sharing hooks while the given device is the current one. The link handler and
 * the live chat come later, from a listener that runs at each scene load. An invite link that
 * arrives before the link handler exists waits in a slot on the device until that listener opens
 * it.
 */
#include "social/SocialSetup.h"

#include <mutex>
#include <utility>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/server/CloudServerHandler.h"
#include "engine/core/Device.h"
#include "engine/ui/TemplateComponents.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "multiplayer/seats/LobbyInviteHooks.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "social/friends/AddFriendUI.h"
#include "social/friends/FriendsList.h"
#include "social/friends/MultiplayerFriendFinder.h"
#include "social/friends/SocialNetworkFriends.h"
#include "social/invitations/DynamicLinkHandler.h"
#include "social/invitations/FriendInvitationUI.h"
#include "social/invitations/InviteFriendUI.h"
#include "social/invitations/InviteSharing.h"
#include "social/livechat/LiveChatHandler.h"
#include "social/livechat/LiveChatMessageDisplayUI.h"
#include "social/livechat/LiveChatPopup.h"

namespace quorrel {

namespace {

// Engine settings naming the deployment's link addresses.
constexpr const char* kInviteLinkBaseSetting = "InviteLinkBase";
constexpr const char* kInviteDeepLinkSetting = "InviteDeepLink";

// Kept as a device static, so OpenInviteLink and the scene-load listener reach the same slot. It
// holds one link: a second one arriving before the first scene load replaces the first.
struct PendingLink {
  std::string url;
};

void RegisterSocialComponents() {
  // InstallSocial may run for several devices in one process, but the component types are
  // registered without a device, so once is enough.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TemplateComponents::Register<MultiplayerFriendFinder>("MultiplayerFriendFinder");
    engine::TemplateComponents::Register<AddFriendUI>("AddFriendUI");
    engine::TemplateComponents::Register<FriendInvitationUI>("FriendInvitationUI");
    engine::TemplateComponents::Register<InviteFriendUI>("InviteFriendUI");
    engine::TemplateComponents::Register<LiveChatHandler>("LiveChatHandler");
    engine::TemplateComponents::Register<LiveChatPopup>("LiveChatPopup");
    engine::TemplateComponents::Register<LiveChatMessageDisplayUI>("LiveChatMessageDisplayUI");
  });
}

// Each step passes its result on as the next one's fallback. The base link starts as the default
// in InviteLinkSettings, becomes the cloud server's address plus "/link" when there is one, and
// gives way to the InviteLinkBase setting if that is set.
InviteLinkSettings LinkSettings(engine::Device& device) {
  InviteLinkSettings settings;
  // The link service is the cloud backend; its short links only wrap links under its address.
  const std::string server = CloudServerAddress(device.Settings().GetString(kCloudServerSetting));
  if (!server.empty()) settings.BaseLink = server + "/link";
  settings.BaseLink = device.Settings().GetString(kInviteLinkBaseSetting, settings.BaseLink);
  settings.DeepLink = device.Settings().GetString(kInviteDeepLinkSetting, settings.DeepLink);
  return settings;
}

// The run-long objects, made once; the live chat's canvas is kept drawn above each new scene's.
void KeepRunLongObjects(engine::Device& device) {
  engine::World& world = device.GetWorld();
  if (!DynamicLinkHandler::Instance()) {
    engine::GameObject& carrier = world.Create("InviteLinks");
    world.KeepAcrossScenes(carrier);
    carrier.AddComponent<DynamicLinkHandler>().settings = LinkSettings(device);
  }
  // Taking the link out of the slot first means the next scene load does not open it again. This
  // has to follow the creation of the handler above, or OpenInviteLink would only put the link
  // back into the slot.
  if (std::string url = std::exchange(device.Static<PendingLink>().url, {}); !url.empty()) OpenInviteLink(url);
  (void)LiveChatHandler::Create();
  if (engine::GameObject* canvas = world.Find(LiveChatHandler::kCanvas)) canvas->SetSiblingIndex(world.Roots().size());
}

// The account service's social SDK, when the account lives on the cloud backend.
SocialLoginSdk* AccountSocialSdk() {
  // The cast gives null both when there is no server handler and when it is of another kind, so
  // callers need a single check.
  auto* cloud = dynamic_cast<CloudServerHandler*>(ServerHandler::Instance());
  return cloud ? &cloud->SocialSdk() : nullptr;
}

// The finder reads the network's friends through the SDK the account signs in with.
void InstallSocialNetwork() {
  SocialNetworkFriends& network = SocialNetworkFriends::Current();
  // These three functions look the SDK up at each call instead of keeping a pointer, so they
  // follow a server handler that is made or replaced after installing.
  network.isLoggedIn = [] {
    const SocialLoginSdk* sdk = AccountSocialSdk();
    return sdk && sdk->IsLoggedIn();
  };
  network.login = [](const std::vector<std::string>& permissions, std::function<void()> done) {
    SocialLoginSdk* sdk = AccountSocialSdk();
    if (!sdk) return done();
    // The answer is dropped: done runs whether or not the login worked, and the finder then asks
    // isLoggedIn again.
    sdk->LogInWithReadPermissions(permissions, [done = std::move(done)](const SocialLoginAnswer&) { done(); });
  };
  network.query = [](const std::string& path, std::function<void(const nlohmann::json&)> done) {
    SocialLoginSdk* sdk = AccountSocialSdk();
    if (!sdk) return done(nullptr);
    sdk->Query(path, std::move(done));
  };
}

void InstallHooks(engine::Device& device) {
  InstallSocialNetwork();
  MultiplayerHandler::Events().OnInvitePopupEvent.Subscribe(FriendInvitationUI::ShowInvitation);
  LobbyInviteHooks::Current().attachInviteSource = [](engine::GameObject& lobby, MultiplayerSlotHandler& slots) {
    engine::GameObject* panel = lobby.Find("Panel");
    (void)MultiplayerFriendFinder::AttachTo(panel ? *panel : lobby, slots);
  };
  GamePlayProfileHooks& profiles = GamePlayProfileHooks::Current();
  profiles.friends = [] { return LoadFriends(); };
  profiles.addFriend = [](const std::string& userId) {
    // AddFriend returns false for an invalid id or one already stored, and the connection is then
    // left alone.
    if (AddFriend(userId)) FollowFriend(userId);
  };
  MenuHooks& menu = MenuHooks::Current();
  menu.activateLiveChat = [] {
    (void)LiveChatHandler::Create();
    LiveChatHandler::Activate();
  };
  menu.requestInviteLink = [](std::function<void(const std::string& link)> onLink) {
    DynamicLinkHandler* links = DynamicLinkHandler::Instance();
    const MultiplayerHandler* connection = MultiplayerHandler::Instance();
    if (!links || !connection || connection->UserId.empty()) return IntentShare::Share("");
    links->GenerateDynamicLink(connection->UserId, std::move(onLink));
  };
  PlatformServices& platform = PlatformServices::Current();
  // A share function set by the platform before this point is kept; copying to the clipboard is
  // the fallback.
  if (!platform.shareText) platform.shareText = CopyToClipboardAndTell;
  device.Scenes().AddLoadListener([&device](const std::string&) { KeepRunLongObjects(device); });
}

}  // namespace

void OpenInviteLink(const std::string& url) {
  if (DynamicLinkHandler* links = DynamicLinkHandler::Instance()) return links->OnDynamicLink(url);
  engine::Device::Current().Static<PendingLink>().url = url;
}

void InstallSocial(engine::Device& device) {
  RegisterSocialComponents();
  // The hooks and events are reached through the current device, so the scope must be open before
  // they are set.
  engine::DeviceScope scope(device);
  InstallHooks(device);
}

}  // namespace quorrel
