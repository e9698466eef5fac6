#include "multiplayer/sync/MultiplayerDataController.h"

#include <algorithm>

#include "engine/core/Device.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MessageChecks.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/sync/RejoinInfo.h"
#include "multiplayer/sync/SeatList.h"
#include "multiplayer/sync/SeatNumbering.h"
#include "multiplayer/sync/SyncDiagnostics.h"
#include "multiplayer/sync/TurnAccount.h"
#include "table/cards/CardDeck.h"
#include "table/cards/PseudoRandom.h"
#include "table/cards/ReferenceDeck.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"
#include "table/timer/TimerHandler.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

GameController* Table() { return GameController::Instance(); }

bool IsPrefix(const std::vector<std::string>& prefix, const std::vector<std::string>& list) {
  return prefix.size() <= list.size() && std::equal(prefix.begin(), prefix.end(), list.begin());
}

void Drop(const std::string& sender, const std::string& what, const std::string& reason) {
  LogSyncDiagnostic("Dropped " + what + " from " + sender.substr(0, 40) + ": " + reason);
}

}  // namespace

// Set-up and teardown.

void MultiplayerDataController::Awake() {
  RegisterInstance(this);
  Subscribe();
}

void MultiplayerDataController::OnDestroy() {
  Unsubscribe();
  UnbindSeats();
  ClearInstance(this);
}

void MultiplayerDataController::Subscribe() {
  auto& events = MultiplayerEvents::Current();
  subscriptions_ = {
      events.OnProfileDataEvent.Subscribe([this](const std::string& s, const Json& p) { ParseOnlineProfileData(s, p); }),
      events.OnGameDataEvent.Subscribe([this](const std::string& s, const Json& p) { ReceiveDataFromServer(s, p); }),
      events.OnFullGameDataEvent.Subscribe([this](const std::string& s, const Json& p) { ReceiveFullGameData(s, p); }),
      events.OnGameDataRequestedEvent.Subscribe([this](const std::string& s, const Json& p) { UserAskedForGameData(s, p); }),
      events.OnRequestedGameDataEvent.Subscribe(
          [this](const std::string& s, const Json& p) { RequestedGameDataReceived(s, p); }),
  };
  joinSubscription_ =
      events.OnPlayerJoinedOrLeft.Subscribe([this](const std::string& user, bool joined) { OnPlayerJoinedOrLeft(user, joined); });
  playAgainSubscription_ =
      events.OnPlayAgainEvent.Subscribe([this](const std::string& s, const Json& p) { OnPlayAgainEvent(s, p); });
}

void MultiplayerDataController::Unsubscribe() {
  auto& events = MultiplayerEvents::Current();
  if (subscriptions_.size() == 5) {
    events.OnProfileDataEvent.Unsubscribe(subscriptions_[0]);
    events.OnGameDataEvent.Unsubscribe(subscriptions_[1]);
    events.OnFullGameDataEvent.Unsubscribe(subscriptions_[2]);
    events.OnGameDataRequestedEvent.Unsubscribe(subscriptions_[3]);
    events.OnRequestedGameDataEvent.Unsubscribe(subscriptions_[4]);
  }
  events.OnPlayerJoinedOrLeft.Unsubscribe(joinSubscription_);
  events.OnPlayAgainEvent.Unsubscribe(playAgainSubscription_);
  subscriptions_.clear();
}

void MultiplayerDataController::Update() {
  // A device that lost mastership no longer speaks for the match: its snapshot would be stale.
  const bool master = IsMultiplayer && IsMaster();
  if (wasMaster_ && !master) {
    fullData.clear();
    CancelAllSnapshots();
  }
  wasMaster_ = master;
  WatchProgress();
}

void MultiplayerDataController::WatchProgress() {
  const double now = RealNow();
  // A repair asked for is asked again until it comes, also once the match has ended here.
  if (outOfStep_ && IsMultiplayer && !IsMaster() && !restoring_ && Table() && snapshotAskedAt_ >= 0 &&
      now - snapshotAskedAt_ >= kSnapshotResendSeconds) {
    RequestSnapshot("The repair asked for at turn " + std::to_string(turnCounter) + " did not come.");
  }
  const bool moved = turnCounter != progressTurn_ || playedCards.size() != progressActions_ || dealStarted_ != progressDealt_;
  if (moved || !IsMultiplayer || IsMaster() || restoring_ || !Table() || MatchOver()) {
    progressAt_ = now;
    progressTurn_ = turnCounter;
    progressActions_ = playedCards.size();
    progressDealt_ = dealStarted_;
    return;
  }
  // The deal message was lost: the master keeps it to answer exactly this.
  if (!dealStarted_) {
    if (now - progressAt_ > kDealWaitSeconds) AskForTurn(-1, kDealWaitSeconds);
    return;
  }
  if (snapshotAskedAt_ >= 0 && now - snapshotAskedAt_ >= kSnapshotResendSeconds) {
    RequestSnapshot("The snapshot asked for at turn " + std::to_string(turnCounter) + " did not come.");
  } else if (snapshotAskedAt_ < 0 && now - progressAt_ > kLostProgressSeconds) {
    RequestSnapshot("Turn " + std::to_string(turnCounter) + " has not moved for a long time.");
  }
}

MultiplayerHandler* MultiplayerDataController::Connection() { return MultiplayerHandler::Instance(); }

double MultiplayerDataController::RealNow() const { return engine::CurrentDevice().GetClock().RealTime(); }

// Seats.

bool MultiplayerDataController::IsMaster() const {
  if (!IsMultiplayer) return true;
  const MultiplayerHandler* connection = Connection();
  return connection && connection->IsMaster();
}

int MultiplayerDataController::GetMasterIndex() const {
  if (!IsMultiplayer || OnlinePlayers.empty()) return 0;
  return std::max(0, OnlinePlayers.front().localIndex);
}

int MultiplayerDataController::GetServerIndex(int playerIndex) const {
  const int n = SeatCount();
  if (n == 0) return 0;
  return (((playerIndex + n - GetMasterIndex()) % n) + n) % n;
}

OnlinePlayerData* MultiplayerDataController::SeatData(int seat) {
  for (OnlinePlayerData& data : OnlinePlayers) {
    if (data.localIndex == seat) return &data;
  }
  return nullptr;
}

const OnlinePlayerData* MultiplayerDataController::SeatData(int seat) const {
  return const_cast<MultiplayerDataController*>(this)->SeatData(seat);
}

bool MultiplayerDataController::IsPlayerLocal(const OnlinePlayerData& player) const {
  if (player.userId.empty() || IsBotUserId(player.userId)) return false;
  const MultiplayerHandler* connection = Connection();
  const LocalPlayer& local = LocalPlayer::Current();
  return (connection && player.userId == connection->UserId) ||
         (!local.socialId.empty() && player.userId == local.socialId) ||
         (!local.cloudUserId.empty() && player.userId == local.cloudUserId) ||
         player.userId == engine::CurrentDevice().UniqueId();
}

