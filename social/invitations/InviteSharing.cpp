/*
 * Sends text out of the game through the platform's share call, or to the clipboard with a notice.
 * ShareOwnInviteLink asks DynamicLinkHandler for a link and passes it to IntentShare::Share from
 * the callback, so the share happens only once a link is delivered.
 */
#include "social/invitations/InviteSharing.h"

#include <SDL.h>

#include "engine/core/Device.h"
#include "multiplayer/MultiplayerHandler.h"
#include "shell/menu/PlatformServices.h"
#include "shell/screens/PopupUI.h"
#include "social/invitations/DynamicLinkHandler.h"

namespace quorrel {

void IntentShare::Share(const std::string& message) {
  PlatformServices::Current().ShareText(message.empty() ? std::string(kDefaultText) + "\n" + kStorePage : message);
}

void ShareOwnInviteLink() {
  DynamicLinkHandler* links = DynamicLinkHandler::Instance();
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // Without a link handler, a connection or a user id there is no link to make; the empty message
  // makes Share fall back to the default text and store page.
  if (!links || !connection || connection->UserId.empty()) return IntentShare::Share("");
  links->GenerateDynamicLink(connection->UserId, [](const std::string& link) { IntentShare::Share(kInviteShareText + link); });
}

void CopyToClipboardAndTell(const std::string& text) {
  // Without a video system (a headless run) there is no clipboard: say so rather than pretend.
  const bool copied = SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0;
  if (!copied) engine::DeviceLog().Warning(std::string("Share: no clipboard here; the text was ") + text);
  // The notice appears on success and on failure, and is skipped if no popup can be shown.
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupTitleAndPhrase)) {
    popup->SetData(copied ? "COPIED" : "NOT COPIED", copied ? "Copied to the clipboard." : "No clipboard is available.");
  }
}

}  // namespace quorrel
