#pragma once
// The wins of one board's period, applied together: wins that arrive while a transaction on their
// board is under way wait, and the next transaction applies all of them at once. One board
// document is one hot row, and a transaction per win would cap the board at the rate of commits;
// a batch pays one commit for many wins. Each win still counts once per win id, and the count of
// a player's wins is the server's own.
//
// A waiting win holds no request thread: a few committer threads of this object apply the
// batches, and each win is answered through its LaterAnswer once the commit that holds it is
// done, so a batch can hold far more wins than the server has request threads.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/cloud/api/ApiContext.h"
#include "server/cloud/api/LaterAnswer.h"

namespace cloud {

struct BoardWin {
  std::string uid;
  std::string winId;
  nlohmann::json profile;  // the short profile map, checked
};

class WinBatches {
 public:
  // waitingPerBoard: the most wins one board may have waiting for a batch, which bounds memory.
  WinBatches(ApiContext& context, std::size_t waitingPerBoard);
  WinBatches(const WinBatches&) = delete;
  WinBatches& operator=(const WinBatches&) = delete;
  // Applies every win still waiting, then stops the committers.
  ~WinBatches();

  // An answer to come (response.later): {"period", "players", "wins", "counted"} once the batch
  // holding the win committed. At once 503 with Retry-After when the board's queue is full.
  ApiResponse Add(const DocKey& board, BoardWin win, std::size_t maxPlayers);

  struct Pending {
    BoardWin win;
    std::size_t maxPlayers = 0;
    std::shared_ptr<LaterAnswer> answer;
  };

 private:
  struct BoardQueue {
    DocKey key;
    std::vector<Pending> waiting;
    bool held = false;  // listed as ready, or being applied by a committer
  };
  void RunCommitter();

  ApiContext& context_;
  const std::size_t waitingPerBoard_;
  std::mutex mutex_;
  std::condition_variable work_;
  std::map<std::string, BoardQueue> boards_;  // by the board's key text
  std::deque<std::string> ready_;             // boards with waiting wins that no committer holds
  bool stopping_ = false;
  std::vector<std::thread> committers_;  // started with the first win
};

}  // namespace cloud