void MultiplayerDataController::BindSeats() {
  GameController* table = Table();
  if (!table) return;
  for (Player* player : table->players) player->onlinePlayerData = nullptr;
  if (!IsMultiplayer) return;
  for (OnlinePlayerData& data : OnlinePlayers) {
    if (data.localIndex >= 0 && data.localIndex < table->SeatCount()) {
      table->players[static_cast<std::size_t>(data.localIndex)]->onlinePlayerData = &data;
    }
  }
}

void MultiplayerDataController::UnbindSeats() {
  if (GameController* table = Table()) {
    for (Player* player : table->players) player->onlinePlayerData = nullptr;
  }
}

bool MultiplayerDataController::MatchOver() const {
  const GameController* table = Table();
  return table && table->phase == TurnPhase::Over;
}

std::vector<std::string> MultiplayerDataController::CardCodes() const {
  std::vector<std::string> codes;
  if (const auto& deck = DeviceReferenceDeck(); deck) {
    for (const Card& card : deck.value()) codes.push_back(card.name);
  }
  return codes;
}

// The match logic's calls.

void MultiplayerDataController::StartGame() {
  BindSeats();
  if (restoring_) return;  // the snapshot being applied rebuilds the table itself
  GameController* table = Table();
  if (!table) return;
  if (IsMaster()) {
    MatchSettings::Current().DealerIndex = -1;
    dealStarted_ = true;
    const TurnMessage deal{.id = lastMessageId + 1,
                           .seed = PseudoRandom::Seed(),
                           .dealer = -1,
                           .turn = turnCounter,
                           .serverIndex = GetServerIndex(table->PlayerIndex),
                           .actions = {}};
    SendTurnMessage(deal);
    gameData[turnCounter] = deal;  // kept to answer a device whose deal message was lost
    table->InitGame();
    return;
  }
  if (!gameData.empty()) ParseGameData();
}

bool MultiplayerDataController::EnableTurn(Player& player) {
  // A turn of the table of the match before, in its last frame, is no turn of this match.
  if (!dealStarted_) return true;
  if (turnCounter == -1) turnCounter = 0;
  if (turnCounter >= 1) history_[turnCounter] = std::move(playedCards);
  ++turnCounter;
  playedCards.clear();
  // The previous turn's replay has finished once the next turn starts.
  isGameParsing = false;
  if (turnCounter == 1 && !scopeSeed_) BeginMatchScope();
  if (onTurnStarted) onTurnStarted(turnCounter);
  // From the deal on the master holds a snapshot: a device that missed the first turn's win must
  // find one.
  if (IsMaster()) RefreshSnapshot();
  if (gameData.contains(turnCounter) && player.isLocal && !IsMaster()) {
    MarkLocalSeatPlayedElsewhere();
    return false;
  }
  return true;
}

// The deal is dealt here: from now on a message can be told to be of this match or not, and what
// came before is looked at again.
void MultiplayerDataController::BeginMatchScope() {
  scopeSeed_ = PseudoRandom::Seed();
  auto early = std::move(early_);
  early_.clear();
  for (const auto& [sender, payload] : early) ReceiveDataFromServer(sender, payload);
}

void MultiplayerDataController::RefreshSnapshot() {
  const Json snapshot = GetFullGameData();
  fullData = snapshot.is_null() ? std::string() : snapshot.dump();
}

bool MultiplayerDataController::CanSendCardOnServer(const Player& player) const {
  if (!IsMultiplayer || MatchOver()) return false;
  const OnlinePlayerData* data = player.onlinePlayerData;
  if (!data) return false;
  if (player.isLocal) return !data->isTimedOut;
  return IsMaster() && data->isBot;
}

bool MultiplayerDataController::PlayCard(const std::string& action) {
  if (!IsMultiplayer) return true;
  GameController* table = Table();
  if (!table || !table->HasActivePlayer()) return false;
  Player& player = table->ActivePlayer();
  // A step that began while this device authored the seat may reach here after authorship moved
  // (a takeover, a change of master): it must neither be sent nor performed.
  if (!CanSendCardOnServer(player)) {
    LogSyncDiagnostic("Refused action " + action + " of a seat this device does not play.");
    return false;
  }
  // A step left over from the match before must not open this one.
  if (!dealStarted_ || turnCounter < 1) {
    LogSyncDiagnostic("Refused action " + action + " before the deal.");
    return false;
  }
  if (outOfStep_) {
    LogSyncDiagnostic("Refused action " + action + " while waiting for the master's snapshot.");
    return false;
  }
  if (!gameData.contains(turnCounter) || IsMaster()) {
    playedCards.push_back(action);
    ++lastMessageId;
    const TurnMessage message{.id = lastMessageId + 1,
                              .seed = PseudoRandom::Seed(),
                              .dealer = MatchSettings::Current().DealerIndex,
                              .turn = turnCounter,
                              .serverIndex = GetServerIndex(table->PlayerIndex),
                              .actions = playedCards};
    SendTurnMessage(message);
    if (IsMaster()) {
      // The master answers requests for this turn with what it decided, and shows the state
      // before the action in its snapshot.
      gameData[turnCounter] = message;
      RefreshSnapshot();
    }
    return true;
  }
  if (turnCounter > 0 && player.isLocal) {
    LogSyncDiagnostic("Trying to overwrite existing data.");
    MarkLocalSeatPlayedElsewhere();
    StartRoutine(ReplayNextFrame());
  }
  return false;
}

engine::Routine MultiplayerDataController::ReplayNextFrame() {
  const int generation = generation_;
  co_await engine::NextFrame();
  if (generation != generation_) co_return;
  isGameParsing = false;
  CheckForCurrentTurnAndPlayCards();
}

void MultiplayerDataController::AskForDiscard(Player&) {
  isGameParsing = false;
  CheckForCurrentTurnAndPlayCards();
}

void MultiplayerDataController::TimeOut(Player& player) {
  GameController* table = Table();
  if (!IsMultiplayer || !table || MatchOver()) return;
  if (stallWatch_) StopRoutine(stallWatch_);
  stallWatch_ = StartRoutine(StallWatch(player.seatIndex, turnCounter));
  // A time-out held back during a replayed draw ends that replay step: the next action, when it
  // is here already, goes on.
  if (table->IsAwaitingChoice()) {
    isGameParsing = false;
    CheckForCurrentTurnAndPlayCards();
  }
}

void MultiplayerDataController::MarkLocalSeatPlayedElsewhere() {
  if (OnlinePlayerData* local = SeatData(0)) {
    local->isTimedOut = true;
    local->isBot = true;
  }
}

// Sending and receiving per-turn messages.

void MultiplayerDataController::SendTurnMessage(const TurnMessage& message) {
  if (MultiplayerHandler* connection = Connection()) connection->SendGameData(Stamped(message).ToJson());
}

bool MultiplayerDataController::OwnsSeat(const std::string& sender, int serverIndex) const {
  if (serverIndex < 0 || serverIndex >= SeatCount()) return false;
  const OnlinePlayerData& seat = OnlinePlayers[static_cast<std::size_t>(serverIndex)];
  return !IsBotUserId(seat.userId) && seat.userId == sender;
}

