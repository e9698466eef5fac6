/*
 * Takes one device through its matches as a cycle of phases: searching, loading, playing, leaving,
 * then a new search or the end. Step first advances the device and then acts on what the callbacks
 * noted during that frame: the search sets loadRequested_ or retryAt_, the move log sets over_ and
 * winner_, and the turn hook sets cappedState_. Replacing the search object or the scene is left
 * to Step, so neither happens inside a callback of the object concerned. Step, the constructor and
 * the destructor enter a DeviceScope, since the table's singletons belong to the current device.
 */
#include "app/online/OnlineBotClient.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <unistd.h>

#include "engine/core/Device.h"
#include "multiplayer/sync/MatchDevice.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/matchmaking/MatchSearchController.h"
#include "multiplayer/sync/DeviceMatchState.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "shell/screens/ScreenComponents.h"
#include "table/cards/PseudoRandom.h"
#include "table/match/GameController.h"
#include "table/match/MatchObserver.h"
#include "table/scene/TableScene.h"

namespace quorrel {

// Once the capped state is taken, the log is silent: the table can play on within the same device
// step, and such lines would lie beyond the captured state.
class OnlineBotClient::MoveLog final : public MatchObserver {
 public:
  explicit MoveLog(OnlineBotClient& client) : client_(client) {}
  void OnMove(int turn, int seat, const std::string& code) override {
    if (!client_.Playing() || client_.cappedState_) return;
    client_.out_ << client_.match_ << ' ' << client_.Turn(turn) << ' ' << client_.ServerIndex(seat) << ' ' << code << '\n';
  }
  void OnWin(int turn, int seat, int /*points: the local player's, not alike on every device*/) override {
    if (!client_.Playing() || client_.cappedState_) return;
    client_.winner_ = client_.ServerIndex(seat);
    client_.out_ << client_.match_ << ' ' << client_.Turn(turn) << ' ' << client_.winner_ << " WIN\n";
    // Noted only; Step captures the final state after the device's frame is through, not in the
    // middle of the winning move.
    client_.over_ = true;
  }

