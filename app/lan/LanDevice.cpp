/*
 * Runs one device of a local-network game, as host or joiner, in real time until an exit code is
 * set. Network events only update the session's flags and lists or send a reply, and the step
 * taken after each device frame judges them: the host seats players, starts matches and says
 * farewell, while a joiner watches for a lost host or a timeout. Moves, wins and the turn cap come
 * in through the match observer and the controller's turn callback, and both endings go through
 * the same decision, which prints the state hash.
 */
#include "app/lan/LanDevice.h"

#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "lan/LanConnection.h"
#include "lan/LocalMultiplayerHandler.h"
#include "lan/LocalNetworkDiscovery.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/sync/MatchDevice.h"
#include "multiplayer/sync/DeviceMatchState.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "shell/screens/ScreenComponents.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Players besides the host: SeatPlayersAndStart adds the host's own seat, which makes four.
constexpr int kPlayersToStart = 3;
constexpr double kPlayAgainDelaySeconds = 1;
// Long enough for the last messages to leave before the connections close.
constexpr double kFarewellSeconds = 0.5;
constexpr auto kFrame = std::chrono::milliseconds(2);

// Holds the device, the network connection and the progress of the matches. Its handlers capture
// this, so it must stay at one address and take them back before it goes.
class LanSession final : public MatchObserver {
 public:
  // device_ and scope_ are built in the initializer list, so the device is current before the body
  // sets up the match and subscribes. The network is opened later, in Run, when the handlers are
  // already in place.
  LanSession(const LanDeviceOptions& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), device_({.name = options.host ? "lan-host" : "lan-join"}), scope_(device_) {
    RegisterScreenComponents();
    engine::GameObject& carrier = SetUpMatchDevice(
        device_, {.wild = options.wild, .team = options.team, .mode = GameMode::LAN, .playerName = options.host ? "Host" : "Guest"});
    controller_ = &carrier.AddComponent<MultiplayerDataController>();
    controller_->onTurnStarted = [this](int turn) { OnTurnStarted(turn); };
    MatchObservers::Add(this);
    auto& events = MultiplayerHandler::Events();
    subscriptions_.details = events.OnUserDetailsEvent.Subscribe([this](const std::string& user, const Json&) { Invite(user); });
    subscriptions_.answer = events.OnUserInvitationResponseEvent.Subscribe(
        [this](const std::string& user, const Json& answer) { OnInvitationAnswer(user, answer); });
    subscriptions_.joined = events.OnPlayerJoinedOrLeft.Subscribe([this](const std::string& user, bool joined) {
      if (!joined) OnLeft(user);
    });
    // A set, so a player who asks twice counts once.
    subscriptions_.playAgain =
        events.OnPlayAgainEvent.Subscribe([this](const std::string& user, const Json&) { playAgain_.insert(user); });
    subscriptions_.load = events.OnLoadSceneEvent.Subscribe([this](const std::string& user, const Json&) { OnLoadScene(user); });
    // A joiner hears of nobody's status but its host's: the others come through it.
    subscriptions_.status = events.OnUserStatusEvent.Subscribe([this](const std::string&, int status) {
      if (!options_.host && status == MultiplayerHandler::kOffline) hostLost_ = true;
    });
    subscriptions_.heard = LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Subscribe([this](const HeardHosts& hosts) { OnHeard(hosts); });
  }

  // The body runs before the members are destroyed, so the device and its scope still exist while
  // the handlers are withdrawn.
  ~LanSession() override {
    auto& events = MultiplayerHandler::Events();
    events.OnUserDetailsEvent.Unsubscribe(subscriptions_.details);
    events.OnUserInvitationResponseEvent.Unsubscribe(subscriptions_.answer);
    events.OnPlayerJoinedOrLeft.Unsubscribe(subscriptions_.joined);
    events.OnPlayAgainEvent.Unsubscribe(subscriptions_.playAgain);
    events.OnLoadSceneEvent.Unsubscribe(subscriptions_.load);
    events.OnUserStatusEvent.Unsubscribe(subscriptions_.status);
    LocalMultiplayerHandler::LanEvents().OnBroadcastEvent.Unsubscribe(subscriptions_.heard);
    MatchObservers::Remove(this);
  }