int MultiplayerDataController::ServerIndexOf(const std::string& userId) const {
  for (int k = 0; k < SeatCount(); ++k) {
    if (OwnsSeat(userId, k)) return k;
  }
  return SeatCount();
}

bool MultiplayerDataController::IsSeatedHumanInRoom(const std::string& userId) const {
  const MultiplayerHandler* connection = Connection();
  if (!connection || ServerIndexOf(userId) == SeatCount()) return false;
  const auto room = connection->PlayersInRoom();
  return room.empty() || std::find(room.begin(), room.end(), userId) != room.end();
}

void MultiplayerDataController::NoteSender(const std::string& sender) {
  const MultiplayerHandler* connection = Connection();
  if (!connection) return;
  if (connection->MasterUserId != heardMaster_) {
    heardMaster_ = connection->MasterUserId;
    masterHeardAt_ = RealNow();
  }
  if (!sender.empty() && sender == connection->MasterUserId) masterHeardAt_ = RealNow();
}

MasterTerm MultiplayerDataController::FollowedMaster() const {
  const MultiplayerHandler* connection = Connection();
  return {.term = masterTerm_, .serverIndex = ServerIndexOf(connection ? connection->MasterUserId : std::string())};
}

void MultiplayerDataController::RaiseMasterTerm(const std::optional<int>& term) {
  masterTerm_ = std::max(masterTerm_, term.value_or(0));
}

// What this device sends as master carries its term; an owner's account of its own seat none.
TurnMessage MultiplayerDataController::Stamped(TurnMessage message) const {
  message.term = IsMultiplayer && IsMaster() ? std::optional<int>(masterTerm_) : std::nullopt;
  return message;
}

bool MultiplayerDataController::AcceptsClaim(const std::string& claimant, const Json& payload) {
  const MultiplayerHandler* connection = Connection();
  if (!connection) return false;
  auto term = ReadClaimTerm(payload);
  if (!term) {
    Drop(claimant, "a master change", "\"m\" " + term.error().message);
    return false;
  }
  // An own claim comes back to this device: it counts while nothing has replaced it here.
  if (claimant == connection->UserId) return connection->IsMaster() && term.value() == masterTerm_;
  // One in flight when a match ends must not crown anyone in the next.
  if (!scopeSeed_) {
    Drop(claimant, "a master change", "it was made in another match");
    return false;
  }
  if (claimant == connection->MasterUserId) {
    masterTerm_ = std::max(masterTerm_, term.value());
    return true;
  }
  if (!MasterTerm{.term = term.value(), .serverIndex = ServerIndexOf(claimant)}.Beats(FollowedMaster())) {
    Drop(claimant, "a master change",
         "its term " + std::to_string(term.value()) + " does not beat the master's term " + std::to_string(masterTerm_));
    return false;
  }
  LogSyncDiagnostic("Following " + claimant.substr(0, 40) + " as the master: it claimed term " +
                    std::to_string(term.value()) + ".");
  masterTerm_ = term.value();
  return true;
}

// Only the master plays for a seat that is not the sender's own, and only the master stamps its
// term on what it sends. A seated human whose term beats the followed master's is the master now:
// its claim was missed here, or this device was master and has been replaced. One whose term does
// not is a master whose time has passed, and what it sends is dropped.
bool MultiplayerDataController::AcceptsAsMaster(const std::string& sender, const TurnMessage& message) {
  MultiplayerHandler* connection = Connection();
  if (!connection) return false;
  if (sender == connection->MasterUserId) {
    RaiseMasterTerm(message.term);
    return true;
  }
  if (!IsSeatedHumanInRoom(sender)) return false;
  const int term = message.term.value_or(0);
  if (!MasterTerm{.term = term, .serverIndex = ServerIndexOf(sender)}.Beats(FollowedMaster())) return false;
  LogSyncDiagnostic("Following " + sender.substr(0, 40) + " as the master: it plays for the match in term " +
                    std::to_string(term) + ".");
  connection->MasterUserId = sender;
  masterTerm_ = term;
  NoteSender(sender);
  return true;
}

bool MultiplayerDataController::InThisMatch(std::int32_t seed) const {
  return scopeSeed_ && SeedFollows(*scopeSeed_, seed, kMaxSeedSteps);
}

void MultiplayerDataController::ReceiveDataFromServer(const std::string& sender, const Json& payload) {
  if (!IsMultiplayer) return;
  NoteSender(sender);
  auto read = ReadTurnMessage(payload, SeatCount(), CardCodes());
  if (!read) return Drop(sender, "a turn message", read.error().message);
  const TurnMessage& message = read.value();
  if (message.IsDeal()) return ReceiveDeal(sender, message);
  if (message.turn < 1) return Drop(sender, "a turn message", "no turn comes before the first");
  if (!scopeSeed_) {
    // Until this device's first turn the match a message belongs to cannot be told.
    if (early_.size() < kMaxEarlyMessages) early_.emplace_back(sender, payload);
    return;
  }
  if (!InThisMatch(message.seed)) return Drop(sender, "a turn message", "it is not from this match");
  const MultiplayerHandler* connection = Connection();
  const bool fromMaster = connection && sender == connection->MasterUserId;
  const bool owner = OwnsSeat(sender, message.serverIndex);
  // A seat's owner that stamps a term speaks as master: when its term has passed, what it says of
  // its own seat still counts as the owner's.
  if (fromMaster || message.term || !owner) {
    if (AcceptsAsMaster(sender, message)) {
      masterTurns_.insert(message.turn);
      return ReceiveMasterAccount(message);
    }
    if (!owner) {
      if (message.term) AnswerStaleMaster(message);
      return Drop(sender, "a turn message",
                  message.term ? "its term of mastership has passed" : "the sender does not play that seat");
    }
  }
  ReceiveOwnerAccount(sender, message);
}

// The deal comes from the master only, once per match; a late copy of the last match's deal is
// not this one's. A device still waiting for its deal follows whoever deals.
void MultiplayerDataController::ReceiveDeal(const std::string& sender, const TurnMessage& message) {
  MultiplayerHandler* connection = Connection();
  if (!connection) return;
  if (dealStarted_ || gameData.contains(-1)) return Drop(sender, "a deal", "this match is dealt already");
  if (previousDealSeed_ && message.seed == *previousDealSeed_) return Drop(sender, "a deal", "it is the deal of the match before");
  if (sender != connection->MasterUserId) {
    if (!IsSeatedHumanInRoom(sender)) return Drop(sender, "a deal", "the sender does not play that seat");
    LogSyncDiagnostic("Following " + sender.substr(0, 40) + " as the master: it dealt.");
    connection->MasterUserId = sender;
    NoteSender(sender);
  }
  RaiseMasterTerm(message.term);
  lastMessageId = message.id;
  lastRecievedTurn = message.turn;
  gameData[message.turn] = message;
  if (!isGameParsing) ParseGameData();
}

