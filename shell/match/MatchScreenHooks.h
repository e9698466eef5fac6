#pragma once
// What the match screens need from features that stand above or beside the shell: the wallet, the
// profile, the reward cards of the match, the online layer, the reward popups, the review prompt,
// rewarded adverts, the rules and the chat. Each feature installs its hook on the device; an empty
// hook means the feature is absent and the screens go on without it (noted below per hook).
#include <cstdint>
#include <functional>

#include "accounts/profile/Experience.h"
#include "common/Enums.h"
#include "engine/core/Routine.h"

namespace quorrel {

enum class RewardPopupKind {
  LevelUp,  // the prize for reaching a level
  Winner,   // a random winner's reward
};

struct MatchScreenHooks {
  // Adds to the wallet; false when it refused (empty: nothing is credited, logged).
  std::function<bool(CurrencyType currency, std::int32_t amount)> creditCurrency;
  // Adds experience to the stored profile by the level rule and returns what it did (empty: the
  // screen shows the gain from level 1 without storing it, logged).
  std::function<ExperienceGain(std::int32_t points)> addExperience;
  // The value of the multiplier card of this category chosen for the match; 1 without one.
  std::function<double(ItemCategory category)> multiplierValue;
  // Forgets the multiplier cards chosen for the match.
  std::function<void()> clearMultipliers;
  // Saves the player's progress once the screen has changed it: the match's pay and experience,
  // an advert's extra (empty: nothing reaches storage until something else saves, logged).
  std::function<void()> saveProgress;

  // The online layer: leave the match's connection, forget the match's seat profiles.
  std::function<void()> disconnect;
  std::function<void()> resetMatchProfiles;
  // Online rematch: ask the others, and the screen that waits for their answers.
  std::function<void()> askForPlayAgain;
  // Whether the player at this seat (0 is this device's) has asked for the rematch.
  std::function<bool(int seat)> hasAskedForPlayAgain;
  std::function<void()> openRematchScreen;

  // Opens a reward popup; the routine ends when it has closed (empty: no popup).
  std::function<engine::Routine(RewardPopupKind kind, std::int32_t level)> showRewardPopup;
  // The store-review prompt: prepared at once, shown a moment later.
  std::function<void()> prepareReview;
  std::function<void()> showReview;

  // Rewarded video: false when none can be shown now; otherwise onFinished is called once with
  // whether it was watched to the end. Without this hook the advert offer stays hidden.
  std::function<bool(std::function<void(bool completed)> onFinished)> showRewardedVideo;

  std::function<void()> openRules;
  std::function<void()> openChat;

  static MatchScreenHooks& Current();
};

}  // namespace quorrel
