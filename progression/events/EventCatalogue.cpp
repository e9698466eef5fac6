/*
 * Builds the fixed table of challenges and hands out entries by id. Each row goes through Make,
 * with its rewards written as At calls, and Make derives the total prize from them. The table is
 * built on the first lookup and stays unchanged, so progress has to be kept elsewhere. An entry's
 * id is also its place in the table, and the id lists further down refer to the same numbers.
 */
#include "progression/events/EventCatalogue.h"

#include <array>
#include <vector>

#include "economy/inventory/InventoryHandler.h"
#include "progression/events/ChallengeProgress.h"

namespace quorrel {

namespace {

constexpr ItemId S = InventoryHandler::C_SilverScratch;
constexpr ItemId G = InventoryHandler::C_GoldenScratch;
constexpr ItemId L = InventoryHandler::C_LegendaryScratch;

// One progress reward: what is paid on reaching the given number of wins. Without emoticons the
// card list stays empty, which matters to code that tests it for emptiness.
ChallengeRewards At(std::int32_t wins, std::vector<ScratchCard> items, std::int32_t coins, std::int32_t emoticons = 0) {
  // Filled by position, so this follows the field order of ChallengeRewards, where coins come
  // before the wins, and not the parameter order.
  ChallengeRewards reward{std::move(items), coins, wins, {}};
  if (emoticons > 0) reward.EmoticonCards.push_back({RarityType::Special, emoticons});
  return reward;
}

ChallengeInfo Make(std::int32_t id, const char* title, EventGameType type, std::int32_t target, std::int32_t chances,
                   std::int32_t fee, std::int32_t unlock, const char* description, const char* rules,
                   std::vector<ChallengeRewards> rewards) {
  ChallengeInfo info;
  info.Id = id;
  info.Title = title;
  info.Description = description;
  info.Rules = rules;
  info.EventType = type;
  info.TargetWin = target;
  info.MaxLoses = chances;
  info.EntryFee = fee;
  info.UnlockCost = unlock;
  std::vector<const ChallengeRewards*> parts;
  // The pointers lead into rewards, so the sum has to be taken before the list is moved into info
  // below.
  for (const ChallengeRewards& reward : rewards) parts.push_back(&reward);
  // For "ROOKIE" this gives 100 + 150 + 250 = 500 coins, 2 cards of S and 2 of L.
  info.TotalReward = SumRewards(parts);
  // SumRewards does not carry over a win count, so the total is given the target itself.
  info.TotalReward.WinsRequired = target;
  info.ProgressRewards = std::move(rewards);
  return info;
}

std::array<ChallengeInfo, kChallengeCount> Build() {
  using T = EventGameType;
  constexpr const char* kTeamOnline = "Invite your friends and play against online players.";
  // Rows must stay in id order, because lookup uses the id as an index. The rules text repeats the
  // target, chances and match type by hand, so it must be changed along with the numbers. In each
  // row the last reward's wins equal the target, which is what makes RewardMarkPosition pull that
  // mark back from the bar's end.
  return {
      Make(0, "ROOKIE", T::SinglePlayer, 5, 2, kFreeChallengeFee, 0,
           "Test your luck in solo matches against bots.", "* Win 5 matches. * 2 Chances. * Solo matches",
           {At(2, {{S, 1}}, 100), At(4, {{L, 1}}, 150), At(5, {{S, 1}, {L, 1}}, 250)}),
      Make(1, "PARTY", T::MultiplayerCustom, 5, 2, 400, 5000,
           "Invite your friends and party against bots.", "* Win 5 matches. * 2 Chances. * Team matches",
           {At(2, {{S, 1}}, 100), At(3, {{G, 1}}, 150), At(4, {{L, 1}}, 250), At(5, {{S, 1}, {G, 1}, {L, 1}}, 500)}),
      Make(2, "GOLD", T::MultiplayerCustom, 10, 3, 1000, 20000,
           "Invite your friends and take gold from bots.", "* Win 10 matches. * 3 Chances. * Team matches",
           {At(3, {{S, 2}}, 200), At(6, {{G, 2}}, 500), At(8, {{L, 2}}, 1000), At(10, {{S, 1}, {G, 1}, {L, 1}}, 1300)}),
      Make(3, "EPIC", T::SinglePlayer, 10, 3, 2000, 50000,
           "Raid the giant bots in the huge epic matches.", "* Win 10 matches. * 3 Chances. * Solo matches",
           {At(2, {{S, 2}}, 300), At(4, {{S, 1}, {G, 2}}, 500), At(6, {{G, 1}, {L, 1}}, 1000), At(8, {{L, 2}}, 1500),
            At(10, {{S, 2}, {G, 2}, {L, 2}}, 1700)}),
      Make(4, "ROCKER", T::SinglePlayer, 10, 3, 400, 0,
           "Play solo matches and win special emoticons.", "* Win 10 matches. * 3 Chances. * Solo matches",
           {At(2, {{S, 1}}, 100), At(4, {{S, 2}}, 100), At(6, {{L, 1}}, 200), At(8, {{L, 2}}, 200), At(10, {}, 400, 1)}),
      Make(5, "PARTNER", T::MultiplayerCustom, 10, 3, 1000, 20000,
           "Invite your friends and win special emoticons.", "* Win 10 matches. * 3 Chances. * Team matches",
           {At(2, {{S, 2}}, 100), At(4, {{S, 1}, {L, 1}}, 200), At(6, {{S, 2}, {L, 1}}, 500), At(8, {{L, 2}}, 1000),
            At(10, {{L, 1}}, 1200, 1)}),
      Make(6, "BESTIE", T::MultiplayerCustom, 10, 3, 1000, 50000,
           "Form a team with your friends and win special emoticons.", "* Win 10 matches. * 3 Chances. * Team matches",
           {At(5, {}, 0, 1), At(10, {}, 0, 2)}),
      Make(7, "ELITES", T::Live, 3, 1, 500, 0, kTeamOnline, "* Win 3 matches. * 1 Chance. * Team matches",
           {At(1, {{L, 1}}, 100), At(2, {{L, 1}}, 150), At(3, {{L, 1}}, 750)}),
      Make(8, "MASTERS", T::Live, 3, 1, 1000, 30000, kTeamOnline, "* Win 3 matches. * 1 Chance. * Team matches",
           {At(1, {{L, 1}}, 100), At(2, {{L, 2}}, 400), At(3, {{L, 2}}, 1500)}),
      Make(9, "LEGENDS", T::Live, 5, 1, 2000, 100000, kTeamOnline, "* Win 5 matches. * 1 Chance. * Team matches",
           {At(2, {{L, 1}}, 500), At(4, {{L, 2}}, 1000), At(5, {{L, 2}}, 3500)}),
  };
}

// Together the three lists name each id from 0 to 9 once; a new challenge needs a place in one of
// them as well as a row and a higher kChallengeCount.
constexpr std::array<std::int32_t, 4> kNormal = {0, 1, 2, 3};
constexpr std::array<std::int32_t, 3> kSpecial = {4, 5, 6};
constexpr std::array<std::int32_t, 3> kLive = {7, 8, 9};

}  // namespace

const ChallengeInfo* CatalogueChallenge(std::int32_t id) {
  // Built once, on the first call, and kept until the program ends, so returned pointers stay
  // valid.
  static const std::array<ChallengeInfo, kChallengeCount> catalogue = Build();
  if (id < 0 || id >= kChallengeCount) return nullptr;
  return &catalogue[static_cast<std::size_t>(id)];
}

// The spans view arrays with static storage, so callers may keep them.
std::span<const std::int32_t> NormalChallengeIds() { return kNormal; }
std::span<const std::int32_t> SpecialChallengeIds() { return kSpecial; }
std::span<const std::int32_t> LiveChallengeIds() { return kLive; }

}  // namespace quorrel