// The master's account of a turn wins over what was applied here, whatever its number: a later
// account that continues what was applied goes on from there, one that tells the turn otherwise
// means this device followed another account and is rebuilt from the master's snapshot.
void MultiplayerDataController::ReceiveMasterAccount(const TurnMessage& message) {
  lastMessageId = std::max(lastMessageId, message.id);
  const std::string otherwise = "The master played turn " + std::to_string(message.turn) + " otherwise.";
  if (message.turn < turnCounter) {
    const auto applied = history_.find(message.turn);
    if (applied != history_.end() && !IsEarlierAccount(message.actions, applied->second)) FallOutOfStep(otherwise);
    return;
  }
  lastRecievedTurn = std::max(lastRecievedTurn, message.turn);
  if (message.turn > turnCounter) {
    gameData[message.turn] = message;
    if (!isGameParsing) ParseGameData();
    return;
  }
  if (IsEarlierAccount(message.actions, playedCards) && message.actions.size() <= playedCards.size()) return;
  const auto aligned = AlignedLength(playedCards, message.actions);
  if (!aligned) return FallOutOfStep(otherwise);
  playedCards.assign(message.actions.begin(), message.actions.begin() + static_cast<std::ptrdiff_t>(*aligned));
  gameData[message.turn] = message;
  if (MatchOver() || *aligned == message.actions.size()) return;
  GameController* table = Table();
  if (table && table->PlayerIndex == 0) return TakeOverLocalSeat();
  if (!isGameParsing) ParseGameData();
}

// The owner's account of its own turn counts while the master has not played that turn.
void MultiplayerDataController::ReceiveOwnerAccount(const std::string& sender, const TurnMessage& message) {
  if (!IsMaster() && masterTurns_.contains(message.turn)) return Drop(sender, "a turn message", "the master played that turn");
  if (message.id <= lastMessageId) {
    if (IsMaster() && ConflictsWithHeld(message)) ResendOwnTurn(message.turn);
    LogSyncDiagnostic("Some old data received.");
    return;
  }
  if (message.id > lastMessageId + kMaxMessageIdStep) return Drop(sender, "a turn message", "its number jumps too far");
  if (MatchOver()) return Drop(sender, "a turn message", "the match is over");
  if (message.turn < turnCounter) {
    if (IsMaster() && ConflictsWithHeld(message)) ResendOwnTurn(message.turn);
    return Drop(sender, "a turn message", "its turn has passed");
  }
  if (message.turn == turnCounter && IsMaster() && !IsPrefix(playedCards, message.actions)) {
    // The master took this turn over; what the owner sent late does not count.
    ResendOwnTurn(message.turn);
    return Drop(sender, "a turn message", "it does not continue the turn as the master played it");
  }
  lastMessageId = message.id;
  lastRecievedTurn = message.turn;
  gameData[message.turn] = message;
  if (!isGameParsing) ParseGameData();
}

// Another device sent the actions of this device's own seat for the current turn: it took the
// turn over. Local steps stop, and the received actions are replayed in their place.
void MultiplayerDataController::TakeOverLocalSeat() {
  GameController* table = Table();
  OnlinePlayerData* local = SeatData(0);
  if (!table || !local) return;
  const bool wasOurs = !local->isTimedOut;
  MarkLocalSeatPlayedElsewhere();
  if (wasOurs && table->IsAwaitingChoice()) {
    table->StopTurnRoutines();
    table->SetDeckInteraction(false);
    table->ActivePlayer().EndPlayerInteraction();
    isGameParsing = false;
  }
  // During a draw under way the chain asks for the next action itself when it ends.
  if (table->IsAwaitingChoice() && !isGameParsing) CheckForCurrentTurnAndPlayCards();
}

void MultiplayerDataController::ParseGameData() {
  if (gameData.empty() || !IsMultiplayer) return;
  const auto found = gameData.find(turnCounter);
  if (found == gameData.end()) {
    LogSyncDiagnostic("Data not found for turn: " + std::to_string(turnCounter) + ". Ask for data from master.");
    AskForMissingGameData();
    return;
  }
  const TurnMessage& message = found->second;
  if (!message.IsDeal()) {
    if (Table()) CheckForCurrentTurnAndPlayCards();
    return;
  }
  // A deal already under way here (the master's own, or one being replayed) keeps its dealer: a
  // message that arrives meanwhile must not make this device's later messages read as deals.
  if (dealStarted_ || restoring_) return;
  // Only the deal's dealer means something here; other messages carry the sender's own seat.
  MatchSettings::Current().DealerIndex = -1;
  GameController* table = Table();
  if (!table) return;
  dealStarted_ = true;
  isGameParsing = true;
  PseudoRandom::SetSeed(message.seed);
  table->InitGame();
}

void MultiplayerDataController::CheckForCurrentTurnAndPlayCards() {
  // Out of step, nothing more is played on a table the master's snapshot replaces.
  if (isGameParsing || restoring_ || outOfStep_) return;
  const auto found = gameData.find(turnCounter);
  if (found == gameData.end()) return;
  const TurnMessage& message = found->second;
  if (message.turn != turnCounter || message.IsDeal()) return;
  GameController* table = Table();
  if (!table || !table->HasActivePlayer() || MatchOver()) return;
  PseudoRandom::SetSeed(message.seed);
  if (!IsPrefix(playedCards, message.actions)) {
    FallOutOfStep("The actions of turn " + std::to_string(turnCounter) + " do not continue those applied here.");
    return;
  }
  if (playedCards.size() >= message.actions.size()) {
    // Later turns are here while this one waits for more: its last message was lost.
    if (HoldsLaterTurn()) AskForMissingGameData();
    return;
  }
  if (SeatOfServerIndex(message.serverIndex, GetMasterIndex(), SeatCount()) != table->PlayerIndex) {
    FallOutOfStep("Unmatched player index: " + std::to_string(table->PlayerIndex) + ". Should construct the whole game.");
    return;
  }
  DisplayCard(message.actions[playedCards.size()]);
}

void MultiplayerDataController::DisplayCard(const std::string& action) {
  GameController* table = Table();
  if (!table || !table->HasActivePlayer()) return;
  playedCards.push_back(action);
  isGameParsing = true;
  if (IsMaster()) RefreshSnapshot();
  ++replayDepth_;
  const bool performed = table->ActivePlayer().PlayCard(action);
  --replayDepth_;
  if (performed) return;
  // The action does not fit the turn as this device has it: this device is out of step.
  playedCards.pop_back();
  isGameParsing = false;
  const std::string reason = "Refused the replayed action " + action + " of turn " + std::to_string(turnCounter) + ".";
  if (IsMaster()) {
    LogSyncDiagnostic(reason);
  } else {
    FallOutOfStep(reason);
  }
}

// Missing data and snapshots.

void MultiplayerDataController::AskForMissingGameData() {
  MultiplayerHandler* connection = Connection();
  // Also the deal and turn 1: one lost message must not leave a device without its match.
  if (!connection || IsMaster() || lastRecievedTurn < turnCounter) return;
  // One request per turn at a time; asked again when the answer did not come.
  AskForTurn(turnCounter, kSnapshotRetrySeconds);
}