  // Connects, joins at once if an address was given, then loops until some step or handler sets
  // exitCode_.
  int Run() {
    connection_ = ConnectToLAN(options_.host ? LocalMultiplayerHandler::kHost : LocalMultiplayerHandler::kClient);
    discovery_ = connection_ ? connection_->Discovery() : nullptr;
    // A failed connection leaves discovery_ null, so this one test covers both a missing
    // connection and a port that did not open.
    if (!discovery_ || !discovery_->IsRunning) return Fail("the local network port cannot be opened (see the log)");
    // The option holds no port; the one this device's own discovery uses is appended.
    if (!options_.host && !options_.hostAddress.empty()) Join(options_.hostAddress + ":" + std::to_string(discovery_->port));
    auto last = Clock::now();
    while (!exitCode_) {
      std::this_thread::sleep_for(kFrame);
      const auto now = Clock::now();
      // The step is the time measured since the last one, not the nominal frame: a sleep that
      // takes 5 ms instead of 2 moves the clock by 0.005 s.
      device_.Step(std::chrono::duration<double>(now - last).count());
      last = now;
      PressPlayForLocalSeat();
      options_.host ? HostStep() : JoinerStep();
    }
    return *exitCode_;
  }

  // MatchObserver.
  // Turns as the match data numbers them: a device restored from a snapshot numbers alike.
  void OnMove(int /*turn*/, int seat, const std::string& code) override {
    // The local seat number is turned into the server index, so that logs of different devices
    // name the same player alike.
    if (InMatch()) out_ << match_ << ' ' << controller_->turnCounter << ' ' << controller_->GetServerIndex(seat) << ' ' << code << std::endl;
  }
  // The line is written before Decide, which sets decided_ and so makes InMatch false for whatever
  // is reported afterwards.
  void OnWin(int /*turn*/, int seat, int /*points*/) override {
    if (!InMatch()) return;
    const int winner = controller_->GetServerIndex(seat);
    out_ << match_ << ' ' << controller_->turnCounter << ' ' << winner << " WIN" << std::endl;
    Decide(winner);
  }

 private:
  struct Subscriptions {
    int details = 0, answer = 0, joined = 0, playAgain = 0, load = 0, status = 0, heard = 0;
  };

  double Now() { return device_.GetClock().RealTime(); }
  // True from the start of a match to its decision. The last condition keeps out the time when no
  // table exists.
  bool InMatch() const { return match_ > 0 && !decided_ && GameController::Instance(); }
  // Sets the exit code that ends Run's loop and also returns it, so Run can pass it straight on
  // before the loop has begun.
  int Fail(const std::string& why) {
    err_ << "quorrel: " << why << std::endl;
    exitCode_ = 1;
    return 1;
  }

  // With maxTurns at 1000 the start of turn 1001 ends the match. A match already won is left alone
  // through InMatch.
  void OnTurnStarted(int turn) {
    if (turn != options_.maxTurns + 1 || !InMatch()) return;
    out_ << match_ << ' ' << options_.maxTurns << " CAP" << std::endl;
    Decide(-1);
  }

  // Closes the match for a win or for the cap, where the winner is -1. The winner goes into the
  // hash, so devices that disagree on it print different states. The time noted here starts the
  // host's pause before the next match.
  void Decide(int winner) {
    decided_ = true;
    decidedAt_ = Now();
    out_ << match_ << " STATE " << MatchStateHash(CaptureDeviceMatchState(*controller_, winner)) << std::endl;
    // The host does not ask itself; EveryConnectedPlayerAskedAgain skips its seat.
    if (!options_.host) connection_->SendPlayAgainCommand();
  }

  // Shared by host and joiner. The requests to play again are cleared here, so those for the last
  // match cannot start the one after this. The match data is reset before the table scene is
  // loaded.
  void StartMatch() {
    ++match_;
    decided_ = false;
    playAgain_.clear();
    controller_->IsMultiplayer = true;
    controller_->ResetData();
    device_.Scenes().LoadScene(kTableSceneName);
  }

