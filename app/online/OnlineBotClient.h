#pragma once
// One headless online player: connects to the chat service, searches a match through
// matchmaking, plays its own seat by the computer rule with no delay, and prints every move its
// table performed (its own and those replayed from other devices) with seats as server indices,
// so that every device of a match prints the same lines:
//   M T S CODE    match M (from 1), turn T, server index S, the move
//   M T S WIN     a draw won the match
//   M T CAP       turn T passed without a winner
//   M STATE X     X a hash of the final hands, piles and winner, alike on every device
// Then it searches again until it has played its matches. A failed connection or a match that
// could not start is tried again after a growing pause.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "multiplayer/matchmaking/ChatServiceHandler.h"

namespace engine {
class Device;
class GameObject;
}  // namespace engine

namespace quorrel {

class MultiplayerDataController;
class MatchSearchController;
struct DeviceMatchState;

struct OnlineBotOptions {
  std::string userId;  // empty: the device's identifier
  int matches = 1;
  bool wild = false;
  bool team = false;
  int maxTurns = 1000;
  std::optional<std::int32_t> seed;  // the shared generator's first seed; none: the device's own
  std::filesystem::path dataDir;     // empty: a temporary folder, removed afterwards
  std::uint64_t randomSeed = 0;      // the ordinary random source; 0: from the clock
};


class OnlineBotClient {
 public:
  OnlineBotClient(OnlineBotOptions options, ChatServiceHandler::ClientFactory factory, std::ostream& out);
  ~OnlineBotClient();
  OnlineBotClient(const OnlineBotClient&) = delete;
  OnlineBotClient& operator=(const OnlineBotClient&) = delete;

  // One frame of the device.
  void Step(double seconds);
  bool Done() const { return phase_ == Phase::Done; }
  int MatchesPlayed() const { return match_; }
  bool Playing() const { return phase_ == Phase::Playing; }

  engine::Device& Device() { return *device_; }
  ChatServiceHandler& Connection() { return *connection_; }
  MultiplayerDataController& Controller() { return *controller_; }

  static constexpr const char* kIdleSceneName = "idle";
  static constexpr double kFirstRetryPause = 2;
  static constexpr double kLongestRetryPause = 30;
  static constexpr double kLeaveDelay = 5;

 private:
  enum class Phase { Searching, Loading, Playing, Leaving, Done };
  class MoveLog;

  void BeginSearch();
  void EndSearchObject();
  void LoadMatch(bool multiplayer);
  void WatchTable();
  void EndMatch(const DeviceMatchState& state, bool capped);
  void LeaveMatch();
  int ServerIndex(int seat) const;
  int Turn(int tableTurn) const;

  OnlineBotOptions options_;
  std::ostream& out_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<engine::Device> device_;
  ChatServiceHandler* connection_ = nullptr;
  MultiplayerDataController* controller_ = nullptr;
  engine::GameObject* searchObject_ = nullptr;
  MatchSearchController* search_ = nullptr;
  std::unique_ptr<MoveLog> log_;
  Phase phase_ = Phase::Searching;
  int match_ = 0;
  std::optional<bool> loadRequested_;
  bool over_ = false;
  int winner_ = -1;
  std::unique_ptr<DeviceMatchState> cappedState_;
  double retryAt_ = -1;
  double leaveAt_ = 0;
  double retryPause_ = kFirstRetryPause;
  bool searchAgain_ = false;  // the retry starts a new search rather than the same one
};

}  // namespace quorrel
