#pragma once
// The match's link to the online layer: answers the match's questions from the device's
// MultiplayerDataController. Installed once per device (MatchSync::Install); without a
// controller, or while it is not multiplayer, the match plays on this device alone.
//
// Every step of the match that is not a replay goes through PlayCard, which records it when this
// device authors the seat and refuses it otherwise; a replayed step is performed without a record.
#include "table/match/MatchSync.h"

namespace quorrel {

class ControllerMatchSync final : public MatchSync {
 public:
  bool IsMultiplayer() const override;
  bool IsMaster() const override;
  int GetMasterIndex() const override;
  void StartGame() override;
  bool CanSendCardOnServer(const Player& player) const override;
  bool PlayCard(const std::string& moveCode) override;
  bool EnableTurn(Player& player) override;
  void AskForDiscard(Player& player) override;
  void TimeOut(Player& player) override;
};

}  // namespace quorrel
