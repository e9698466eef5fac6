#pragma once
// The advert mini game: a popup offers a few coins or some cash for watching a rewarded advert.
// A watched advert draws the amount, credits it and saves at once, tells the daily tasks, and says
// what was received; an advert closed early offers the game again; no advert says so. Each game
// pays at most once and ends with one result for onEnd.
#include <functional>
#include <string>

#include "common/Enums.h"

namespace quorrel {

enum class ResultCode { VideoFinished = 0, VideoNotAvailable = 1, UserDenied = 2 };

struct MiniGameAmounts {
  std::int32_t smallest, middle, largest;
};

class RewardMiniGame {
 public:
  static constexpr double kNoticeSeconds = 3;
  static constexpr const char* kNotAvailableText = "Video is not available at the moment. Please try again later.";

  // Coins offer 5, 10 or 25; any other currency 20, 50 or 150 of it.
  static MiniGameAmounts AmountsFor(CurrencyType currency);
  // The largest above 0.97, the middle above 0.87, else the smallest.
  static std::int32_t AmountFor(CurrencyType currency, float v);
  static std::string OfferText(CurrencyType currency);

  static void Show(std::function<void(ResultCode)> onEnd, CurrencyType currency);
};

}  // namespace quorrel