// This device applied an account of the match that the master's contradicts: it stops playing and
// waits for the master's snapshot.
void MultiplayerDataController::FallOutOfStep(const std::string& reason) {
  if (IsMaster()) return LogSyncDiagnostic(reason);
  outOfStep_ = true;
  RequestSnapshot(reason);
}

// Asks the master for a turn nobody has played yet: it answers with its snapshot.
void MultiplayerDataController::RequestSnapshot(const std::string& reason) {
  LogSyncDiagnostic(reason);
  MultiplayerHandler* connection = Connection();
  if (!connection || IsMaster() || connection->MasterUserId.empty()) return;
  const double now = RealNow();
  if (snapshotAskedAt_ >= 0 && now - snapshotAskedAt_ < kSnapshotResendSeconds) return;
  snapshotAskedAt_ = now;
  int latest = std::max(turnCounter, lastRecievedTurn);
  if (!gameData.empty()) latest = std::max(latest, gameData.rbegin()->first);
  const int ahead = latest + 1;
  askedTurns_[ahead] = now;
  connection->RequestGameData(connection->MasterUserId, Json{{"c", std::to_string(ahead)}});
}

void MultiplayerDataController::AskForTurn(int turn, double retrySeconds) {
  MultiplayerHandler* connection = Connection();
  if (!connection || IsMaster() || connection->MasterUserId.empty()) return;
  const double now = RealNow();
  if (const auto asked = askedTurns_.find(turn); asked != askedTurns_.end() && now - asked->second < retrySeconds) return;
  askedTurns_[turn] = now;
  connection->RequestGameData(connection->MasterUserId, Json{{"c", std::to_string(turn)}});
}

// The message tells a story of its turn that what this device holds for it does not continue.
bool MultiplayerDataController::ConflictsWithHeld(const TurnMessage& message) const {
  const auto held = gameData.find(message.turn);
  return held != gameData.end() && !held->second.IsDeal() && !IsEarlierAccount(message.actions, held->second.actions) &&
         !IsEarlierAccount(held->second.actions, message.actions);
}

// An owner's late account of a turn the master played otherwise: devices that lost the master's
// account followed the owner's, and only the master's account, sent again, shows them they did.
void MultiplayerDataController::ResendOwnTurn(int turn) {
  const auto own = gameData.find(turn);
  if (own == gameData.end() || !IsMaster()) return;
  LogSyncDiagnostic("Turn " + std::to_string(turn) + " sent again: its owner played it otherwise.");
  SendTurnMessage(own->second);
}

bool MultiplayerDataController::HoldsLaterTurn() const {
  return !gameData.empty() && gameData.rbegin()->first > turnCounter;
}

void MultiplayerDataController::UserAskedForGameData(const std::string& userId, const Json& payload) {
  if (!IsMultiplayer || !IsMaster()) return Drop(userId, "a data request", "this device is not the master");
  const bool seated = std::any_of(OnlinePlayers.begin(), OnlinePlayers.end(),
                                  [&](const OnlinePlayerData& seat) { return !IsBotUserId(seat.userId) && seat.userId == userId; });
  if (!seated) return Drop(userId, "a data request", "the sender holds no seat");
  auto turn = ReadWholeNumber(payload.is_object() && payload.contains("c") ? payload["c"] : Json(), -1, MessageLimits::kMaxTurn);
  if (!turn) return Drop(userId, "a data request", "\"c\" " + turn.error().message);
  const auto found = gameData.find(static_cast<int>(turn.value()));
  MultiplayerHandler* connection = Connection();
  if (found != gameData.end() && connection) {
    connection->SendGameData(userId, Stamped(found->second).ToJson());
    return;
  }
  CancelSnapshotFor(userId);
  snapshotWaits_[userId] = StartRoutine(SendSnapshotWhenReady(userId, generation_));
}

void MultiplayerDataController::RequestedGameDataReceived(const std::string& sender, const Json& payload) {
  NoteSender(sender);
  const MultiplayerHandler* connection = Connection();
  if (!IsMultiplayer || !connection || sender != connection->MasterUserId) {
    return Drop(sender, "an answer with turn data", "it is not from the master");
  }
  auto read = ReadTurnMessage(payload, SeatCount(), CardCodes());
  if (!read) return Drop(sender, "an answer with turn data", read.error().message);
  TurnMessage& message = read.value();
  if (!askedTurns_.contains(message.turn)) return Drop(sender, "an answer with turn data", "that turn was not asked for");
  if (message.IsDeal()) return ReceiveDeal(sender, message);
  if (!InThisMatch(message.seed)) return Drop(sender, "an answer with turn data", "it is not from this match");
  RaiseMasterTerm(message.term);
  // An answer completes what this device holds of the turn; it never takes actions back.
  const auto held = gameData.find(message.turn);
  if (held != gameData.end() && (held->second.actions.size() >= message.actions.size() ||
                                 !IsPrefix(held->second.actions, message.actions))) {
    return;
  }
  if (message.turn == turnCounter && !AlignedLength(playedCards, message.actions)) return;
  gameData[message.turn] = std::move(message);
  if (!isGameParsing) ParseGameData();
}

engine::Routine MultiplayerDataController::SendSnapshotWhenReady(std::string userId, int generation) {
  const double deadline = RealNow() + kSnapshotWaitSeconds;
  co_await engine::WaitUntil([this, generation, deadline] {
    return !fullData.empty() || generation != generation_ || !IsMaster() || RealNow() > deadline;
  });
  snapshotWaits_.erase(userId);
  if (generation != generation_ || !IsMaster() || fullData.empty()) co_return;
  if (MultiplayerHandler* connection = Connection()) connection->SendFullGameData(userId, Json::parse(fullData));
}

void MultiplayerDataController::CancelSnapshotFor(const std::string& userId) {
  const auto found = snapshotWaits_.find(userId);
  if (found == snapshotWaits_.end()) return;
  StopRoutine(found->second);
  snapshotWaits_.erase(found);
}

void MultiplayerDataController::CancelAllSnapshots() {
  for (const auto& [user, routine] : snapshotWaits_) StopRoutine(routine);
  snapshotWaits_.clear();
}

Json MultiplayerDataController::GetFullGameData() const {
  const GameController* table = Table();
  if (turnCounter < 1 || !table || !table->HasActivePlayer()) return nullptr;
  MatchSnapshot snapshot;
  snapshot.turn = TurnMessage{.id = lastMessageId + 1,
                              .seed = PseudoRandom::Seed(),
                              .dealer = MatchSettings::Current().DealerIndex,
                              .turn = turnCounter,
                              .serverIndex = GetServerIndex(table->PlayerIndex),
                              .actions = playedCards,
                              .term = IsMaster() ? std::optional<int>(masterTerm_) : std::nullopt};
  if (const auto* pile = TableHandler::Instance()) snapshot.pile = pile->SerializeTable();
  if (const auto* deck = CardDeck::Instance()) snapshot.deck = deck->SerializeDeck();
  for (const OnlinePlayerData& seat : OnlinePlayers) {
    const int local = seat.localIndex;
    snapshot.hands.push_back(local >= 0 && local < table->SeatCount()
                                 ? table->players[static_cast<std::size_t>(local)]->hand->SerializeHand()
                                 : std::vector<std::string>{});
  }
  snapshot.seatState = table->ActivePlayer().SerializePlayer();
  snapshot.direction = table->PlayDirection;
  return snapshot.ToJson();
}

