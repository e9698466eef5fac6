#pragma once
// Plugs friends, invitations, invite links and the live chat into a device: the screens known to
// the templates, the invitation popup for the connection's invitations, the friend finder in the
// host lobbies, the match screen's add-friend buttons, the menu's share and live-chat hooks, and
// the run-long link handler and live chat, made at the first scene load.
#include <string>

namespace engine {
class Device;
}

namespace quorrel {

void InstallSocial(engine::Device& device);
// Acts on an invite link the game was opened with, as soon as the link handler exists.
void OpenInviteLink(const std::string& url);

}  // namespace quorrel
