/*
 * Forwards the match's questions and steps to the current device's controller. The controller is
 * looked up anew on every call, so one that appears, goes away or stops being multiplayer takes
 * effect at once.
 */
#include "multiplayer/sync/ControllerMatchSync.h"

#include "multiplayer/sync/MultiplayerDataController.h"

namespace quorrel {

namespace {
MultiplayerDataController* Online() {
  MultiplayerDataController* controller = MultiplayerDataController::Instance();
  return controller && controller->IsMultiplayer ? controller : nullptr;
}
}  // namespace

bool ControllerMatchSync::IsMultiplayer() const { return Online() != nullptr; }
// A device that plays alone is its own master, at index 0, so work kept for the master still gets
// done.
bool ControllerMatchSync::IsMaster() const { return !Online() || Online()->IsMaster(); }
int ControllerMatchSync::GetMasterIndex() const { return Online() ? Online()->GetMasterIndex() : 0; }

void ControllerMatchSync::StartGame() {
  if (auto* online = Online()) online->StartGame();
}

bool ControllerMatchSync::CanSendCardOnServer(const Player&) const { return Online() && !Online()->IsReplaying(); }

// Alone, any code but an empty one is accepted; online the controller decides, and false means the
// step must not be performed.
bool ControllerMatchSync::PlayCard(const std::string& moveCode) {
  return Online() ? Online()->PlayCard(moveCode) : !moveCode.empty();
}

// The match asks the inverse: whether the turn is already recorded elsewhere.
bool ControllerMatchSync::EnableTurn(Player& player) { return Online() && !Online()->EnableTurn(player); }

void ControllerMatchSync::AskForDiscard(Player& player) {
  if (auto* online = Online()) online->AskForDiscard(player);
}

void ControllerMatchSync::TimeOut(Player& player) {
  if (auto* online = Online()) online->TimeOut(player);
}

}  // namespace quorrel
