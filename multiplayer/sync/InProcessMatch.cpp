/*
 * Plays one match on several devices inside one process, each with its own world, chat connection
 * and controller, joined by an in-process chat service or a real server. Connect brings the
 * devices into one room, StartMatch seats them and loads the tables, and PlayToEnd steps them
 * until they agree on an end. Time passes in frames: Step moves the shared clock and then each
 * device in turn. Code that touches a device's singletons has to run through On, which makes that
 * device the current one.
 */
#include "multiplayer/sync/InProcessMatch.h"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "engine/ui/CanvasLayout.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/sync/ChatRoomConnection.h"
#include "multiplayer/sync/ControllerMatchSync.h"
#include "multiplayer/sync/MatchChatSync.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "shell/screens/ScreenComponents.h"
#include "table/cards/CardDeck.h"
#include "table/cards/PseudoRandom.h"
#include "table/hands/TableHandler.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

// Reports one device's view of the match's end; on the master also every move.
class MemberWatch final : public MatchObserver {
 public:
  MemberWatch(InProcessMatch& match, InProcessMatch::Member& member) : match_(match), member_(member) {}
  // Seats arrive in this device's own numbering and are turned into server indices, so that what
  // is reported means the same on every device.
  void OnMove(int turn, int seat, const std::string& code) override {
    if (member_.serverIndex == 0 && match_.onMasterMove) match_.onMasterMove(turn, ServerIndex(seat), code);
  }
  void OnWin(int turn, int seat, int points) override {
    member_.winner = ServerIndex(seat);
    if (member_.serverIndex == 0 && match_.onMasterWin) match_.onMasterWin(turn, member_.winner, points);
  }

 private:
  int ServerIndex(int seat) const { return member_.controller ? member_.controller->GetServerIndex(seat) : seat; }
  InProcessMatch& match_;
  InProcessMatch::Member& member_;
};

std::string Join(const std::vector<std::string>& codes) {
  std::string text;
  for (const auto& code : codes) text += (text.empty() ? "" : " ") + code;
  return text;
}

}  // namespace

// Server index 0 is made a human whatever the options say, because that device starts each match.
// The list ends up sorted, unique and in range: {2, 2, -1} becomes {0, 2}.
InProcessMatch::InProcessMatch(InProcessMatchOptions options)
    : options_(std::move(options)), service_(options_.serviceSeed) {
  if (std::find(options_.humans.begin(), options_.humans.end(), 0) == options_.humans.end()) {
    options_.humans.insert(options_.humans.begin(), 0);
  }
  std::sort(options_.humans.begin(), options_.humans.end());
  options_.humans.erase(std::unique(options_.humans.begin(), options_.humans.end()), options_.humans.end());
  std::erase_if(options_.humans, [](int k) { return k < 0 || k >= kSeatCount; });
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    // The process id keeps processes apart, the counter the matches within one process.
    static int counter = 0;
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quorrel-online-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    ownsDataDir_ = true;
  }
  std::filesystem::create_directories(dataDir_);
  RegisterScreenComponents();
  for (int k : options_.humans) AddMember(k);
}

InProcessMatch::~InProcessMatch() {
  // The devices keep their data below this directory, so they go before it is removed.
  members_.clear();
  if (ownsDataDir_) {
    std::error_code ignored;
    // With an error code the removal reports a failure instead of throwing, and an exception
    // leaving a destructor would end the process.
    std::filesystem::remove_all(dataDir_, ignored);
  }
}

// The match id keeps matches that share a server apart: with id "a" the second seat is
// "player1-a".
std::string InProcessMatch::UserIdOf(int serverIndex) const {
  const std::string id = "player" + std::to_string(serverIndex);
  return options_.matchId.empty() ? id : id + "-" + options_.matchId;
}

std::string InProcessMatch::RoomName() const {
  return options_.matchId.empty() ? std::string(kRoomName) : std::string(kRoomName) + "-" + options_.matchId;
}

// Spreads the devices over a comma-separated list of servers: with "a,b" the indices 0, 1, 2 get
// a, b, a. An empty option still yields one empty address, so the remainder never divides by zero.
std::string InProcessMatch::ServerOf(int serverIndex) const {
  std::vector<std::string> addresses;
  std::size_t start = 0;
  while (start <= options_.server.size()) {
    // When no comma is left, find returns npos; the smaller value is then the end of the text,
    // which makes the last address the rest of it.
    const std::size_t comma = std::min(options_.server.find(',', start), options_.server.size());
    addresses.push_back(options_.server.substr(start, comma - start));
    start = comma + 1;
  }
  return addresses[static_cast<std::size_t>(serverIndex) % addresses.size()];
}

