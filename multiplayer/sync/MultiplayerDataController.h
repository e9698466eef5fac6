#pragma once
// Keeps the devices of a four-seat match in step over the connection. There is no server: the
// master deals from its seed, every action of a turn is sent by the device that authors it as a
// per-turn message listing the turn's actions so far, and the other devices replay the new
// actions one at a time through the same match logic. The master acts for bots and for seats
// that time out or leave, keeps a snapshot of the whole match and sends it to a device that
// (re)enters the room or falls out of step.
//
// Everything received is checked where it enters: its shape, its sender (a seat's actions only
// from its owner or the master, a seat list only from the master, snapshots and answers only from
// the master), and against the match (known cards, a replayed action that fits the turn, a
// snapshot that holds every card exactly once). A rejected message is logged and dropped; an
// out-of-step device asks the master for the snapshot.
//
// One controller per device, on the object that carries the connection and survives scene loads.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"
#include "multiplayer/sync/MasterTerm.h"
#include "multiplayer/sync/MatchSnapshot.h"
#include "multiplayer/sync/TurnMessage.h"
#include "table/match/OnlinePlayerData.h"

namespace quorrel {

class GameController;
class MultiplayerHandler;
class Player;

class MultiplayerDataController : public engine::Cloneable<MultiplayerDataController>,
                                  public engine::DeviceSingleton<MultiplayerDataController> {
 public:
  using Json = nlohmann::json;
  using SeatsCallback = std::function<void(const std::vector<OnlinePlayerData>&)>;

  // Waits of the stalled-turn watch, in real seconds.
  static constexpr double kTakeOverSeconds = 7;  // after the turn timer ran out, the master acts
  static constexpr double kClaimSeconds = 5;     // then every 5 s the next human claims mastership
  // How long the master keeps a snapshot promised to a player, and a device waits for one.
  static constexpr double kSnapshotWaitSeconds = 60;
  static constexpr double kSnapshotRetrySeconds = 10;
  // A snapshot asked for and not received is asked for again this often: the ask or the answer
  // may have been lost.
  static constexpr double kSnapshotResendSeconds = 3;
  // A non-master whose stalled turn did not move after the takeover asks for the snapshot at these
  // moments after the turn timer ran out, and claims no mastership while an answer may be on its
  // way: every ask and its answer fall between the takeover (7 s) and the first claim (12 s).
  static constexpr double kStallAskSeconds[] = {7.4, 8.1, 8.8, 9.4};
  static constexpr double kStallAnswerSeconds = 2.5;  // a round trip over two slow links
  // A claim of mastership is announced again this many times, a second apart: a device that
  // missed it would follow the old master.
  static constexpr int kClaimRepeats = 2;
  // The master's account of a human's turn it took over is sent again this many times, this far
  // apart: the owner may have played the turn otherwise, its message lost on the way.
  static constexpr int kTakeoverRepeats = 5;
  static constexpr double kTakeoverRepeatSeconds = 1;
  // A device whose table shows no deal this long after it was built asks the master for it.
  static constexpr double kDealWaitSeconds = 3;
  // Longer than any wait the match itself has (turn time, takeover, every claim): a device whose
  // match has not moved for this long has lost something and asks for the snapshot.
  static constexpr double kLostProgressSeconds = 45;
  // A message number this far above the last one is not believed.
  static constexpr int kMaxMessageIdStep = 10000;
  // The generator steps a match can take: two shuffles and one per computer player's discard.
  static constexpr int kMaxSeedSteps = 1 << 18;
  // Messages held until this device's first turn, when their match can be told.
  static constexpr std::size_t kMaxEarlyMessages = 32;

  bool IsMultiplayer = false;
  std::vector<OnlinePlayerData> OnlinePlayers;  // the master's order; position k is server index k
  std::vector<OnlinePlayerData> BotPlayers;
  SeatsCallback OnlinePlayersUpdateCallback;
  // Each turn's start, before anything of it is played here (a turn counter on screen, a check).
  std::function<void(int turn)> onTurnStarted;
  int lastMessageId = 0;
  int lastRecievedTurn = 0;
  std::map<int, TurnMessage> gameData;  // by turn number
  std::vector<std::string> playedCards;  // the current turn's actions applied here
  int turnCounter = -1;
  bool isGameParsing = false;
  std::string fullData;  // the master's latest snapshot as JSON text; empty when none

  // The connection on this device, or none.
  static MultiplayerHandler* Connection();

  bool IsMaster() const;
  int GetMasterIndex() const;
  int GetServerIndex(int playerIndex) const;
  int SeatCount() const { return static_cast<int>(OnlinePlayers.size()); }
  // The seat data of a seat on this device, or none.
  OnlinePlayerData* SeatData(int seat);
  const OnlinePlayerData* SeatData(int seat) const;
  bool IsPlayerLocal(const OnlinePlayerData& player) const;

  // Called by the match logic (through the match link).
  void StartGame();
  // False when the turn's actions were already sent by another device: the local seat then waits
  // for their replay.
  bool EnableTurn(Player& player);
  // This device authors the seat's actions.
  bool CanSendCardOnServer(const Player& player) const;
  // Records and sends an action authored here; false when the caller must not perform it.
  bool PlayCard(const std::string& action);
  void AskForDiscard(Player& player);
  // The turn timer ran out on a seat that is not the local player.
  void TimeOut(Player& player);
  // An action received from another device is being performed right now.
  bool IsReplaying() const { return replayDepth_ > 0; }
  // This device found itself out of step and waits for, or applies, the master's snapshot.
  bool AwaitsRepair() const { return outOfStep_ || restoring_; }
  // A claim of mastership (its payload) from a seated user counts here: one of this device's own
  // only while it still holds that term, anyone's only once this device's match has begun and
  // when its term beats the followed master's.
  bool AcceptsClaim(const std::string& claimant, const Json& payload);
  // This device's term of mastership: the followed master's, or its own while it is master.
  int MasterTermHeld() const { return masterTerm_; }

  // Called by the command dispatch.
  void ReceiveDataFromServer(const std::string& sender, const Json& payload);
  void ReceiveFullGameData(const std::string& sender, const Json& payload);
  void ParseOnlineProfileData(const std::string& sender, const Json& list);
  void OnPlayerJoinedOrLeft(const std::string& userId, bool joined);
  void UserAskedForGameData(const std::string& userId, const Json& payload);
  void RequestedGameDataReceived(const std::string& sender, const Json& payload);

  // Called by the lobbies and the menu.
  void SetProfiles(SeatsCallback callback);
  void SaveCurrentRoomInfo();
  void ResetData();
  void Disconnect();
  // The master's seating: a random match (Part of the room's humans plus bots), or one given
  // in full. Both publish the seat list.
  void SendOnlinePlayerData(const std::string& partnerId);
  void SetSeatsAndPublish(std::vector<OnlinePlayerData> seats);
  Json GetConvertedOnlineProfileData() const;
  // The snapshot of the match as it stands, or null before turn 2.
  Json GetFullGameData() const;

  // Play again after a match: this device's wish (broadcast Y), and another seat's.
  void AskForPlayAgain();
  void OnPlayAgainEvent(const std::string& sender, const Json& payload);
  // The seat flags that play again is judged from changed: a wish, a player entering or leaving.
  std::function<void()> onSeatFlagsChanged;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void BindSeats();
  void UnbindSeats();
  bool MatchOver() const;
  std::vector<std::string> CardCodes() const;

  void ParseGameData();
  void CheckForCurrentTurnAndPlayCards();
  void DisplayCard(const std::string& action);
  void SendTurnMessage(const TurnMessage& message);
  void TakeOverLocalSeat();
  void MarkLocalSeatPlayedElsewhere();
  void AskForMissingGameData();
  void RequestSnapshot(const std::string& reason);
  void FallOutOfStep(const std::string& reason);
  void AskForTurn(int turn, double retrySeconds);
  void WatchProgress();
  bool ConflictsWithHeld(const TurnMessage& message) const;
  void ResendOwnTurn(int turn);
  void NoteSender(const std::string& sender);
  bool HoldsLaterTurn() const;
  bool OwnsSeat(const std::string& sender, int serverIndex) const;
  bool IsSeatedHumanInRoom(const std::string& userId) const;
  int ServerIndexOf(const std::string& userId) const;
  bool AcceptsAsMaster(const std::string& sender, const TurnMessage& message);
  MasterTerm FollowedMaster() const;
  void RaiseMasterTerm(const std::optional<int>& term);
  TurnMessage Stamped(TurnMessage message) const;
  bool InThisMatch(std::int32_t seed) const;
  void ReceiveDeal(const std::string& sender, const TurnMessage& message);
  void ReceiveMasterAccount(const TurnMessage& message);
  void ReceiveOwnerAccount(const std::string& sender, const TurnMessage& message);
  void BeginMatchScope();
  void RefreshSnapshot();

  engine::Routine StallWatch(int seat, int turn);
  void ChangeMaster(int& forward, int stalledSeat, bool mayClaim);
  engine::Routine SendSnapshotWhenReady(std::string userId, int generation);
  void CancelSnapshotFor(const std::string& userId);
  void CancelAllSnapshots();
  engine::Routine ParseWholeGameData(Json payload, std::string sender);
  bool ApplySnapshot(const MatchSnapshot& snapshot);
  engine::Routine ReplayNextFrame();
  engine::Routine RepeatClaim(int generation, int term);
  engine::Routine RepeatTakeover(int turn, int generation);
  void RepeatOwnAccount(int turn);
  void AnswerStaleMaster(const TurnMessage& stale);

  double RealNow() const;

  std::vector<int> subscriptions_;
  int joinSubscription_ = 0;
  int playAgainSubscription_ = 0;
  // The actions of each past turn as they were applied here, to notice a master who played one
  // otherwise.
  std::map<int, std::vector<std::string>> history_;
  // Turns the master played itself (a bot, a takeover, its own seat): their owners' accounts no
  // longer count.
  std::set<int> masterTurns_;
  // Turns whose account this master is sending again.
  std::set<int> repeatedTurns_;
  // The term of the followed master, or this device's own while it is master; 0 at each match's
  // start.
  int masterTerm_ = 0;
  // The seed at this device's first turn: every later message of the match carries one the
  // generator reaches from it. None before the first turn.
  std::optional<std::int32_t> scopeSeed_;
  std::optional<std::int32_t> previousDealSeed_;
  std::vector<std::pair<std::string, Json>> early_;
  int replayDepth_ = 0;
  bool restoring_ = false;
  bool dealStarted_ = false;
  bool outOfStep_ = false;  // the master's account contradicts what was applied: a snapshot is due
  bool wasMaster_ = false;
  int generation_ = 0;  // counts resets, so late routines of an earlier match do nothing
  std::map<int, double> askedTurns_;  // turn asked for, and when
  double snapshotAskedAt_ = -1;
  // The last moment the match moved here (a deal, a turn, an action), and what it looked like.
  double progressAt_ = 0;
  int progressTurn_ = -2;
  std::size_t progressActions_ = 0;
  bool progressDealt_ = false;
  // The last message from the master, even one that was dropped, or when it became the master.
  double masterHeardAt_ = -1;
  std::string heardMaster_;
  // The last snapshot applied here and when, to skip copies of one answer to several asks.
  std::string appliedSnapshot_;
  double appliedSnapshotAt_ = -1;
  engine::RoutineId stallWatch_;
  std::map<std::string, engine::RoutineId> snapshotWaits_;
};

}  // namespace quorrel