void MultiplayerDataController::ReceiveFullGameData(const std::string& sender, const Json& payload) {
  NoteSender(sender);
  const MultiplayerHandler* connection = Connection();
  if (!connection || sender != connection->MasterUserId) return Drop(sender, "a snapshot", "it is not from the master");
  if (restoring_) return Drop(sender, "a snapshot", "a snapshot is being applied");
  // A late answer must not tear down a match that has ended here; one asked for repairs it.
  if (MatchOver() && snapshotAskedAt_ < 0) return Drop(sender, "a snapshot", "the match is over");
  // A table waiting for its deal asked for no snapshot: this one is a late answer from the match
  // before.
  if (Table() && !dealStarted_ && snapshotAskedAt_ < 0) return Drop(sender, "a snapshot", "it is from another match");
  // Several asks bring several copies of one answer; it is applied once.
  if (RealNow() - appliedSnapshotAt_ < kStallAnswerSeconds && payload.dump() == appliedSnapshot_) {
    return Drop(sender, "a snapshot", "it was applied already");
  }
  StartRoutine(ParseWholeGameData(payload, sender));
}

engine::Routine MultiplayerDataController::ParseWholeGameData(Json payload, std::string sender) {
  restoring_ = true;
  const int generation = generation_;
  // The master sends its seat list before the snapshot, by another path.
  const double deadline = RealNow() + kSnapshotWaitSeconds;
  co_await engine::WaitUntil([this, deadline] { return !OnlinePlayers.empty() || RealNow() > deadline; });
  auto read = ReadMatchSnapshot(payload, SeatCount(), CardCodes());
  if (generation != generation_ || !read) {
    restoring_ = false;
    if (!read) {
      snapshotAskedAt_ = -1;
      RequestSnapshot("Dropped a snapshot from " + sender.substr(0, 40) + ": " + read.error().message);
    }
    co_return;
  }
  appliedSnapshot_ = payload.dump();
  appliedSnapshotAt_ = RealNow();
  const MatchSnapshot snapshot = std::move(read.value());
  if (scopeSeed_ && !InThisMatch(snapshot.turn.seed)) {
    restoring_ = false;
    Drop(sender, "a snapshot", "it is not from this match");
    co_return;
  }
  // An answer that left the master before what was applied here since is no repair: in step, this
  // device is further on.
  const bool behind = snapshot.turn.turn < turnCounter ||
                      (snapshot.turn.turn == turnCounter && IsEarlierAccount(snapshot.turn.actions, playedCards));
  if (!outOfStep_ && dealStarted_ && Table() && behind) {
    restoring_ = false;
    snapshotAskedAt_ = -1;
    Drop(sender, "a snapshot", "this device is further on");
    co_return;
  }
  lastMessageId = std::max(lastMessageId, snapshot.turn.id);
  RaiseMasterTerm(snapshot.turn.term);

  if (!IsMultiplayer) {
    // After a restart the rules of the match come from the rejoin keys.
    const RejoinInfo info = RejoinInfo::Load(engine::CurrentDevice().Settings());
    MatchSettings::Current().IsWildCardEnabled = info.isWildEnabled;
    MatchSettings::Current().Is2v2 = info.is2v2;
  }
  IsMultiplayer = true;
  if (stallWatch_) StopRoutine(stallWatch_);
  engine::CurrentDevice().Scenes().LoadScene(kTableSceneName);
  co_await engine::NextFrame();
  co_await engine::WaitUntil([] { return Table() != nullptr; });
  co_await engine::NextFrame();
  restoring_ = false;
  if (generation != generation_) co_return;
  if (!ApplySnapshot(snapshot)) {
    snapshotAskedAt_ = -1;
    RequestSnapshot("A snapshot could not be applied.");
  }
}

bool MultiplayerDataController::ApplySnapshot(const MatchSnapshot& snapshot) {
  GameController* table = Table();
  CardDeck* deck = CardDeck::Instance();
  TableHandler* pile = TableHandler::Instance();
  if (!table || !deck || !pile || SeatCount() != table->SeatCount()) return false;
  BindSeats();
  MatchSettings::Current().DealerIndex = snapshot.turn.dealer;
  for (Player* player : table->players) player->hand->Reset();
  for (int k = 0; k < SeatCount(); ++k) {
    const int seat = OnlinePlayers[static_cast<std::size_t>(k)].localIndex;
    Player& player = *table->players[static_cast<std::size_t>(seat)];
    for (const std::string& code : snapshot.hands[static_cast<std::size_t>(k)]) {
      table->AddCardToPlayer(seat, deck->GetCardFromReferenceDeck(code), false);
    }
    if (player.ShowsItsCards()) {
      player.hand->SortCards();
      player.hand->ShowCards();
    }
  }
  if (!pile->SetTable(snapshot.pile) || !deck->SetDeck(snapshot.deck)) return false;

  turnCounter = snapshot.turn.turn;
  table->PlayerIndex = SeatOfServerIndex(snapshot.turn.serverIndex, GetMasterIndex(), SeatCount());
  Player& active = table->ActivePlayer();
  if (!snapshot.seatState.is_null()) active.SetCurrentPlayerData(snapshot.seatState);
  // The master plays this device's seat for the rest of the turn; it is handed back at the next.
  if (table->PlayerIndex == 0) MarkLocalSeatPlayedElsewhere();
  PseudoRandom::SetSeed(snapshot.turn.seed);
  table->PlayDirection = snapshot.direction;

  // Messages of this turn or later that came meanwhile stay; older ones no longer matter, nor what
  // was applied here before.
  std::erase_if(gameData, [&](const auto& entry) { return entry.first < turnCounter; });
  std::erase_if(masterTurns_, [&](int turn) { return turn < turnCounter; });
  history_.clear();
  if (!scopeSeed_) scopeSeed_ = snapshot.turn.seed;
  early_.clear();
  if (!gameData.contains(turnCounter) || !IsPrefix(snapshot.turn.actions, gameData[turnCounter].actions)) {
    gameData[turnCounter] = snapshot.turn;
  }
  dealStarted_ = true;
  outOfStep_ = false;
  askedTurns_.clear();
  snapshotAskedAt_ = -1;
  playedCards = snapshot.turn.actions;
  // The snapshot shows the turn as far as the master had it when it answered; the rest of the
  // turn may have gone out meanwhile, to be lost like what made this device ask.
  AskForTurn(turnCounter, 0);
  engine::DeviceLog().Info("Match restored from the master's snapshot at turn " + std::to_string(turnCounter));
  ++table->turnSerial;
  table->phase = active.hand->AvailableCardCount() == 5 ? TurnPhase::AwaitingDraw : TurnPhase::AwaitingDiscard;
  active.ShowHideTurnIndicator(true);
  if (auto* timer = TimerHandler::Instance()) timer->ShowTimer();
  if (playedCards.empty()) {
    active.AskForDiscard();
    return true;
  }
  const std::string last = playedCards.back();
  playedCards.pop_back();
  isGameParsing = false;
  DisplayCard(last);
  return true;
}