std::unique_ptr<platform::chat::ChatClient> InProcessMatch::NewClient(int serverIndex) {
  if (!OverServer()) return service_.NewClient();
  return std::make_unique<platform::chat::XmppChatClient>(
      platform::chat::XmppClientOptions{.defaultServer = ServerOf(serverIndex)}, options_.tokens);
}

std::vector<InProcessMatch::Member*> InProcessMatch::Members() {
  std::vector<Member*> list;
  for (auto& member : members_) list.push_back(member.get());
  return list;
}

// Null for a seat without a device, such as a computer's seat or a killed device. The pointer
// holds until that member is killed.
InProcessMatch::Member* InProcessMatch::MemberAt(int serverIndex) {
  for (auto& member : members_) {
    if (member->serverIndex == serverIndex) return member.get();
  }
  return nullptr;
}

// Without a member the call is skipped, so a result that the caller's lambda fills in keeps the
// value it had before.
void InProcessMatch::On(int serverIndex, const std::function<void()>& call) {
  Member* member = MemberAt(serverIndex);
  if (!member) return;
  engine::DeviceScope scope(*member->device);
  call();
}

// Builds a complete device: its systems, match link, settings and profile, then the object that
// carries connection, controller and chat. It neither connects nor loads the table.
void InProcessMatch::AddMember(int serverIndex) {
  auto member = std::make_unique<Member>();
  member->serverIndex = serverIndex;
  member->userId = UserIdOf(serverIndex);
  const auto dir = dataDir_ / (member->userId + "-" + std::to_string(members_.size()));
  std::filesystem::create_directories(dir);
  // Each device draws from a different random seed, but the same one in every run, so a run can be
  // repeated.
  member->device = std::make_unique<engine::Device>(engine::DeviceOptions{
      .name = member->userId, .dataDir = dir, .randomSeed = static_cast<std::uint64_t>(serverIndex) + 11, .echoLog = false});
  engine::Device& device = *member->device;
  // Held to the end of the function: the installs and the Current() calls below all act on this
  // device.
  engine::DeviceScope scope(device);
  engine::InstallUiSystems(device);
  device.Scenes().Register(kTableSceneName,
                           [decorate = options_.decorateTable](engine::World& world) { BuildTableScene(world, decorate); });
  MatchSync::Install(std::make_unique<ControllerMatchSync>());
  auto& settings = MatchSettings::Current();
  settings.IsWildCardEnabled = options_.wild;
  settings.Is2v2 = options_.team;
  settings.Mode = GameMode::Default;
  settings.AllowPause = false;
  LocalPlayer::Current().shortProfile = {{"N", "Player " + std::to_string(serverIndex)}, {"A", nlohmann::json::object()},
                                         {"F", ""}, {"f", "0"}};

  // Runs in the device's scope after the defaults, so it can override them, and before the
  // connection exists.
  if (options_.setUpDevice) options_.setUpDevice();

  engine::GameObject& carrier = device.GetWorld().Create("Multiplayer");
  // Loading the table scene would otherwise destroy the carrier, and the member's pointers to
  // connection and controller with it.
  device.GetWorld().KeepAcrossScenes(carrier);
  member->connection = &carrier.AddComponent<ChatRoomConnection>();
  member->connection->SetClient(NewClient(serverIndex));
  member->controller = &carrier.AddComponent<MultiplayerDataController>();
  member->controller->IsMultiplayer = true;
  carrier.AddComponent<MatchChatSync>();
  // The watch refers to the member itself, which stays at its place on the heap when its pointer
  // moves into the list below or the list is sorted.
  auto watch = std::make_unique<MemberWatch>(*this, *member);
  MatchObservers::Add(watch.get());
  member->watch = std::move(watch);
  members_.push_back(std::move(member));
}

// Every phase waits for all devices before the next begins, and false means one of them ran out of
// its time budget. The status of the single connects is ignored, since the wait shows whether they
// worked.
bool InProcessMatch::Connect() {
  for (Member* member : Members()) {
    On(member->serverIndex, [&] { (void)member->connection->Connect(member->userId, OverServer() ? ServerOf(member->serverIndex) : std::string()); });
  }
  if (!RunUntil([&] { return std::all_of(members_.begin(), members_.end(), [](const auto& m) { return m->connection->IsConnected(); }); },
                NetworkBudget())) {
    return false;
  }
  // The connections know the room under the service's spelling, so the plain name might never
  // equal RoomName below.
  const std::string room = platform::chat::CanonicalName(RoomName());
  for (Member* member : Members()) {
    On(member->serverIndex, [&] { member->connection->JoinNewRoomAndLeaveOlder(room, nullptr); });
  }
  const auto everybodyIn = [&] {
    // Being in the room is not enough: each device must also see as many players as there are
    // members, or a message could be sent before somebody listens.
    return std::all_of(members_.begin(), members_.end(), [&](const auto& m) {
      return m->connection->RoomName == room && m->connection->PlayersInRoom().size() == members_.size();
    });
  };
  if (!RunUntil(everybodyIn, NetworkBudget())) return false;
  On(0, [&] { Master().connection->MasterUserId = Master().userId; });
  return true;
}

