#pragma once
// What the match asks of the online layer before and after each move. Offline, the answers are
// those of a match played on this device alone; the online layer installs its own link.
#include <memory>
#include <string>

#include "engine/core/Device.h"
#include "engine/core/Routine.h"

namespace quorrel {

class Player;

class MatchSync {
 public:
  virtual ~MatchSync() = default;

  // The match is played with other devices.
  virtual bool IsMultiplayer() const { return false; }
  virtual bool IsMaster() const { return false; }
  // The master's seat as seen on this device.
  virtual int GetMasterIndex() const { return 0; }
  // The table has started an online match; the link starts the deal when it should.
  virtual void StartGame() {}
  // This device authors the seat's moves.
  virtual bool CanSendCardOnServer(const Player&) const { return false; }
  // Records and sends a move authored here; false when this turn's move is already recorded.
  virtual bool PlayCard(const std::string& moveCode) { return !moveCode.empty(); }
  // The seat's turn opens; true when its move is already recorded (it is then replayed).
  virtual bool EnableTurn(Player&) { return false; }
  // Replays the seat's recorded moves.
  virtual void AskForDiscard(Player&) {}
  // The turn of a seat that is not the local player ran out.
  virtual void TimeOut(Player&) {}

  // The link in force on this device.
  static MatchSync& Current();
  static void Install(std::unique_ptr<MatchSync> link);
  // Installs a link for a while (a replay) and hands back the one it replaces.
  static std::unique_ptr<MatchSync> Exchange(std::unique_ptr<MatchSync> link);
};

}  // namespace quorrel
