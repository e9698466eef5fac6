#pragma once
// The screens that the menu, the title bar and the options screen open but that other features
// own, by name. A feature registers its opener once; opening a name nobody registered logs that
// the screen is not available yet and shows the player a short notice saying so. One registry
// per device.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace quorrel {

struct ScreenRequest {
  // What the screen shows, where it takes a choice (the currency of the currency screen; the
  // event challenge of the team lobby).
  std::string argument;
  // Run by the screen when the player confirms (the lobbies start the match with it).
  std::function<void()> onConfirm;
};

class ScreenOpeners {
 public:
  using Opener = std::function<void(const ScreenRequest&)>;

  // The screens by name.
  static constexpr std::string_view kRandomRoom = "RandomRoom";
  static constexpr std::string_view kTeamPairing = "TeamPairing";
  static constexpr std::string_view kRoomCard = "RoomCard";
  static constexpr std::string_view kCustomRoom = "CustomRoom";
  static constexpr std::string_view kLanModeSelection = "LanModeSelection";
  static constexpr std::string_view kLeaderboard = "Leaderboard";
  static constexpr std::string_view kLeaderboardAdmin = "AdminLeaderboard";  // for the administrator only
  static constexpr std::string_view kEvents = "Events";
  static constexpr std::string_view kDailyTasks = "DailyTasks";
  static constexpr std::string_view kDailyBonus = "DailyBonus";  // today's reward
  static constexpr std::string_view kDailyGift = "DailyGift";
  static constexpr std::string_view kSpinWheel = "SpinWheel";
  static constexpr std::string_view kCurrency = "Currency";  // argument: "Cash", "Coins" or "Rupees"
  static constexpr std::string_view kScratchCard = "ScratchCard";  // argument: the card's item id
  static constexpr std::string_view kInventory = "Inventory";
  static constexpr std::string_view kItemsStore = "ItemsStore";
  static constexpr std::string_view kMoreGames = "MoreGames";
  static constexpr std::string_view kProfile = "Profile";
  static constexpr std::string_view kReplays = "Replays";

  // Registering a name again replaces its opener; none removes it.
  void Register(std::string_view name, Opener opener);
  bool Has(std::string_view name) const;
  // False when no opener is registered (logged, and the notice shown).
  bool Open(std::string_view name, const ScreenRequest& request = {}) const;

  static ScreenOpeners& Current();

 private:
  std::map<std::string, Opener, std::less<>> openers_;
};

}  // namespace quorrel