bool InProcessMatch::StartMatch() {
  // Each match is started by the device at server index 0, whoever held mastership at the end of
  // the last one.
  for (Member* member : Members()) {
    member->winner = -1;
    member->gameOverShown = false;
    member->captures.clear();
    On(member->serverIndex, [&] {
      member->controller->IsMultiplayer = true;
      member->controller->ResetData();
      member->connection->MasterUserId = Master().userId;
    });
  }
  // The seats are published for the first match only; later ones keep the list and just reload the
  // table.
  if (!seated_) {
    On(0, [&] {
      PseudoRandom::SetSeed(options_.seed);
      MultiplayerDataController& controller = *Master().controller;
      MakeOrRenumberBotSeats(controller.BotPlayers);
      std::vector<OnlinePlayerData> seats;
      // A bot is taken from the place equal to its seat, so BotPlayers needs an entry for every
      // seat, including those that humans hold.
      for (int k = 0; k < kSeatCount; ++k) {
        if (const Member* human = MemberAt(k)) {
          OnlinePlayerData seat;
          seat.userId = human->userId;
          seat.profile = {{"N", "Player " + std::to_string(k)}, {"A", nlohmann::json::object()}, {"F", ""}, {"f", "0"}};
          seats.push_back(std::move(seat));
        } else {
          seats.push_back(controller.BotPlayers[static_cast<std::size_t>(k)]);
        }
      }
      controller.SetSeatsAndPublish(std::move(seats));
    });
    // A seat list lost on the way is sent again, as the master does when somebody enters.
    const auto allSeated = [&] {
      return std::all_of(members_.begin(), members_.end(),
                         [](const auto& m) { return m->controller->OnlinePlayers.size() == static_cast<std::size_t>(kSeatCount); });
    };
    // At most ten waits of one second, and the list is sent again after each that fails. The
    // devices count as seated once they hold an entry for every seat, bots included.
    for (int attempt = 0; attempt < 10 && !allSeated(); ++attempt) {
      if (RunUntil(allSeated, 1)) break;
      On(0, [&] { Master().connection->SendOnlinePlayersProfiles(Master().controller->GetConvertedOnlineProfileData()); });
    }
    if (!allSeated()) return false;
    seated_ = true;
  }
  for (Member* member : Members()) {
    if (member->frozen) continue;
    On(member->serverIndex, [&] { member->device->Scenes().LoadScene(kTableSceneName); });
  }
  Step();  // every table is built at the end of this frame; the master deals on the next
  // Has to follow the step: the callback for the game's end is set on the new table, which does
  // not exist before.
  for (Member* member : Members()) WatchMatch(*member);
  return true;
}

void InProcessMatch::WatchMatch(Member& member) {
  member.captures.clear();
  On(member.serverIndex, [&] {
    if (GameController* table = GameController::Instance()) {
      table->onShowGameOver = [&member](bool, int) { member.gameOverShown = true; };
    }
    member.controller->onTurnStarted = [this, &member](int turn) {
      // Captures only while PlayToEnd has set a limit and only past it: with 200, turns 201 and
      // later are kept, up to kCapturedTurns of them. Several are needed, as the devices do not
      // reach the same turn in the same frame.
      if (capTurn_ < 0 || turn <= capTurn_ || member.captures.size() >= kCapturedTurns) return;
      member.captures[turn] = LiveStateOf(member.serverIndex);
    };
  });
}

// Steps the device first, so the automatic player answers the table as it stands after this frame,
// with at most one press per frame.
void InProcessMatch::StepMember(Member& member, double delta) {
  engine::Device& device = *member.device;
  device.Step(delta);
  if (!member.autoplay) return;
  engine::DeviceScope scope(device);
  GameController* table = GameController::Instance();
  if (!table || !table->HasActivePlayer() || !table->IsAwaitingChoice()) return;
  Player& player = table->ActivePlayer();
  // Only the device's own seat is pressed for, and not once it is marked as timed out.
  if (player.isLocal && (!player.onlinePlayerData || !player.onlinePlayerData->isTimedOut)) player.OnPlayButton();
}

