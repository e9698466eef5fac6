#include "server/cloud/api/WinBatches.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <optional>

#include "server/cloud/api/BoardPlacement.h"
#include "server/cloud/api/RequestChecks.h"

namespace cloud {

namespace {

// Server-only, out of the clients' reach (the document rules know no such collection): one
// document per board, period and player, {"W": wins counted, "ids": the latest win ids}.
constexpr std::string_view kCountCollection = "leaderboard_counts";
// A client sends one win of a board at a time and again only until it is answered, so a win id
// sent again is always among a player's latest few of the period.
constexpr std::size_t kRememberedWinIds = 64;

// A batch's commit waits on the database; a few committers let several boards commit at once.
constexpr std::size_t kCommitters = 4;
// The most wins one transaction reads and writes the counts of.
constexpr std::size_t kMaxBatch = 256;
// A full queue is answered at once; a client asks again after this long.
constexpr std::int64_t kRetryAfterSeconds = 1;

using Pending = WinBatches::Pending;

std::int64_t StoredWins(const StoredDocument& document) {
  const auto wins = document.fields.find("W");
  return document.exists && wins != document.fields.end() && wins->is_number_integer() ? wins->get<std::int64_t>() : 0;
}

std::int64_t WinsOnBoard(const nlohmann::json& players, const std::string& uid) {
  for (const auto& player : players) {
    if (player["I"] == uid) return player["W"].get<std::int64_t>();
  }
  return 0;
}

void AnswerAll(const std::vector<Pending>& batch, const ApiResponse& answer) {
  for (const Pending& pending : batch) pending.answer->Give(answer);
}

// One player's count as this batch moves it.
struct Count {
  DocKey key;
  std::int64_t wins = 0;
  nlohmann::json ids = nlohmann::json::array();
  bool changed = false;

  bool Knows(const std::string& winId) const { return std::find(ids.begin(), ids.end(), winId) != ids.end(); }
  void Add(const std::string& winId) {
    ids.push_back(winId);
    if (ids.size() > kRememberedWinIds) ids.erase(ids.begin());
    ++wins;
    changed = true;
  }
};

nlohmann::json StoredIds(const StoredDocument& document) {
  const auto ids = document.fields.find("ids");
  return document.exists && ids != document.fields.end() && ids->is_array() ? *ids : nlohmann::json::array();
}

DocKey CountKey(const DocKey& board, const std::string& uid) {
  return {std::string(kCountCollection), board.collection + "-" + board.id + "-" + uid};
}

// What a batch's transaction left: the board as committed and, by batch entry, the player's wins
// and whether this win counted; or, when nothing was written, the one answer for every win.
struct BatchOutcome {
  nlohmann::json players = nlohmann::json::array();
  std::vector<std::pair<std::int64_t, bool>> wins;
  std::optional<ApiResponse> failure;
};

// The board and the counts of the batch's players, read under their locks, decide the writes:
// the batch is one transaction, one commit, whatever its size.
BatchOutcome CommitBatch(ApiContext& context, const DocKey& board, const std::vector<Pending>& batch) {
  const std::size_t maxPlayers = batch.front().maxPlayers;
  std::vector<DocKey> keys{board};
  std::map<std::string, std::size_t> countIndex;  // uid -> position in keys
  for (const Pending& pending : batch) {
    if (countIndex.emplace(pending.win.uid, keys.size()).second) keys.push_back(CountKey(board, pending.win.uid));
  }
  BatchOutcome outcome;
  nlohmann::json& players = outcome.players;
  auto& outcomes = outcome.wins;
  auto place = [&](const std::vector<StoredDocument>& read) -> engine::Result<std::vector<DocWrite>> {
    if (read[0].exists) {
      const auto found = read[0].fields.find("players");
      if (found == read[0].fields.end() || !IsBoardList(*found)) return engine::Error{"malformed board " + board.Text()};
      players = *found;
    }
    std::map<std::string, Count> counts;
    bool placed = false;
    for (const Pending& pending : batch) {
      const BoardWin& win = pending.win;
      auto count = counts.find(win.uid);
      if (count == counts.end()) {
        const StoredDocument& stored = read[countIndex.at(win.uid)];
        // A board written before the server kept counts may know more wins than the count.
        const std::int64_t wins = std::max(StoredWins(stored), WinsOnBoard(players, win.uid));
        count = counts.emplace(win.uid, Count{keys[countIndex.at(win.uid)], wins, StoredIds(stored), false}).first;
      }
      if (count->second.Knows(win.winId)) {
        outcomes.emplace_back(count->second.wins, false);
        continue;
      }
      count->second.Add(win.winId);
      const std::int64_t wins = count->second.wins;
      if (auto next = PlaceEntry(players, {{"I", win.uid}, {"P", win.profile}, {"W", wins}}, maxPlayers)) {
        players = std::move(*next);
        placed = true;
      }
      outcomes.emplace_back(wins, true);
    }
    std::vector<DocWrite> writes;
    for (const auto& [uid, count] : counts) {
      if (count.changed) writes.push_back({.key = count.key, .fields = {{"W", count.wins}, {"ids", count.ids}}});
    }
    if (placed) writes.push_back({.key = board, .fields = {{"players", players}}});
    return writes;
  };
  auto committed = context.Store().Update(keys, place, kMaxBodyBytes);
  if (!committed) {
    // Nothing was written: the clients may send the same win ids again.
    outcome.failure = committed.error().message == kDocumentTooLarge
                          ? ApiResponse::Fail(413, "too_large")
                          : context.Internal("win", committed.error()).Response();
  }
  return outcome;
}

void AnswerBatch(const DocKey& board, const std::vector<Pending>& batch, const BatchOutcome& outcome) {
  if (outcome.failure) return AnswerAll(batch, *outcome.failure);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    const auto [wins, counted] = outcome.wins[i];
    ApiResponse answer =
        ApiResponse::Json(200, {{"period", board.id}, {"players", outcome.players}, {"wins", wins}, {"counted", counted}});
    if (counted) answer.uid = batch[i].win.uid;
    batch[i].answer->Give(std::move(answer));
  }
}

}  // namespace

