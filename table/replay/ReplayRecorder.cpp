/*
 * Builds one record in memory from the match's events. The deal starts it with the rules and the
 * seats as shown, each move is appended to it, and the win adds the result and end time, then
 * passes it to the store. A later deal replaces a record still under way, and moves or wins that
 * find no record are ignored.
 */
#include "table/replay/ReplayRecorder.h"

#include <chrono>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/players/Player.h"
#include "table/replay/ReplayStore.h"

#ifndef QUORREL_VERSION
#define QUORREL_VERSION "unknown"
#endif

namespace quorrel {

namespace {

// What the table shows at the seat: the name under the avatar and the avatar's picture.
ReplaySeat SeatAsShown(const Player& player) {
  ReplaySeat seat;
  if (const auto* avatar = player.gameObject().Find("Avatar")) {
    if (const auto* image = avatar->GetComponent<engine::Image>()) seat.avatar = image->sprite;
    if (const auto* name = avatar->Find("Name")) {
      if (const auto* text = name->GetComponent<engine::Text>()) seat.name = text->text;
    }
  }
  return seat;
}

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void ReplayRecorder::OnDeal(std::int32_t seed, int dealer) {
  const auto* controller = GameController::Instance();
  // Only a table of four is recorded. Clearing the old record here stops this match's moves from
  // being added to the previous match.
  if (!controller || controller->SeatCount() != 4) {
    current_.reset();
    return;
  }
  const auto& settings = MatchSettings::Current();
  ReplayRecord record;
  record.build = QUORREL_VERSION;
  record.wild = settings.IsWildCardEnabled;
  record.team = settings.Is2v2;
  record.seed = seed;
  record.dealer = dealer;
  for (const Player* player : controller->players) {
    record.seats.push_back(SeatAsShown(*player));
    if (player->isLocal) record.localSeat = player->seatIndex;
  }
  current_ = std::move(record);
}

void ReplayRecorder::OnMove(int turn, int seat, const std::string& code) {
  if (current_ && current_->moves.size() < ReplayRecord::kMostMoves) current_->moves.push_back({turn, seat, code});
}

void ReplayRecorder::OnWin(int turn, int seat, int /*localPoints*/) {
  if (!current_) return;
  current_->result = {turn, seat};
  current_->dateMs = NowMs();
  // A failed save is logged and goes no further, and the record is cleared either way, so moves
  // reported after the win are not recorded.
  if (auto saved = ReplayStore::Save(*current_); !saved) {
    engine::DeviceLog().Error("The match's replay is not kept: " + saved.error().message);
  }
  current_.reset();
}

}  // namespace quorrel