// The stalled-turn watch.

engine::Routine MultiplayerDataController::StallWatch(int seat, int turn) {
  const int generation = generation_;
  const auto stalled = [this, seat, turn, generation] {
    const GameController* table = Table();
    return generation == generation_ && table && table->PlayerIndex == seat && turnCounter == turn &&
           table->phase != TurnPhase::Over && !restoring_;
  };
  const double ranOut = RealNow();
  const std::size_t actionsAtRunOut = playedCards.size();
  double deadline = ranOut + kTakeOverSeconds;
  int forward = 0;
  std::size_t asks = 0;
  double askedAt = -1;
  while (stalled() && (RealNow() < deadline || !IsMaster())) {
    // The master's takeover should have arrived by now: when nothing came, this device may be the
    // one out of step (a lost message of this turn), so it asks before anybody claims.
    if (asks < std::size(kStallAskSeconds) && RealNow() > ranOut + kStallAskSeconds[asks]) {
      ++asks;
      if (playedCards.size() == actionsAtRunOut && !IsMaster()) {
        askedAt = RealNow();
        snapshotAskedAt_ = -1;
        RequestSnapshot("Turn " + std::to_string(turn) + " did not move after its time ran out.");
      }
    }
    if (RealNow() > deadline + kClaimSeconds) {
      deadline = RealNow();
      // A master heard from since the turn stalled is alive and this device is the one behind;
      // one that may only be slow to answer is not replaced either: a claim would split the match.
      const bool masterSilent = masterHeardAt_ < ranOut;
      const bool answerDue = askedAt >= 0 && RealNow() - askedAt < kStallAnswerSeconds;
      if (!masterSilent && !IsMaster()) {
        snapshotAskedAt_ = -1;
        RequestSnapshot("The master is there but turn " + std::to_string(turn) + " did not move here.");
      }
      ChangeMaster(forward, seat, masterSilent && !answerDue);
    }
    co_await engine::NextFrame();
  }
  if (!stalled()) co_return;
  if (OnlinePlayerData* data = SeatData(seat); data && !data->isBot) {
    data->isTimedOut = true;
    data->isBot = true;
    // The owner may have played the turn with its message lost on the way here.
    RepeatOwnAccount(turn);
  }
  Table()->PerformTimeOutAction();
}

// A master whose term has passed played a turn this master plays or played: the devices that
// followed it until they learnt of the new term hold its account, and only this master's, sent
// until it cannot be lost, shows them it was otherwise. Also when this master has not yet
// played as far: its account is sent as it stands at each repeat.
void MultiplayerDataController::AnswerStaleMaster(const TurnMessage& stale) {
  if (!IsMaster() || stale.turn < 1) return;
  const auto held = gameData.find(stale.turn);
  if (held != gameData.end() && IsEarlierAccount(stale.actions, held->second.actions)) return;
  LogSyncDiagnostic("Turn " + std::to_string(stale.turn) + " was played by a master whose term has passed; sent again.");
  RepeatOwnAccount(stale.turn);
}

void MultiplayerDataController::RepeatOwnAccount(int turn) {
  if (repeatedTurns_.insert(turn).second) StartRoutine(RepeatTakeover(turn, generation_));
}

// A takeover of a human's turn may tell it otherwise than its owner did, and devices that missed
// the master's account follow the owner's: the master's account is sent again, a while apart, so
// that every device learns it even over a lossy link (and finds it contradicts what it applied).
engine::Routine MultiplayerDataController::RepeatTakeover(int turn, int generation) {
  for (int k = 0; k < kTakeoverRepeats; ++k) {
    co_await engine::WaitForRealSeconds(kTakeoverRepeatSeconds);
    if (generation != generation_ || !IsMaster()) break;
    if (const auto account = gameData.find(turn); account != gameData.end()) SendTurnMessage(account->second);
  }
  if (generation == generation_) repeatedTurns_.erase(turn);
}

void MultiplayerDataController::ChangeMaster(int& forward, int stalledSeat, bool mayClaim) {
  const int n = SeatCount();
  MultiplayerHandler* connection = Connection();
  if (n == 0 || !connection) return;
  // A device that holds a later turn is behind, not the others: it catches up instead.
  if (HoldsLaterTurn()) {
    RequestSnapshot("Turn " + std::to_string(turnCounter) + " is behind the data received; no claim.");
    return;
  }
  for (int tries = 0; tries < n; ++tries) {
    const int candidate = (stalledSeat + forward + 1) % n;
    ++forward;
    const OnlinePlayerData* data = SeatData(candidate);
    if (!data || data->isBot) continue;
    // The local network's host stays master for the whole match.
    if (candidate == 0 && mayClaim && !connection->IsLan()) {
      // A new term, above every one known here: it beats the master it replaces on every device.
      masterTerm_ = std::min(masterTerm_ + 1, kMaxMasterTerm);
      connection->MakeMeMaster(ClaimPayload(masterTerm_));
      StartRoutine(RepeatClaim(generation_, masterTerm_));
    }
    return;
  }
}

engine::Routine MultiplayerDataController::RepeatClaim(int generation, int term) {
  for (int k = 0; k < kClaimRepeats; ++k) {
    co_await engine::WaitForRealSeconds(1);
    MultiplayerHandler* connection = Connection();
    if (generation != generation_ || !connection || !connection->IsMaster() || masterTerm_ != term) co_return;
    connection->MakeMeMaster(ClaimPayload(term));
  }
}

// Seat lists.

void MultiplayerDataController::ParseOnlineProfileData(const std::string& sender, const Json& list) {
  MultiplayerHandler* connection = Connection();
  if (!connection) return;
  auto read = ReadSeatList(list);
  if (!read) return Drop(sender, "a seat list", read.error().message);
  SeatListMessage& message = read.value();
  const auto room = connection->PlayersInRoom();
  const bool masterPresent = !connection->MasterUserId.empty() &&
                             (room.empty() || std::find(room.begin(), room.end(), connection->MasterUserId) != room.end());
  const bool allowed = masterPresent ? sender == connection->MasterUserId : sender == message.masterUserId;
  if (!allowed) return Drop(sender, "a seat list", "only the master seats the players");
  if (!message.masterUserId.empty() && message.masterUserId != sender) {
    return Drop(sender, "a seat list", "it names another master");
  }
  if (std::none_of(message.seats.begin(), message.seats.end(), [&](const auto& seat) { return IsPlayerLocal(seat); })) {
    return Drop(sender, "a seat list", "this device holds no seat in it");
  }

  const bool sameSeats = message.seats.size() == OnlinePlayers.size() &&
                         std::equal(message.seats.begin(), message.seats.end(), OnlinePlayers.begin(),
                                    [](const auto& a, const auto& b) { return a.userId == b.userId; });
  if (sameSeats) {
    // A repeated list during the match keeps what this device knows of each seat.
    for (std::size_t k = 0; k < OnlinePlayers.size(); ++k) OnlinePlayers[k].profile = message.seats[k].profile;
  } else {
    OnlinePlayers = std::move(message.seats);
    NumberSeats(OnlinePlayers, [this](const OnlinePlayerData& seat) { return IsPlayerLocal(seat); });
    BindSeats();
  }
  if (!message.masterUserId.empty()) connection->MasterUserId = message.masterUserId;
  if (OnlinePlayersUpdateCallback) OnlinePlayersUpdateCallback(OnlinePlayers);
}