WinBatches::WinBatches(ApiContext& context, std::size_t waitingPerBoard)
    : context_(context), waitingPerBoard_(waitingPerBoard) {}

WinBatches::~WinBatches() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  for (std::thread& committer : committers_) committer.join();
}

ApiResponse WinBatches::Add(const DocKey& board, BoardWin win, std::size_t maxPlayers) {
  std::lock_guard lock(mutex_);
  auto [found, made] = boards_.try_emplace(board.Text());
  BoardQueue& queue = found->second;
  if (stopping_ || queue.waiting.size() >= waitingPerBoard_) {
    if (made) boards_.erase(found);
    ApiResponse busy = ApiResponse::Fail(503, "busy");
    busy.retryAfterSeconds = kRetryAfterSeconds;
    return busy;
  }
  if (committers_.empty()) {
    for (std::size_t i = 0; i < kCommitters; ++i) committers_.emplace_back([this] { RunCommitter(); });
  }
  queue.key = board;
  ApiResponse response;
  response.later = std::make_shared<LaterAnswer>();
  queue.waiting.push_back({std::move(win), maxPlayers, response.later});
  if (!queue.held) {
    queue.held = true;
    ready_.push_back(found->first);
    work_.notify_one();
  }
  return response;
}

void WinBatches::RunCommitter() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [this] { return stopping_ || !ready_.empty(); });
    // When stopping, a committer leaves only once nothing waits: every accepted win is applied.
    if (ready_.empty()) return;
    const auto held = boards_.find(ready_.front());
    ready_.pop_front();
    BoardQueue& queue = held->second;
    const DocKey board = queue.key;
    std::vector<Pending> batch;
    if (queue.waiting.size() <= kMaxBatch) {
      batch.swap(queue.waiting);
    } else {
      const auto cut = queue.waiting.begin() + static_cast<std::ptrdiff_t>(kMaxBatch);
      batch.assign(std::make_move_iterator(queue.waiting.begin()), std::make_move_iterator(cut));
      queue.waiting.erase(queue.waiting.begin(), cut);
    }
    // The board stays held while its batch commits: one transaction at a time per board.
    lock.unlock();
    std::optional<BatchOutcome> outcome;
    try {
      outcome = CommitBatch(context_, board, batch);
    } catch (const std::exception& error) {
      context_.LogDiagnostic(std::string("win batch failed: ") + error.what());
    }
    lock.lock();
    // Committed: the board's next batch may commit while this one's answers are made.
    if (queue.waiting.empty()) {
      boards_.erase(held);
    } else {
      ready_.push_back(held->first);
      work_.notify_one();
    }
    lock.unlock();
    try {
      if (outcome) AnswerBatch(board, batch, *outcome);
    } catch (const std::exception& error) {
      context_.LogDiagnostic(std::string("win answers failed: ") + error.what());
    }
    // As a request's own fault would be: a 500 for every win not answered yet (the first answer
    // given stands), and the committer lives on.
    AnswerAll(batch, ApiResponse::Fail(500, "internal"));
    lock.lock();
  }
}

}  // namespace cloud