// The clock counts game time in both modes. Over a real server each frame also sleeps: with a
// frame step of 0.1 and a pause of 0.02, ten seconds of game are 100 frames and take at least two
// real seconds.
void InProcessMatch::Step() {
  const double delta = options_.frameStep;
  now_ += delta;
  if (OverServer()) {
    std::this_thread::sleep_for(std::chrono::duration<double>(options_.realPausePerFrame));
  } else {
    // The service moves first, so that what it delivers by now can be polled by the devices within
    // this same frame.
    service_.AdvanceTime(delta);
  }
  for (auto& member : members_) {
    if (member->frozen) {
      // A frozen device gets no frame; the time it misses is added up for Thaw.
      member->frozenFor += delta;
      continue;
    }
    StepMember(*member, delta);
  }
}

// The condition is tested before the clock, so one that already holds costs no frame, and the last
// frame's result still counts when the time is up.
bool InProcessMatch::RunUntil(const std::function<bool()>& condition, double seconds) {
  const double end = now_ + seconds;
  while (!condition()) {
    if (now_ >= end) return false;
    Step();
  }
  return true;
}

// Decided means that every device not frozen has a winner and a finished table, Capped that they
// all captured one common turn past maxTurns, and Stuck that neither came in time or a repair did
// not finish. Frozen devices are left out, or they would block every end.
InProcessMatch::Outcome InProcessMatch::PlayToEnd(int maxTurns, double maxSeconds) {
  capTurn_ = maxTurns;
  // A device that saw a win and was then rebuilt from the master's snapshot has decided only once
  // its rebuilt table ends too.
  const auto decided = [&] {
    return std::all_of(members_.begin(), members_.end(), [&](const auto& m) {
      if (m->frozen) return true;
      bool over = false;
      On(m->serverIndex, [&] {
        const GameController* table = GameController::Instance();
        over = table && table->phase == TurnPhase::Over;
      });
      return m->winner >= 0 && over;
    });
  };
  const auto capped = [&] { return CommonCapturedTurn() >= 0; };
  const auto repaired = [&] {
    return std::all_of(members_.begin(), members_.end(), [](const auto& m) { return m->frozen || !m->controller->AwaitsRepair(); });
  };
  const double start = now_;
  bool ended = RunUntil([&] { return decided() || capped(); }, maxSeconds);
  // A device that learns at the end that it followed another account than the master's is
  // repaired before the players can ask for another match: the end is shown for seconds first.
  if (ended && decided()) {
    // A condition that never holds makes this a plain wait.
    RunUntil([] { return false; }, kSettleSeconds);
    // Both are asked again, since a repair can reopen a table that had ended. The settling counts
    // against the limit: if it runs past maxSeconds the rest is 0, and the condition is tested
    // just once.
    ended = RunUntil([&] { return decided() && repaired(); }, std::max(0.0, start + maxSeconds - now_));
  }
  // Ends the capturing but keeps the captures, which StateOf needs for the comparison afterwards.
  capTurn_ = -1;
  if (!ended) return Outcome::Stuck;
  // When both hold, the decided match wins over the turn limit.
  return decided() ? Outcome::Decided : Outcome::Capped;
}

// Freezing twice does nothing, so the time already missed is not reset.
void InProcessMatch::Freeze(int serverIndex) {
  Member* member = MemberAt(serverIndex);
  if (!member || member->frozen) return;
  member->frozen = true;
  member->frozenFor = 0;
  // Over a real server a device that is not stepped neither reads nor sends: what comes waits.
  if (!OverServer()) service_.Freeze(member->userId);
}

void InProcessMatch::Thaw(int serverIndex) {
  Member* member = MemberAt(serverIndex);
  if (!member || !member->frozen) return;
  member->frozen = false;
  if (!OverServer()) service_.Thaw(member->userId);
  // The phone's clocks went on while it was locked: the first frame after it covers that time.
  const double missed = member->frozenFor;
  // Cleared before the catch-up frame, which covers the whole gap at once: after 30 frozen seconds
  // the device gets a single step of 30.
  member->frozenFor = 0;
  if (missed > 0) StepMember(*member, missed);
}

// The service is told while the member still holds its user id. Afterwards every pointer to this
// member is invalid.
void InProcessMatch::Kill(int serverIndex) {
  Member* member = MemberAt(serverIndex);
  if (!member) return;
  // Over a real server the connection closes with the member's client.
  if (!OverServer()) service_.Kill(member->userId);
  std::erase_if(members_, [&](const auto& m) { return m.get() == member; });
}

