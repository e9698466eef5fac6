/*
 * Keeps the registered blocks and the wallet in a per-device registry, with the blocks sorted by
 * their place in a fixed key list. Registration inserts at the right place, so callers that walk
 * All() get that order without sorting, whatever order the features registered in.
 */
#include "accounts/profile/FeatureBlocks.h"

#include <algorithm>
#include <array>
#include <optional>

#include "accounts/profile/LocalBlocks.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// The owed prizes come last: they only hold prizes, whose payout reaches the blocks before them.
constexpr std::array<std::string_view, 12> kOrder = {
    "PurchasedAvatars", "PurchasedChat", "PurchasedEmoticons", "Inventory",    "DeckBacks",     "LeaderboardData",
    "Stats",            "Events",        "DailyTasks",         "Themes",       "AvatarFrames",  "PendingRewards"};

struct Registry {
  std::vector<FeatureBlock> blocks;
  std::optional<WalletLink> wallet;
};

Registry& Blocks() { return engine::Device::Current().Static<Registry>(); }

// An unlisted key gives kOrder.size(), which Register takes as the sign to refuse it.
std::size_t Rank(std::string_view key) {
  return static_cast<std::size_t>(std::find(kOrder.begin(), kOrder.end(), key) - kOrder.begin());
}

}  // namespace

std::span<const std::string_view> FeatureBlocks::Order() { return kOrder; }

engine::Status FeatureBlocks::Register(FeatureBlock block) {
  const std::size_t rank = Rank(block.prefsKey);
  if (rank == kOrder.size()) return engine::Error{"no feature block is kept under \"" + block.prefsKey + "\""};
  if (!block.get || !block.set) return engine::Error{"the block \"" + block.prefsKey + "\" needs both operations"};
  auto& blocks = Blocks().blocks;
  // Finds the first block of equal or higher rank: either the same key, which is refused, or the
  // insertion point that keeps the vector sorted.
  const auto at = std::find_if(blocks.begin(), blocks.end(), [&](const FeatureBlock& b) { return Rank(b.prefsKey) >= rank; });
  if (at != blocks.end() && at->prefsKey == block.prefsKey) {
    return engine::Error{"the block \"" + block.prefsKey + "\" is registered already"};
  }
  const FeatureBlock& added = *blocks.insert(at, std::move(block));
  // Before the local load nothing is read here, since LoadLocally later passes over every
  // registered block.
  if (LocalDataLoaded()) LoadBlockLocally(added);
  return {};
}

void FeatureBlocks::Unregister(std::string_view prefsKey) {
  std::erase_if(Blocks().blocks, [&](const FeatureBlock& b) { return b.prefsKey == prefsKey; });
}

const std::vector<FeatureBlock>& FeatureBlocks::All() { return Blocks().blocks; }

void FeatureBlocks::SetWallet(WalletLink wallet) { Blocks().wallet = std::move(wallet); }
void FeatureBlocks::ClearWallet() { Blocks().wallet.reset(); }
// Gives null while no wallet is registered, so callers test the pointer before use.
const WalletLink* FeatureBlocks::Wallet() {
  const auto& wallet = Blocks().wallet;
  return wallet ? &*wallet : nullptr;
}

}  // namespace quorrel
