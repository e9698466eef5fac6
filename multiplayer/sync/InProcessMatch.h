#pragma once
// Several devices of one online match in one process, over the in-process chat service: each
// device has its own engine device (clocks, objects, settings), a chat-room connection and a
// match data controller, all in one room. Frames are stepped device by device on one virtual
// clock; the service's clock moves with it, so link delays are measured in the same seconds.
//
// Seats are given by server index: a listed index has a device of its own, the others are bots
// the master plays. Server index 0 is the master's device. Human seats may be played by the
// computer rule with no delay (autoplay), as a player who always presses the play button.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "multiplayer/sync/DeviceMatchState.h"
#include "platform/chat/InProcessChatService.h"

namespace quorrel {

class ChatRoomConnection;
class MatchObserver;
class MultiplayerDataController;

struct InProcessMatchOptions {
  std::vector<int> humans{0, 1, 2, 3};  // server indices with a device of their own; 0 is required
  bool wild = false;
  bool team = false;
  std::int32_t seed = 0;  // the master's generator at the first match
  double frameStep = 1.0 / 30.0;
  std::uint64_t serviceSeed = 1;  // the service's losses and duplicates
  std::filesystem::path dataDir;  // each device gets a folder below; empty: a temporary folder
  // Run on each device with it current: once when it is made, and on its table as it is built.
  std::function<void()> setUpDevice;
  std::function<void(engine::GameObject& canvas)> decorateTable;
};

class InProcessMatch {
 public:
  struct Member {
    int serverIndex = 0;
    std::string userId;
    std::unique_ptr<engine::Device> device;
    ChatRoomConnection* connection = nullptr;
    MultiplayerDataController* controller = nullptr;
    bool autoplay = true;
    bool frozen = false;
    double frozenFor = 0;  // real time missed while frozen, caught up in one frame on thaw
    int winner = -1;       // this device's view, by server index
    bool gameOverShown = false;
    std::unique_ptr<MatchObserver> watch;
    // The states as each of the turns after the cap started: devices are compared at the first of
    // them that all started (a restore may take a device past some).
    std::map<int, DeviceMatchState> captures;
  };

  explicit InProcessMatch(InProcessMatchOptions options);
  ~InProcessMatch();
  InProcessMatch(const InProcessMatch&) = delete;
  InProcessMatch& operator=(const InProcessMatch&) = delete;

  // The master's moves and its win, with seats as server indices.
  std::function<void(int turn, int serverIndex, const std::string& code)> onMasterMove;
  std::function<void(int turn, int serverIndex, int points)> onMasterWin;

  platform::chat::InProcessChatService& Service() { return service_; }
  const InProcessMatchOptions& Options() const { return options_; }
  std::vector<Member*> Members();
  Member* MemberAt(int serverIndex);
  // The device at server index 0; it is always there (members are kept in server-index order).
  Member& Master() { return *members_.front(); }
  static std::string UserIdOf(int serverIndex);
  double Now() const { return now_; }
  static constexpr const char* kRoomName = "match-room";

  // Connects every device and brings it into the room; false when that does not happen in time.
  bool Connect();
  // Starts a match: every device resets its match data and loads the table; the master seats the
  // players first (once) and deals from its generator. False when a device never got the seats.
  bool StartMatch();
  // One frame on every device that is not frozen.
  void Step();
  bool RunUntil(const std::function<bool()>& condition, double seconds);
  // Runs until every device has decided the match and none waits for a repair (from kSettleSeconds
  // after the last decision: the end of a match shows that long before another can start), or the
  // master passed maxTurns, or time ran out.
  static constexpr double kSettleSeconds = 8;
  enum class Outcome { Decided, Capped, Stuck };
  Outcome PlayToEnd(int maxTurns, double maxSeconds);

  // A device that stops running (a locked phone): nothing arrives or leaves while frozen.
  void Freeze(int serverIndex);
  void Thaw(int serverIndex);
  // A device whose app was closed, then started again and brought back into the room.
  void Kill(int serverIndex);
  bool Restart(int serverIndex);

  DeviceMatchState StateOf(int serverIndex);
  // Empty when every device holds the same state (for a capped match: as the first turn after the
  // cap that every device started); otherwise what differs.
  std::string Differences();

  // Runs a call with that device current.
  void On(int serverIndex, const std::function<void()>& call);

 private:
  void AddMember(int serverIndex);
  void StepMember(Member& member, double delta);
  void WatchMatch(Member& member);
  DeviceMatchState LiveStateOf(int serverIndex);
  // The first turn after the cap whose start every running device saw, or -1.
  int CommonCapturedTurn() const;
  int capTurn_ = -1;
  static constexpr std::size_t kCapturedTurns = 64;

  InProcessMatchOptions options_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  platform::chat::InProcessChatService service_;
  std::vector<std::unique_ptr<Member>> members_;
  double now_ = 0;
  bool seated_ = false;
};

}  // namespace quorrel
