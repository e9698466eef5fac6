/*
 * Runs the advert game as a chain of callbacks: Offer shows the popup, Watch starts the advert,
 * and AdvertEnded either pays or goes back to Offer. The callbacks share one Game, which stays
 * alive as long as one of them holds it. Its two flags keep a repeated callback from paying or
 * reporting twice.
 */
#include "economy/rewards/RewardMiniGame.h"

#include <memory>

#include "common/AnalyticsController.h"
#include "common/StringFormatMethods.h"
#include "economy/EconomyHooks.h"
#include "economy/PlayerSave.h"
#include "economy/adverts/AdServiceHandler.h"
#include "economy/wallet/CurrencyNames.h"
#include "economy/wallet/Global.h"
#include "engine/core/Device.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

namespace {

std::string Highlight(const std::string& text) { return "<color=#E2CF71FF>" + text + "</color>"; }

struct Game {
  std::function<void(ResultCode)> onEnd;
  CurrencyType currency = CurrencyType::Coins;
  bool paid = false;
  bool ended = false;

  // The first result wins and later calls do nothing; an empty onEnd is allowed.
  void End(ResultCode result) {
    if (ended) return;
    ended = true;
    if (onEnd) onEnd(result);
  }
};

// Declared ahead because AdvertEnded leads back to it, closing the circle of Offer, Watch and
// AdvertEnded.
void Offer(const std::shared_ptr<Game>& game);

// The follow-up runs when the popup is destroyed, or at once when no popup can be shown, so the
// game still reaches its end.
void Notice(const std::string& text, std::function<void()> then) {
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupDescriptionOnly)) {
    popup->SetData("", text).SetOnDestroyAction(std::move(then)).DestroyAfter(RewardMiniGame::kNoticeSeconds);
  } else {
    then();
  }
}

void AdvertEnded(const std::shared_ptr<Game>& game, bool rewarded) {
  if (game->paid || game->ended) return;
  if (!rewarded) {
    Offer(game);
    return;
  }
  const std::int32_t amount = RewardMiniGame::AmountFor(game->currency, engine::Device::Current().Random().Value());
  // Set before the credit so that another advert callback stops at the check above. The save
  // follows the credit directly and does not wait for the notice to go.
  game->paid = true;
  Global::CreditCurrency(game->currency, amount);
  SavePlayerState();
  EconomyHooks::FreeCurrencyEarned(amount, game->currency);
  Notice("You have received " + StringFormatMethods::CommaFormatted(amount) + " " + std::string(CurrencyName(game->currency)) + ".",
         [game] { game->End(ResultCode::VideoFinished); });
}

void Watch(const std::shared_ptr<Game>& game) {
  AnalyticsController::LogEvent("RewardMiniGame_" + std::string(CurrencyName(game->currency)));
  const bool shown = AdController::ShowRewardVideo([game](bool rewarded) { AdvertEnded(game, rewarded); });
  // Nothing has been paid on this path; the result is reported once the notice has gone.
  if (!shown) Notice(RewardMiniGame::kNotAvailableText, [game] { game->End(ResultCode::VideoNotAvailable); });
}

void Offer(const std::shared_ptr<Game>& game) {
  PopupUI* popup = PopupUI::ShowUI(PopupType::PopupMiniGame);
  if (!popup) {
    game->End(ResultCode::VideoNotAvailable);
    return;
  }
  popup->SetData("", RewardMiniGame::OfferText(game->currency), [game] { Watch(game); },
                 [game] { game->End(ResultCode::UserDenied); });
}

}  // namespace

MiniGameAmounts RewardMiniGame::AmountsFor(CurrencyType currency) {
  if (currency == CurrencyType::Coins) return {5, 10, 25};
  return {20, 50, 150};
}

// Both limits are exclusive: 0.97 still gives the middle amount. Evenly spread values give the
// smallest about 87% of the time, the middle 10% and the largest 3%; v = 0.9 pays 10 coins or 50
// of another currency.
std::int32_t RewardMiniGame::AmountFor(CurrencyType currency, float v) {
  const MiniGameAmounts amounts = AmountsFor(currency);
  if (v > 0.97f) return amounts.largest;
  if (v > 0.87f) return amounts.middle;
  return amounts.smallest;
}

std::string RewardMiniGame::OfferText(CurrencyType currency) {
  const MiniGameAmounts amounts = AmountsFor(currency);
  // The sentence names the currency that is paid: a rupee game pays rupees.
  return "Press " + Highlight("\"WATCH\"") + " to watch video and get " + Highlight(std::to_string(amounts.smallest)) + ", " +
         Highlight(std::to_string(amounts.middle)) + " or " + Highlight(std::to_string(amounts.largest)) + " " +
         LowerCaseName(currency) + ".\nPress " + Highlight("\"NO\"") + " to go back.";
}

void RewardMiniGame::Show(std::function<void(ResultCode)> onEnd, CurrencyType currency) {
  // A currency other than these three is replaced by cash before the game is made, so the offer,
  // the payout and the notice agree.
  if (currency != CurrencyType::Coins && currency != CurrencyType::Cash && currency != CurrencyType::Rupees) {
    currency = CurrencyType::Cash;
  }
  auto game = std::make_shared<Game>();
  game->onEnd = std::move(onEnd);
  game->currency = currency;
  Offer(game);
}

}  // namespace quorrel