  // The host's room.

  void Invite(const std::string& user) {
    // Counts open and accepted invitations together. With three out and one refused, invited_
    // drops to two and the next device whose details arrive gets the free place.
    if (!options_.host || started_ || invited_.contains(user) || invited_.size() >= kPlayersToStart) return;
    invited_.insert(user);
    connection_->SendInviteToUser(user);
  }

  void OnInvitationAnswer(const std::string& user, const Json& answer) {
    if (!options_.host || started_ || !invited_.contains(user)) return;
    // A missing answer field reads as empty and counts as a refusal.
    if (answer.value("A", "") != "A") {
      invited_.erase(user);
      return;
    }
    // A repeated acceptance does not take a second seat, but its slot is confirmed again.
    if (std::find(seated_.begin(), seated_.end(), user) == seated_.end()) seated_.push_back(user);
    connection_->UserSlotConfirmed(user);
  }

  // Frees the place only before the start. Later the seat stays in the list, and its isConnected
  // flag decides whether the host waits for it.
  void OnLeft(const std::string& user) {
    if (options_.host && !started_) {
      invited_.erase(user);
      std::erase(seated_, user);
    }
  }

  // Builds the seat list with the host first and the others in the order they accepted, then
  // publishes it and starts match 1. A player whose details are not known gets an empty profile.
  void SeatPlayersAndStart() {
    std::vector<OnlinePlayerData> seats;
    OnlinePlayerData own;
    own.userId = connection_->UserId;
    own.profile = LocalPlayer::Current().shortProfile;
    seats.push_back(own);
    for (const std::string& user : seated_) {
      OnlinePlayerData seat;
      seat.userId = user;
      const auto details = connection_->PlayersData.find(user);
      seat.profile = details != connection_->PlayersData.end() ? details->second.profile : Json::object();
      seats.push_back(std::move(seat));
    }
    // Set before the seats are published and the first match starts. A joiner's seed option is not
    // read in this class.
    PseudoRandom::SetSeed(options_.seed);
    controller_->IsMultiplayer = true;
    controller_->SetSeatsAndPublish(std::move(seats));
    controller_->IsMultiplayer = !connection_->DisconnectIfSinglePlayerOrSendSceneLoadCommand();
    started_ = true;
    StartMatch();
  }

  // Computer seats, the host's own seat and disconnected players are not waited for. If nobody
  // else is left, the answer is true.
  bool EveryConnectedPlayerAskedAgain() const {
    for (const OnlinePlayerData& seat : controller_->OnlinePlayers) {
      if (IsBotUserId(seat.userId) || seat.userId == connection_->UserId || !seat.isConnected) continue;
      if (!playAgain_.contains(seat.userId)) return false;
    }
    return true;
  }

  bool AnyPlayerConnected() const { return !discovery_->roomUsers.empty(); }

  // Moves through waiting for players, playing, pausing between matches and the farewell; each
  // stage returns early, so one call handles one stage.
  void HostStep() {
    if (!started_) {
      if (static_cast<int>(seated_.size()) == kPlayersToStart) return SeatPlayersAndStart();
      if (Now() > options_.waitSeconds) Fail("only " + std::to_string(seated_.size()) + " of 3 players joined");
      return;
    }
    // Negative until the last match is over. The host keeps stepping during the farewell, and then
    // the exit code ends the loop.
    if (farewellAt_ >= 0) {
      if (Now() >= farewellAt_) exitCode_ = 0;
      return;
    }
    if (!AnyPlayerConnected() && !decided_) {
      Fail("every player left during match " + std::to_string(match_));
      return;
    }
    if (!decided_ || !EveryConnectedPlayerAskedAgain() || Now() < decidedAt_ + kPlayAgainDelaySeconds) return;
    // match_ is the match just decided: with two matches asked for, 1 goes on to the next and 2
    // starts the farewell.
    if (match_ >= options_.matches) {
      farewellAt_ = Now() + kFarewellSeconds;
      return;
    }
    // Sent before the host starts its own match, since joiners start theirs on this command.
    connection_->SendLoadSceneCommand(Json::object());
    StartMatch();
  }