void MultiplayerDataController::SetProfiles(SeatsCallback callback) {
  OnlinePlayersUpdateCallback = std::move(callback);
  if (OnlinePlayersUpdateCallback && !OnlinePlayers.empty()) OnlinePlayersUpdateCallback(OnlinePlayers);
}

Json MultiplayerDataController::GetConvertedOnlineProfileData() const {
  const MultiplayerHandler* connection = Connection();
  return WriteSeatList(OnlinePlayers, connection ? connection->MasterUserId : std::string());
}

void MultiplayerDataController::SetSeatsAndPublish(std::vector<OnlinePlayerData> seats) {
  OnlinePlayers = std::move(seats);
  NumberSeats(OnlinePlayers, [this](const OnlinePlayerData& seat) { return IsPlayerLocal(seat); });
  BindSeats();
  if (MultiplayerHandler* connection = Connection()) connection->SendOnlinePlayersProfiles(GetConvertedOnlineProfileData());
  if (OnlinePlayersUpdateCallback) OnlinePlayersUpdateCallback(OnlinePlayers);
}

void MultiplayerDataController::SendOnlinePlayerData(const std::string& partnerId) {
  MultiplayerHandler* connection = Connection();
  if (!connection) return;
  MakeOrRenumberBotSeats(BotPlayers);
  OnlinePlayerData own;
  own.userId = connection->UserId;
  own.profile = LocalPlayer::Current().shortProfile;
  std::vector<OnlinePlayerData> others;
  for (const std::string& user : connection->PlayersInRoom()) {
    if (user == connection->UserId) continue;
    if (const auto details = connection->PlayersData.find(user); details != connection->PlayersData.end()) {
      others.push_back(details->second);
    }
  }
  SetSeatsAndPublish(GenerateRandomMatchSeats(own, others, BotPlayers, partnerId));
}

void MultiplayerDataController::OnPlayerJoinedOrLeft(const std::string& userId, bool joined) {
  if (!IsMultiplayer) return;
  if (!joined) CancelSnapshotFor(userId);
  if (Table() && joined && IsMaster()) {
    if (MultiplayerHandler* connection = Connection()) connection->SendOnlinePlayersProfiles(GetConvertedOnlineProfileData());
    CancelSnapshotFor(userId);
    snapshotWaits_[userId] = StartRoutine(SendSnapshotWhenReady(userId, generation_));
  }
  const auto seat = std::find_if(OnlinePlayers.begin(), OnlinePlayers.end(),
                                 [&](const OnlinePlayerData& data) { return !IsBotUserId(data.userId) && data.userId == userId; });
  if (seat == OnlinePlayers.end()) return;
  seat->isConnected = joined;
  // A player who returns while the master plays its turn (timed out, or a bot while it was away)
  // gets the seat back at its next turn: the master's steps of this turn go on.
  const GameController* table = Table();
  const bool playedForOnTurn =
      joined && table && table->PlayerIndex == seat->localIndex && (seat->isTimedOut || seat->isBot);
  if (playedForOnTurn) {
    seat->isTimedOut = true;
  } else {
    seat->isBot = false;
  }
  if (onSeatFlagsChanged) onSeatFlagsChanged();
}

// Play again.

void MultiplayerDataController::AskForPlayAgain() {
  if (MultiplayerHandler* connection = Connection()) connection->SendPlayAgainCommand();
  for (OnlinePlayerData& seat : OnlinePlayers) {
    if (IsPlayerLocal(seat)) seat.hasAskedForPlayAgain = true;
  }
}

void MultiplayerDataController::OnPlayAgainEvent(const std::string& sender, const Json&) {
  if (!Table() || OnlinePlayers.empty()) return;
  // The wish is the sender's own: the transport names it, and only a seated human may ask.
  const auto seat = std::find_if(OnlinePlayers.begin(), OnlinePlayers.end(), [&](const OnlinePlayerData& data) {
    return !IsBotUserId(data.userId) && data.userId == sender;
  });
  if (seat == OnlinePlayers.end()) return Drop(sender, "a play-again wish", "the sender holds no seat");
  seat->hasAskedForPlayAgain = true;
  if (onSeatFlagsChanged) onSeatFlagsChanged();
}

// Rejoin keys and resets.

void MultiplayerDataController::SaveCurrentRoomInfo() {
  MultiplayerHandler* connection = Connection();
  const bool lan = connection && connection->IsLan();
  RejoinInfo info;
  // The local network has no way back into a room.
  info.currentRoom = connection && !lan ? connection->RoomName : std::string();
  info.isWildEnabled = MatchSettings::Current().IsWildCardEnabled;
  info.is2v2 = MatchSettings::Current().Is2v2;
  info.matchStartTime = DeviceTimeMs();
  info.cloudRegion = connection && !lan ? connection->GetCloudRegion() : std::string();
  info.Save(engine::CurrentDevice().Settings());
}

void MultiplayerDataController::ResetData() {
  if (const auto deal = gameData.find(-1); deal != gameData.end()) previousDealSeed_ = deal->second.seed;
  history_.clear();
  masterTurns_.clear();
  repeatedTurns_.clear();
  // Every device starts the match following the same master, which it begins with as term 0.
  masterTerm_ = 0;
  scopeSeed_.reset();
  early_.clear();
  lastMessageId = 0;
  lastRecievedTurn = 0;
  gameData.clear();
  playedCards.clear();
  turnCounter = -1;
  isGameParsing = false;
  fullData.clear();
  for (OnlinePlayerData& seat : OnlinePlayers) seat.hasAskedForPlayAgain = false;
  ++generation_;
  restoring_ = false;
  dealStarted_ = false;
  outOfStep_ = false;
  askedTurns_.clear();
  snapshotAskedAt_ = -1;
  masterHeardAt_ = RealNow();
  appliedSnapshot_.clear();
  appliedSnapshotAt_ = -1;
  if (stallWatch_) StopRoutine(stallWatch_);
  stallWatch_ = {};
  CancelAllSnapshots();
}

void MultiplayerDataController::Disconnect() {
  UnbindSeats();
  BotPlayers.clear();
  OnlinePlayers.clear();
  ResetData();
  OnlinePlayersUpdateCallback = nullptr;
  if (IsMultiplayer) {
    if (MultiplayerHandler* connection = Connection()) connection->Disconnect();
  }
}

}  // namespace quorrel
