/*
 * Listens to the current device's user status events and shows a one-button popup when a client
 * loses its host while a GameController exists. Hosts, and devices whose connection is not a local
 * one, are passed over.
 */
#include "lan/screens/HostLostNotice.h"

#include <string>

#include "common/Enums.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "shell/screens/PopupUI.h"
#include "table/match/GameController.h"

namespace quorrel {

void FollowHostLoss() {
  MultiplayerHandler::Events().OnUserStatusEvent.Subscribe([](const std::string&, int status) {
    if (status != MultiplayerHandler::kOffline || !GameController::Instance()) return;
    // A client hears of one status only: its host's.
    auto* connection = dynamic_cast<LocalMultiplayerHandler*>(MultiplayerHandler::Instance());
    const LocalNetworkDiscovery* discovery = connection ? connection->Discovery() : nullptr;
    if (!discovery || !discovery->IsClient) return;
    // ShowUI may return null, in which case the loss passes without a notice.
    if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) popup->SetData(kHostLostTitle, kHostLostMessage);
  });
}

}  // namespace quorrel