  // A joiner.

  void OnHeard(const HeardHosts& hosts) {
    // One attempt at a time. After a failed one joining_ is false again, so a later broadcast
    // starts another; a given address makes broadcasts irrelevant.
    if (options_.host || joining_ || joined_ || !options_.hostAddress.empty() || hosts.empty()) return;
    const NetworkBroadcastResult& first = hosts.begin()->second;
    // Parsed without exceptions: text that is not JSON gives a value that is no object, and the
    // join goes ahead without room properties.
    const Json announcement = Json::parse(first.broadcastData, nullptr, false);
    if (announcement.is_object() && announcement.contains("T") && announcement["T"].is_string()) {
      (void)SetRoomProperties(announcement["T"].get<std::string>());
    }
    Join(first.serverAddress);
  }

  // The flag is raised before the call, so an answer that comes at once is not overwritten. A
  // refusal ends the run only for a given address; a host that was merely heard may be tried again
  // until the waiting time is up.
  void Join(const std::string& address) {
    joining_ = true;
    connection_->JoinNewRoomAndLeaveOlder(address, [this, address](bool joined) {
      joining_ = false;
      joined_ = joined;
      engine::DeviceLog().Info("Joined: " + std::string(joined ? "True" : "False"));
      if (!joined && !options_.hostAddress.empty()) Fail("no host answered at " + address);
    });
  }

  // At once, inside the dispatch: the deal that follows in the same poll belongs to the new match.
  void OnLoadScene(const std::string& sender) {
    // The command counts only from the room's master, and a match starts only with a full seat
    // list.
    if (options_.host || sender != connection_->MasterUserId) return;
    if (controller_->SeatCount() == kSeatCount) StartMatch();
  }

  void JoinerStep() {
    // A device that came back into a running match gets it from the master's snapshot.
    if (match_ == 0 && GameController::Instance() && controller_->IsMultiplayer && controller_->SeatCount() == kSeatCount) {
      // StartMatch is not used here: the table already stands, and a reset and reload would
      // discard it.
      match_ = 1;
      decided_ = false;
    }
    // Losing the host after a decided match is how a joiner normally finishes, with code 0. During
    // a match or before the first one it is a failure.
    if (hostLost_) {
      if (match_ > 0 && decided_) {
        exitCode_ = 0;
      } else {
        Fail(match_ > 0 ? "the host left during match " + std::to_string(match_) : "the host left before the match");
      }
      return;
    }
    // The limit covers the time up to the first match; later waits are ended by the host leaving.
    if (match_ == 0 && Now() > options_.waitSeconds) Fail(joined_ ? "the host started no match" : "no host heard");
  }

  LanDeviceOptions options_;
  std::ostream& out_;
  std::ostream& err_;
  // Declared before scope_, so the scope is destroyed first, while its device still exists.
  engine::Device device_;
  engine::DeviceScope scope_;
  MultiplayerDataController* controller_ = nullptr;
  LocalMultiplayerHandler* connection_ = nullptr;
  LocalNetworkDiscovery* discovery_ = nullptr;
  Subscriptions subscriptions_;
  // Empty while the session runs; a value ends the loop in Run.
  std::optional<int> exitCode_;

  // 0 until the first match, which InMatch and JoinerStep both rely on.
  int match_ = 0;
  bool decided_ = false;
  double decidedAt_ = 0;
  std::set<std::string> playAgain_;
  // Host.
  std::set<std::string> invited_;
  std::vector<std::string> seated_;  // in the order they accepted
  bool started_ = false;
  double farewellAt_ = -1;
  // Joiner.
  bool joining_ = false;
  bool joined_ = false;
  bool hostLost_ = false;
};

}  // namespace

int RunLanDevice(const LanDeviceOptions& options, std::ostream& out, std::ostream& err) {
  LanSession session(options, out, err);
  return session.Run();
}

}  // namespace quorrel
