/*
 * Runs one board of the leaderboard screen from its first showing to its countdown. OnEnable takes
 * the time left from the handler, notes the local clock and asks for the players; ShowPlayers
 * fills the rows when they arrive. Update then derives the remaining time from those two values
 * without asking the server again. isLoaded keeps a board from being loaded twice, and is cleared
 * only by a failed read.
 */
#include "leaderboards/screens/LeaderboardElementUI.h"

#include "accounts/cloud/CloudConnection.h"
#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "leaderboards/screens/LeaderboardRows.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/menu/MenuTimer.h"
#include "shell/menu/ServerClock.h"

namespace quorrel {

namespace {

double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

bool SignedIn() {
  CloudConnection* connection = CloudConnection::Instance();
  return connection && connection->Client().Session().has_value();
}

engine::Text* TextOf(engine::GameObject& parent, const char* child) {
  engine::GameObject* object = parent.Find(child);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

std::string LeaderboardElementUI::CountdownCaption(std::int64_t seconds) {
  return seconds <= 0 ? std::string() : Localized("ENDS IN {0}", {"<b>" + CountdownText(seconds) + "</b>"});
}

// Held weakly by the read's callback, which touches this object only while the pointer lives.
void LeaderboardElementUI::Awake() { life_ = std::make_shared<int>(0); }

void LeaderboardElementUI::SetActive(const char* child, bool active) {
  if (engine::GameObject* object = gameObject().Find(child)) object->SetActive(active);
}

void LeaderboardElementUI::OnEnable() {
  // Done before the isLoaded check, so a sign-in made since the last showing hides the notice even
  // on a loaded board.
  SetActive("Register", !SignedIn());
  AnalyticsController::LogEvent("LeaderboardShown_" + std::string(ToString(leaderboard)));
  if (isLoaded) return;
  // Without the server date the time left is unknown. isLoaded stays false, so the next showing
  // tries again.
  if (!ServerClock::Current().IsDateFetched()) {
    if (engine::Text* countdown = TextOf(gameObject(), "Countdown")) countdown->text.clear();
    return;
  }
  CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance();
  if (!handler) return;
  timerLeft = Board(leaderboard).daily ? handler->GetDailyLeaderboardTimeLeft() : handler->GetWeeklyLeaderboardTimeLeft();
  startTime = RealNow();
  // Zero differs from any running countdown, so the next Update writes the caption at once.
  timerLeftInt = 0;
  isLoaded = true;
  if (engine::GameObject* myself = gameObject().Find("Myself")) SetPlayerRow(*myself, handler->GetCurrentPlayer(leaderboard), 0, leaderboard);
  SetActive("Loading", true);
  SetActive("NoPlayer", false);
  handler->FetchLeaderboardPlayers(leaderboard, [this, life = std::weak_ptr<int>(life_)](const BoardRead& read) {
    if (!life.expired()) ShowPlayers(read.failed, read.players);
  });
}

void LeaderboardElementUI::ShowPlayers(bool failed, const std::vector<LeaderboardPlayer>& players) {
  SetActive("Loading", false);
  SetActive("NoPlayer", players.empty());
  // Returning before the rows are filled matters: FillBoardRows appends, so a retry must find none
  // from this attempt.
  if (failed) {
    isLoaded = false;  // asked again when the board is shown next
    return;
  }
  CloudLeaderboardHandler* handler = CloudLeaderboardHandler::Instance();
  if (!handler) return;
  // A copy, because FillBoardRows writes the board's win count into it.
  LeaderboardPlayer local = handler->GetCurrentPlayer(leaderboard);
  FillBoardRows(gameObject(), players, local.uid, local, leaderboard);
}

void LeaderboardElementUI::Update() {
  if (timerLeft <= 0) return;
  // Computed from the start time instead of summed per frame, so skipped frames cause no drift.
  const std::int64_t seconds = CountdownSeconds(timerLeft, RealNow() - startTime);
  // The text is rebuilt only when the whole second changes, not on each frame. On reaching 0 the
  // caption becomes empty.
  if (seconds == timerLeftInt) return;
  timerLeftInt = seconds;
  if (engine::Text* countdown = TextOf(gameObject(), "Countdown")) countdown->text = CountdownCaption(seconds);
}

}  // namespace quorrel