// Replaces the device by a new one with the same user id and brings it into the room. True means
// that it has entered, not that it is back in the match: the caller has to go on stepping for
// that.
bool InProcessMatch::Restart(int serverIndex) {
  if (MemberAt(serverIndex)) Kill(serverIndex);
  AddMember(serverIndex);
  Member* added = MemberAt(serverIndex);
  if (!added) return false;
  Member& member = *added;
  member.controller->IsMultiplayer = false;  // a fresh start: the snapshot brings the match back
  // The new member was added at the end. Sorting restores the order in which Step runs the
  // devices.
  std::sort(members_.begin(), members_.end(), [](const auto& a, const auto& b) { return a->serverIndex < b->serverIndex; });
  On(serverIndex, [&] { (void)member.connection->Connect(member.userId, ServerOf(serverIndex)); });
  if (!RunUntil([&] { return member.connection->IsConnected(); }, NetworkBudget())) return false;
  const std::string room = platform::chat::CanonicalName(RoomName());
  On(serverIndex, [&] { member.connection->JoinNewRoomAndLeaveOlder(room, nullptr); });
  if (!RunUntil([&] { return member.connection->RoomName == room; }, NetworkBudget())) return false;
  return true;
}

// Finds a turn that every device not frozen has captured, or -1: captures of 201, 202 and of 202,
// 203 share 202.
int InProcessMatch::CommonCapturedTurn() const {
  const Member* first = nullptr;
  for (const auto& member : members_) {
    if (!member->frozen) first = first ? first : member.get();
  }
  if (!first) return -1;
  // A common turn must be among the first device's captures, so no others need trying.
  for (const auto& capture : first->captures) {
    const int turn = capture.first;
    const bool everywhere = std::all_of(members_.begin(), members_.end(),
                                        [&](const auto& m) { return m->frozen || m->captures.contains(turn); });
    if (everywhere) return turn;
  }
  return -1;
}

// Prefers the common captured turn, since live tables may be some turns apart and would differ by
// timing alone. Without a common turn it takes the first capture, and without captures the live
// table.
DeviceMatchState InProcessMatch::StateOf(int serverIndex) {
  const Member* member = MemberAt(serverIndex);
  if (member && !member->captures.empty()) {
    // With no common turn this looks for -1, which is never captured, and so falls through to the
    // first capture.
    const auto common = member->captures.find(CommonCapturedTurn());
    return common != member->captures.end() ? common->second : member->captures.begin()->second;
  }
  return LiveStateOf(serverIndex);
}

DeviceMatchState InProcessMatch::LiveStateOf(int serverIndex) {
  DeviceMatchState state;
  Member* member = MemberAt(serverIndex);
  if (!member) return state;
  On(serverIndex, [&] { state = CaptureDeviceMatchState(*member->controller, member->winner); });
  return state;
}

// Compares every device with the one at index 0 and names what differs; an empty text means that
// they agree. Frozen devices are passed over, as they stopped at an earlier state.
std::string InProcessMatch::Differences() {
  std::ostringstream out;
  const DeviceMatchState reference = StateOf(0);
  for (Member* member : Members()) {
    if (member->serverIndex == 0 || member->frozen) continue;
    const DeviceMatchState state = StateOf(member->serverIndex);
    const std::string who = "device " + std::to_string(member->serverIndex);
    if (state.winner != reference.winner) {
      out << who << " winner " << state.winner << " (master " << reference.winner << "); ";
    }
    if (state.turn != reference.turn) out << who << " turn " << state.turn << " (master " << reference.turn << "); ";
    if (state.pile != reference.pile) out << who << " pile [" << Join(state.pile) << "] (master [" << Join(reference.pile) << "]); ";
    if (state.deck != reference.deck) out << who << " draw pile differs; ";
    // Runs to the longer list, so a hand that one side lacks is compared as an empty one instead
    // of being overlooked.
    for (std::size_t k = 0; k < std::max(state.hands.size(), reference.hands.size()); ++k) {
      const auto mine = k < state.hands.size() ? state.hands[k] : std::vector<std::string>{};
      const auto theirs = k < reference.hands.size() ? reference.hands[k] : std::vector<std::string>{};
      if (mine != theirs) out << who << " hand " << k << " [" << Join(mine) << "] (master [" << Join(theirs) << "]); ";
    }
  }
  std::string text = out.str();
  // Each entry ends in "; ", so the last two characters are cut.
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

}  // namespace quorrel