 private:
  OnlineBotClient& client_;
};

OnlineBotClient::OnlineBotClient(OnlineBotOptions options, ChatServiceHandler::ClientFactory factory, std::ostream& out)
    : options_(std::move(options)), out_(out) {
  dataDir_ = options_.dataDir;
  if (dataDir_.empty()) {
    static int counter = 0;
    // The process id separates processes and the counter separates clients within one: the second
    // client without a folder in process 812 gets quorrel-bot-812-2.
    dataDir_ = std::filesystem::temp_directory_path() /
               ("quorrel-bot-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    ownsDataDir_ = true;
  }
  std::filesystem::create_directories(dataDir_);
  RegisterScreenComponents();
  device_ = std::make_unique<engine::Device>(engine::DeviceOptions{
      .name = options_.userId.empty() ? "bot" : options_.userId, .dataDir = dataDir_, .randomSeed = options_.randomSeed, .echoLog = false});
  engine::Device& device = *device_;
  engine::DeviceScope scope(device);
  engine::GameObject& carrier = SetUpMatchDevice(
      device, {.wild = options_.wild, .team = options_.team, .mode = GameMode::Default,
               .playerName = "Bot " + (options_.userId.empty() ? device.UniqueId().substr(0, 8) : options_.userId)});
  device.Scenes().Register(kIdleSceneName, [](engine::World&) {});
  if (options_.seed) PseudoRandom::SetSeed(*options_.seed);
  LocalPlayer::Current().cloudUserId = options_.userId;
  connection_ = &carrier.AddComponent<ChatServiceHandler>();
  connection_->clientFactory = std::move(factory);
  controller_ = &carrier.AddComponent<MultiplayerDataController>();
  log_ = std::make_unique<MoveLog>(*this);
  MatchObservers::Add(log_.get());
  BeginSearch();
}

OnlineBotClient::~OnlineBotClient() {
  {
    // The observer is removed under its device's scope while both exist. The device goes next and
    // its folder last, so nothing on the device still uses the files.
    engine::DeviceScope scope(*device_);
    MatchObservers::Remove(log_.get());
  }
  device_.reset();
  if (ownsDataDir_) {
    // A folder that cannot be removed is left behind rather than throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
  }
}

// The server index needs the list of online players; without it the table's own seat number is
// printed.
int OnlineBotClient::ServerIndex(int seat) const {
  return controller_->IsMultiplayer && !controller_->OnlinePlayers.empty() ? controller_->GetServerIndex(seat) : seat;
}

// A table restored from the master's snapshot counts its turns from the restore; the match's own
// turn number is the same on every device.
int OnlineBotClient::Turn(int tableTurn) const { return controller_->IsMultiplayer ? controller_->turnCounter : tableTurn; }

void OnlineBotClient::BeginSearch() {
  engine::World& world = device_->GetWorld();
  searchObject_ = &world.Create("MatchSearch");
  world.KeepAcrossScenes(*searchObject_);
  search_ = &searchObject_->AddComponent<MatchSearchController>();
  // Noted for Step, because LoadMatch destroys the very object that is calling here.
  search_->onLoadMatch = [this](bool multiplayer) { loadRequested_ = multiplayer; };
  search_->onPopup = [this](const SearchPopup& popup) {
    std::fprintf(stderr, "quorrel: %s%s%s\n", popup.title.c_str(), popup.title.empty() ? "" : ": ", popup.text.c_str());
    // The search is tried again after a pause; a match that started without us needs a new one.
    searchAgain_ = popup.text == MatchSearchController::kGameEndedPopup.text;
    retryAt_ = device_->GetClock().RealTime() + retryPause_;
    // Successive pauses are 2, 4, 8, 16 and then 30 seconds, since 32 is cut to the longest.
    // LoadMatch sets the pause back to 2.
    retryPause_ = std::min(retryPause_ * 2, kLongestRetryPause);
  };
  if (options_.team) {
    search_->StartHosting("", nlohmann::json());
  } else {
    search_->JoinRandomRoom();
  }
  phase_ = Phase::Searching;
}

void OnlineBotClient::EndSearchObject() {
  if (searchObject_) device_->GetWorld().Destroy(searchObject_);
  searchObject_ = nullptr;
  search_ = nullptr;
}

void OnlineBotClient::Step(double seconds) {
  engine::Device& device = *device_;
  device.Step(seconds);
  engine::DeviceScope scope(device);
  switch (phase_) {
    case Phase::Searching:
      // Having a value is what counts: false is a request too, for a match that is not
      // multiplayer.
      if (loadRequested_) {
        LoadMatch(*loadRequested_);
      } else if (retryAt_ >= 0 && device.GetClock().RealTime() >= retryAt_) {
        retryAt_ = -1;
        if (searchAgain_) {
          EndSearchObject();
          BeginSearch();
        } else if (search_) {
          search_->Retry();
        }
      }
      return;
    case Phase::Loading: return WatchTable();
    case Phase::Playing:
      // The state is copied because EndMatch takes a reference and resets cappedState_ itself. The
      // turn hook and the move log each hold back once the other has fired, so a cap and a win are
      // not both set.
      if (cappedState_) return EndMatch(DeviceMatchState(*cappedState_), true);
      if (over_) return EndMatch(CaptureDeviceMatchState(*controller_, winner_), false);
      return PressPlayForLocalSeat();
    case Phase::Leaving:
      if (device.GetClock().RealTime() >= leaveAt_) LeaveMatch();
      return;
    case Phase::Done: return;
  }
}

void OnlineBotClient::LoadMatch(bool multiplayer) {
  // The flag was passed by value, so the request can be cleared before the flag is used below.
  loadRequested_.reset();
  retryPause_ = kFirstRetryPause;
  EndSearchObject();  // the search gives way to the match and keeps the connection
  controller_->IsMultiplayer = multiplayer;
  ++match_;
  over_ = false;
  winner_ = -1;
  cappedState_.reset();
  device_->Scenes().LoadScene(kTableSceneName);
  phase_ = Phase::Loading;
}

void OnlineBotClient::WatchTable() {
  // Until the table's controller exists, the phase stays Loading and the next Step looks again.
  if (!GameController::Instance()) return;
  // The end is taken from the win itself: a table restored from a snapshot is a new table.
  controller_->onTurnStarted = [this](int turn) {
    // With maxTurns 60 this fires as turn 61 starts, when turn 60 is complete. The state is taken
    // at once, as the table may move on before Step sees it; -1 means no winner.
    if (turn == options_.maxTurns + 1 && !cappedState_ && !over_) {
      cappedState_ = std::make_unique<DeviceMatchState>(CaptureDeviceMatchState(*controller_, -1));
    }
  };
  phase_ = Phase::Playing;
}

void OnlineBotClient::EndMatch(const DeviceMatchState& state, bool capped) {
  if (capped) out_ << match_ << ' ' << options_.maxTurns << " CAP\n";
  out_ << match_ << " STATE " << MatchStateHash(state) << '\n';
  out_.flush();
  // The table runs on during the leave delay, and without the hook it cannot capture another
  // state.
  controller_->onTurnStarted = nullptr;
  cappedState_.reset();
  // A device still replaying the last moves keeps its room mates a little longer.
  leaveAt_ = device_->GetClock().RealTime() + kLeaveDelay;
  phase_ = Phase::Leaving;
}

void OnlineBotClient::LeaveMatch() {
  // Back to the menu: the room is left and the connection made anew.
  controller_->Disconnect();
  controller_->IsMultiplayer = false;
  device_->Scenes().LoadScene(kIdleSceneName);
  // match_ was raised when the match loaded: with matches set to 2, the second match arrives here
  // with 2 and no third search begins.
  if (match_ >= options_.matches) {
    phase_ = Phase::Done;
    return;
  }
  BeginSearch();
}

}  // namespace quorrel
