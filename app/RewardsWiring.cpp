/*
 * Connects the reward features to the match, menu and economy hooks and registers the openers of
 * their screens. Experience gained in a match records a prize ticket for each new level; the later
 * popup request takes that ticket, presents it and waits for it to settle. The tickets in between
 * are held in the device's statics, which both callbacks look up when they run. Other parts of the
 * game reach these screens by opener name, with the item or currency passed as the request's
 * argument.
 */
#include "app/PlayerWiring.h"

#include <map>
#include <string>

#include "economy/EconomyHooks.h"
#include "economy/adverts/AdServiceHandler.h"
#include "economy/bonuses/screens/DailyBonusUI.h"
#include "economy/bonuses/screens/DailyGiftUI.h"
#include "economy/currency/CurrencyScreenUI.h"
#include "economy/inventory/InventoryHandler.h"
#include "economy/inventory/screens/ItemsInventoryUI.h"
#include "economy/rewards/RewardPopups.h"
#include "economy/scratch/ScratchCardInfoPopup.h"
#include "economy/wallet/CurrencyNames.h"
#include "economy/wheel/SpinWheelUI.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "shell/match/MatchScreenHooks.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

namespace {

// The currency screen's argument, a currency's name; anything else is cash.
CurrencyType CurrencyNamed(const std::string& name) {
  for (CurrencyType currency : {CurrencyType::Cash, CurrencyType::Coins, CurrencyType::Rupees}) {
    if (CurrencyName(currency) == name) return currency;
  }
  return CurrencyType::Cash;
}

// The level-up prizes owed with the experience that earned them, by level, until presented.
struct OwedLevelUps {
  // Maps a level to the ticket RewardPopups gave for it. An entry lasts from the gain of
  // experience until the popup for that level is asked for.
  std::map<std::int32_t, std::int64_t> tickets;
};

}  // namespace

void InstallRewardScreens(engine::Device& device) {
  engine::DeviceScope scope(device);
  // The experience hook set so far is wrapped, not replaced, so it has to be in place before this
  // runs; assigning it afterwards would drop the level-up prizes.
  auto& match = device.Static<MatchScreenHooks>();
  // Each level gained owes its prize before the match's end is saved, so the level and its prize
  // are stored together.
  match.addExperience = [add = match.addExperience](std::int32_t points) {
    // Without an earlier hook the points are added directly.
    const ExperienceGain gain = add ? add(points) : AddExperience(1, 0, points);
    // Starts one above the old level: from level 4 with two levels gained, tickets are made for 5
    // and 6. No gain makes none.
    for (std::int32_t level = gain.oldLevel + 1; level <= gain.oldLevel + gain.levelsGained; ++level) {
      engine::Device::Current().Static<OwedLevelUps>().tickets[level] = RewardPopups::OweLevelUp(level);
    }
    return gain;
  };
  match.showRewardPopup = [](RewardPopupKind kind, std::int32_t level) {
    auto& owed = engine::Device::Current().Static<OwedLevelUps>().tickets;
    std::int64_t ticket = 0;
    // A win ignores the level and makes a new offer.
    if (kind == RewardPopupKind::Winner) {
      ticket = RewardPopups::OfferGameWinner();
    } else if (const auto found = owed.find(level); found != owed.end()) {
      ticket = found->second;
      // The ticket is copied out first because erasing invalidates the iterator. With the entry
      // gone, a second request for the same level cannot present the same ticket again.
      owed.erase(found);
      RewardPopups::Present(ticket);
    } else {
      // No ticket was recorded for this level, so the prize is offered now.
      ticket = RewardPopups::OfferLevelUp(level);
    }
    // Whichever branch ran, the caller waits on the ticket it chose.
    return RewardPopups::WaitUntilSettled(ticket);
  };
  match.showRewardedVideo = [](std::function<void(bool completed)> onFinished) {
    return AdController::ShowRewardVideo(std::move(onFinished));
  };
  device.Static<MenuHooks>().presentOwedRewards = [] { RewardPopups::PresentOwed(); };
  device.Static<EconomyHooks>().openScreen = [](std::string_view name) { (void)ScreenOpeners::Current().Open(name); };
  device.Static<EconomyHooks>().openItemStore = [] { (void)ScreenOpeners::Current().Open(ScreenOpeners::kItemsStore); };

  ScreenOpeners& openers = ScreenOpeners::Current();
  openers.Register(ScreenOpeners::kDailyBonus, [](const ScreenRequest&) {
    // Today's reward is brought up only if the screen was really shown.
    if (DailyBonusUI* screen = DailyBonusUI::ShowUI()) screen->TodayReward();
  });
  openers.Register(ScreenOpeners::kDailyGift, [](const ScreenRequest&) { (void)DailyGiftUI::ShowUI(); });
  openers.Register(ScreenOpeners::kSpinWheel, [](const ScreenRequest&) { (void)SpinWheelUI::ShowUI(); });
  openers.Register(ScreenOpeners::kScratchCard, [](const ScreenRequest& request) {
    const auto id = ReadItemId(request.argument);
    const InventoryHandler* inventory = InventoryHandler::Instance();
    // The card stays null for an unreadable id, a missing inventory or an unknown item, and all
    // three end in the warning below.
    const ItemInfo* card = id && inventory ? inventory->GetItem(id->first) : nullptr;
    // The category check keeps a valid id of another kind, such as a room item, from opening the
    // scratch screen.
    if (card && card->category == ItemCategory::ScratchCard) (void)ScratchCardInfoPopup::ShowUI(*card);
    else engine::DeviceLog().Warning("No scratch card " + engine::QuoteForLog(request.argument));
  });
  openers.Register(ScreenOpeners::kInventory, [](const ScreenRequest&) { (void)ItemsInventoryUI::ShowUI(); });
  openers.Register(ScreenOpeners::kCurrency,
                   [](const ScreenRequest& request) { (void)CurrencyScreenUI::ShowUI(CurrencyNamed(request.argument)); });
}

}  // namespace quorrel
