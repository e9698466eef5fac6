#pragma once
// The matchmaking steps of the match-search screen: search a channel, wait for players while the
// estimate counts down, seat whoever comes (the channel's master does), form 2v2 teams, and move
// everybody into a new game room when the wait ends or four are in; alone, play offline against
// bots with three made-up guests. The screen itself only shows what this exposes: the status
// text, the profiles by seat and the popups, and it passes the player's choices in.
//
// The controller lives on the search screen's object; closing it without a match to load gives up
// the search and the connection, unless it was told not to (DonotDisconnectOnDestroy).
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class MultiplayerHandler;
class MultiplayerDataController;

// A popup the screen shows: a fixed upper-case title and a sentence.
struct SearchPopup {
  std::string title;
  std::string text;
};

// "Waiting for players (Est: N s) ..." with N the whole seconds, rounded up, of the time left plus
// the extra seconds drawn for this search.
std::string WaitingText(double waitTime, double elapsed, double extra, const std::string& dots);

class MatchSearchController : public engine::Cloneable<MatchSearchController>,
                              public engine::DeviceSingleton<MatchSearchController> {
 public:
  using Json = nlohmann::json;

  static constexpr double kSearchSeconds = 20;
  static constexpr double kTeamFormedExtraSeconds = 10;
  static constexpr double kDotsPeriod = 0.5;
  static constexpr double kFinishDelay = 1;
  static constexpr double kShowSeatsSeconds = 3;
  // How long a device waits for a seat list that holds it once it was told to load, and how long a
  // device that is not the channel's master waits for the master's command after its own wait.
  static constexpr double kSeatListWaitSeconds = 15;
  static constexpr double kFollowerWaitSeconds = 10;

  static constexpr const char* kAllPlayersJoinedAlone = "All players joined.";
  static constexpr const char* kAllPlayersJoined = "ALL PLAYERS JOINED.";
  static const SearchPopup kNoInternetPopup;
  static const SearchPopup kHostClosedPopup;
  static const SearchPopup kGameEndedPopup;

  float waitTime = kSearchSeconds;
  std::string partnerId;
  bool isSearchFinished = false;
  bool isGameRoomJoined = false;
  bool DonotDisconnectOnDestroy = false;

  // What the screen shows.
  std::string statusText;
  std::array<Json, 4> seatProfiles;  // by seat on this device; null: the waiting look
  std::function<void()> onChanged;   // the status text or a profile changed
  std::function<void(const SearchPopup&)> onPopup;
  // Loads the match scene; the device plays with others when multiplayer is true, else alone
  // against bots shown with the guests of seatProfiles. Without it the table scene is loaded.
  std::function<void(bool multiplayer)> onLoadMatch;
  // The search was cancelled by the app going to the background: the screen closes.
  std::function<void()> onCancelled;

  // Entry points of the screen.
  void JoinRandomRoom();
  void StartHosting(const std::string& partner, const Json& profile);
  void JoinInvitedRoom(const std::string& hostId, const Json& profile);
  // After a failed connection: the same search again.
  void Retry();
  // The app went to the background: the connection goes at once and the search is cancelled.
  void OnApplicationPaused();

  bool IsLoadingMatch() const { return loadingMatch_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Entry { None, Random, Hosting, Invited };

  void Subscribe();
  void Unsubscribe();
  void Begin(Entry entry);
  void SetStatus(std::string text);
  void ShowOwnProfile();
  void PublishSeats();
  void GreetRoom();
  bool TakesCommandFrom(const std::string& sender) const;

  void OnPlayerJoinedOrLeft(const std::string& userId, bool joined);
  void OnUserDetails(const std::string& sender, const Json& payload);
  void OnTeamFormed(const std::string& sender);
  void OnJoinRoom(const std::string& sender, const Json& payload);
  void OnLoadScene(const std::string& sender, const Json& payload);
  void OnUserStatus(const std::string& userId, int status);
  void OnConnectFailed();

  engine::Routine WaitForPlayers(bool shouldFinishSearch);
  engine::Routine FinishSearch();
  engine::Routine WaitForMasterCommand();
  engine::Routine WaitForSeatsAndLoad();
  engine::Routine PlayAlone();
  void LoadMatch(bool multiplayer);
  void StopSearchRoutines();

  Entry entry_ = Entry::None;
  Json hostProfile_;
  std::string leaderId_;  // a solo 2v2 player's leader, whose join command it follows
  bool gameRoomNamed_ = false;
  bool loadCommandTaken_ = false;
  bool loadingMatch_ = false;
  std::vector<int> subscriptions_;
  engine::RoutineId waiting_;
  engine::RoutineId finishing_;
};

}  // namespace quorrel
