#pragma once
// The nine boards of wins. A won match adds one win to its kind's three boards: counted here in
// the period of the server's clock and sent to the cloud, whose server places it on the board
// (once per win id, however often it is sent). Boards are read as documents, one per period. When
// a period has ended, the server is asked once for the player's prize in it, and the reward popup
// shows the rank. The wins and periods are the "LeaderboardData" block of the user data.
//
// Everything here runs on the main thread: the cloud client's completions arrive in its Poll.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/profile/UserData.h"
#include "common/RemoteConfigKeys.h"
#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "leaderboards/store/CloudLeaderboard.h"
#include "table/match/MatchObserver.h"

namespace quorrel {

// A board read: failed when no answer came or the document was malformed; a missing document is
// an empty board.
struct BoardRead {
  bool failed = false;
  std::vector<LeaderboardPlayer> players;
};

class CloudLeaderboardHandler : public engine::Cloneable<CloudLeaderboardHandler>,
                                public engine::DeviceSingleton<CloudLeaderboardHandler>,
                                public MatchObserver {
 public:
  static constexpr std::string_view kPrefsKey = "LeaderboardData";
  static constexpr std::int32_t kDefaultMaxPlayers = static_cast<std::int32_t>(kDefaultLeaderboardPlayers);

  using ReadDone = std::function<void(const BoardRead&)>;
  // Shows the reward popup for a rank and calls closed once it is gone.
  using PrizeShower = std::function<void(LeaderboardType, std::int32_t rank, std::function<void()> closed)>;

  static std::int32_t MaxPlayers();
  // From the remote value "MaxLeaderboardPlayers": 1 to 500, anything else keeps the default.
  static void SetMaxPlayers(std::int64_t value);

  // Kind 0 public match, 1 against the computer, 2 private room. Nothing is counted without an
  // account or a server date. The same win id counts once.
  void AddWin(int kind);
  void AddWin(int kind, const std::string& winId);
  // The prize check of all nine boards, one after another; done when the last has finished.
  void CheckForPrize(std::function<void()> done = {});
  // The current period's entries: cached ones of that period, else read (and cached).
  void FetchLeaderboardPlayers(LeaderboardType type, ReadDone done);
  // Any period's entries, not cached (the administration screen).
  void FetchLeaderboardPlayers(LeaderboardType type, const std::string& period, ReadDone done);
  // Deletes a period's board; done(false) when the server refused or did not answer.
  void DeleteLeaderboard(LeaderboardType type, const std::string& period, std::function<void(bool deleted)> done);

  // The local player on a board: profile, account id and the board's wins.
  LeaderboardPlayer GetCurrentPlayer(LeaderboardType type) const;
  // Seconds to the end of the running day and week; 0 when the server date is not known.
  double GetDailyLeaderboardTimeLeft() const;
  double GetWeeklyLeaderboardTimeLeft() const;
  // The current period id of a board: the server's, else the stored one.
  std::string CurrentPeriodId(LeaderboardType type) const;

  UserData GetLeaderboardData(UserData data = UserData::object()) const;
  void SetLeaderboardData(const UserData* data);

  CloudLeaderboard& Leaderboard(LeaderboardType type);
  const CloudLeaderboard& Leaderboard(LeaderboardType type) const;
  bool IsUploading() const;

  // The device's reward popup; without one a prize is claimed and nothing is shown.
  static void SetPrizeShower(PrizeShower shower);

  // The match's win; a match whose end is reported again counts once.
  void OnLeaderboardWin(int kind) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Upload(CloudLeaderboard& board);
  void CheckBoard(std::size_t index, std::function<void()> done);
  void Claim(LeaderboardType type, const std::string& period, std::function<void()> done);
  void Read(LeaderboardType type, const std::string& period, bool cache, ReadDone done);
  std::optional<std::string> ServerPeriod(const CloudLeaderboard& board) const;
  std::string AccountId() const;

  std::array<CloudLeaderboard, kBoardCount> boards_{};
  std::int32_t lastCountedDeal_ = -1;
  bool ownsBlock_ = false;
  // Completions that arrive after this handler is gone find it expired.
  std::shared_ptr<int> life_;
};

}  // namespace quorrel
