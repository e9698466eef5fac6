/*
 * Fills the rows of a board and the reward shown beside each rank. FillBoardRows walks the players
 * in the order given and passes each to SetPlayerRow, which calls SetRewardView for the prize
 * part. Child elements are looked up by name and a missing one is skipped, so templates may leave
 * some out.
 */
#include "leaderboards/screens/LeaderboardRows.h"

#include "common/StringFormatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "leaderboards/rewards/LeaderboardRewards.h"
#include "leaderboards/store/CloudLeaderboardHandler.h"
#include "remote_content/localization/LocalizationController.h"
#include "shell/screens/ScreenBase.h"

namespace quorrel {

namespace {

constexpr int kShortName = 12;
constexpr const char* kLegendaryName = "LEGENDARY";
constexpr const char* kGoldName = "GOLD";
constexpr const char* kSilverName = "SILVER";

void SetText(engine::GameObject& parent, const char* child, const std::string& value) {
  if (engine::GameObject* object = parent.Find(child)) {
    if (auto* text = object->GetComponent<engine::Text>()) text->text = value;
  }
}

// Joins the cards into one rich-text line: two legendary and two silver give "2 LEGENDARY 2
// SILVER", each part in its own colour tag. An empty reward gives an empty string.
std::string ItemText(const LeaderboardReward& reward) {
  std::string out;
  for (const auto& [id, count] : reward.items) {
    // Any id other than L or G is taken as silver, which holds because RewardFor yields just these
    // three; a fourth card would need its own branch.
    const char* colour = id == u'L' ? "#FF6B6B" : id == u'G' ? "#F2C14E" : "#D8D8D8";
    const std::string name = Localized(id == u'L' ? kLegendaryName : id == u'G' ? kGoldName : kSilverName);
    if (!out.empty()) out += " ";
    out += std::string("<color=") + colour + ">" + std::to_string(count) + " " + name + "</color>";
  }
  return out;
}

}  // namespace

void SetRewardView(engine::GameObject& view, std::int32_t rank, LeaderboardType board) {
  const LeaderboardReward reward = RewardFor(rank, board, CloudLeaderboardHandler::MaxPlayers());
  SetText(view, "Items", ItemText(reward));
  // Zero coins clear the text and hide the icon, so a row used again does not keep an old amount.
  SetText(view, "Coins", reward.coins > 0 ? StringFormatMethods::CommaFormatted(reward.coins) : "");
  if (engine::GameObject* coin = view.Find("Coin")) coin->SetActive(reward.coins > 0);
}

void SetPlayerRow(engine::GameObject& row, const LeaderboardPlayer& player, std::int32_t rank, LeaderboardType board) {
  SetText(row, "Name", StringFormatMethods::GetShortString(player.profile.name, kShortName));
  SetText(row, "Wins", std::to_string(player.wins));
  // The rank is not limited to the board size: a place beyond it still shows its number, but
  // SetRewardView finds no reward for it.
  SetText(row, "Rank", rank <= 0 ? "-" : std::to_string(rank) + ".");
  SetRewardView(row, rank, board);
}

// The rank is the position in the vector, so players must come sorted, best first; equal wins
// still get different ranks. Rows are added and never removed, so call it once per board.
void FillBoardRows(engine::GameObject& board, const std::vector<LeaderboardPlayer>& players, const std::string& localUid,
                   LeaderboardPlayer& local, LeaderboardType type) {
  engine::GameObject* templateRow = board.Find("List/Viewport/Content/Row");
  engine::GameObject* myself = board.Find("Myself");
  if (!templateRow) return;
  std::int32_t rank = 0;
  for (const LeaderboardPlayer& player : players) {
    ++rank;
    engine::GameObject& row = ScreenBase::GetClonedSibling(*templateRow);
    row.SetName("Row " + std::to_string(rank));
    // The check for an empty uid keeps a player who is not signed in from matching an entry
    // without one.
    if (!localUid.empty() && player.uid == localUid) {
      // The row shows the caller's own profile with the board's win count, so both places agree
      // with the ranking. The caller's object is changed by this.
      local.wins = player.wins;
      SetPlayerRow(row, local, rank, type);
      if (myself) SetPlayerRow(*myself, local, rank, type);
    } else {
      SetPlayerRow(row, player, rank, type);
    }
  }
}

}  // namespace quorrel
