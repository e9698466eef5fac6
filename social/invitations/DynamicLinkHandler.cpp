/*
 * Makes invite links and acts on the ones the game receives. A link is made from the cache, else
 * by the cloud backend, else the long link serves. A received link gives its inviter directly or
 * after the backend resolves its short code; OnInviter then stores and follows the friend and sets
 * exchangePending_, which Update clears once the connection is up.
 */
#include "social/invitations/DynamicLinkHandler.h"

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/MultiplayerHandler.h"
#include "shell/screens/PopupUI.h"
#include "social/friends/FriendsList.h"
#include "social/invitations/LinkHandOver.h"

namespace quorrel {

void DynamicLinkHandler::Awake() {
  RegisterInstance(this);
  StartRoutine(TakeHandedOverLinks());
}

engine::Routine DynamicLinkHandler::TakeHandedOverLinks() {
  for (;;) {
    // The check comes before the wait, so a link that is already there at start is taken without
    // the half-second delay.
    if (auto url = TakeHandedOverLink(engine::CurrentDevice().DataDir())) OnDynamicLink(*url);
    co_await engine::WaitForRealSeconds(kHandOverCheckSeconds);
  }
}

void DynamicLinkHandler::GenerateDynamicLink(const std::string& userId, std::function<void(const std::string& link)> callback) {
  if (const auto known = generatedShortLinks.find(userId); known != generatedShortLinks.end()) {
    callback(known->second);
    return;
  }
  const std::string longLink = LongInviteLink(settings, userId);
  CloudConnection* cloud = CloudConnection::Instance();
  if (!cloud) {
    engine::DeviceLog().Error("GetShortLinkAsync was canceled.");
    callback(longLink);
    return;
  }
  // The answer may come after this object is gone, so the lambda keeps a Ref and asks it again
  // instead of capturing this. The callback still gets its link then; only the cache entry is left
  // out.
  const engine::Ref<DynamicLinkHandler> self(this);
  cloud->Client().CreateShortLink(longLink, [self, userId, longLink, callback](const platform::cloud::CloudAnswer& answer) {
    const bool made = answer.ok() && answer.body.is_object() && answer.body.value("shortLink", std::string()).size() > 0;
    // The long link is not put in the cache, so the next call for the same user id tries the
    // backend again.
    if (!made) {
      engine::DeviceLog().Error("GetShortLinkAsync was canceled.");
      callback(longLink);
      return;
    }
    const std::string shortLink = answer.body["shortLink"].get<std::string>();
    engine::DeviceLog().Info("Generated short link " + shortLink);
    if (DynamicLinkHandler* handler = self.get()) handler->generatedShortLinks[userId] = shortLink;
    callback(shortLink);
  });
}

void DynamicLinkHandler::OnDynamicLink(const std::string& url) {
  engine::DeviceLog().Info("Received dynamic link \"" + engine::QuoteForLog(url) + "\"");
  // A long link names its inviter itself and needs no backend. Only when no inviter is found in it
  // is the text tried as a short link.
  if (auto inviter = InviterOfLink(settings, url)) return OnInviter(*inviter);
  const auto code = ShortLinkCode(url);
  CloudConnection* cloud = CloudConnection::Instance();
  if (!code || !cloud) return Refuse(kForeignLinkMessage);
  const engine::Ref<DynamicLinkHandler> self(this);
  cloud->Client().ResolveLink(*code, [self](const platform::cloud::CloudAnswer& answer) {
    DynamicLinkHandler* handler = self.get();
    if (!handler) return;
    const std::string longLink = answer.ok() && answer.body.is_object() ? answer.body.value("longLink", std::string()) : "";
    if (answer.failed) {
      engine::DeviceLog().Warning("Invite link: the backend did not answer");
    }
    auto inviter = longLink.empty() ? std::nullopt : InviterOfLink(handler->settings, longLink);
    if (!inviter) return handler->Refuse(kUnknownLinkMessage);
    handler->OnInviter(*inviter);
  });
}

void DynamicLinkHandler::OnInviter(const std::string& userId) {
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (connection && userId == connection->UserId) return Refuse(kOwnLinkMessage);
  InviterUserId = userId;
  // The result is not looked at: an inviter who is already a friend is still followed and still
  // gets the exchange of details.
  AddFriend(userId);
  FollowFriend(userId);
  exchangePending_ = true;
  // With the connection up, this call does the exchange at once. Otherwise the flag set above
  // makes AddWakeUp ask for frame after frame until it is.
  Update();
}

// The exchange waits for the connection: a link opened at start arrives before it is up.
void DynamicLinkHandler::Update() {
  if (!exchangePending_) return;
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!connection || !connection->IsConnected()) return;
  // Cleared before sending, so each opened link leads to one exchange and the per-frame wake-ups
  // end.
  exchangePending_ = false;
  if (InviterUserId == connection->UserId) return Refuse(kOwnLinkMessage);
  connection->SendUserDetailsToUser(InviterUserId);
  connection->AskUserDetails(InviterUserId);
}

void DynamicLinkHandler::Refuse(const char* message) {
  engine::DeviceLog().Warning(std::string("Invite link: ") + message);
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) popup->SetData(kInvalidLinkTitle, message);
}

}  // namespace quorrel
