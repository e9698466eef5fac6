#pragma once
// Where the features around the menu plug in. The start scene and the main menu call these at the
// points where those features act; each is empty until its feature installs it, and an empty hook
// does nothing (a question hook answers "no", a routine hook ends at once). One set per device.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Routine.h"

namespace quorrel {

struct WalletAmounts {
  std::int32_t coins = 0;
  std::int32_t cash = 0;
  std::int32_t rupees = 0;
  friend bool operator==(const WalletAmounts&, const WalletAmounts&) = default;
};

struct MenuHooks {
  // Start scene: the account service's sign-in check, run to its end before the menu loads.
  std::function<engine::Routine()> checkLogin;

  // Main menu start, in this order after the title bar opens.
  std::function<void()> lookForMatchToRejoin;
  std::function<void()> evaluateEventChallenge;
  std::function<void()> fetchRemoteConfig;
  std::function<void()> activateLiveChat;
  // Shows the prizes a previous run still owes (reward popups that never closed).
  std::function<void()> presentOwedRewards;

  // The once-a-day check. onNewDay opens the daily bonus with the next day's reward, re-arms the
  // free spin and the daily gift and draws the day's tasks.
  std::function<void()> onNewDay;
  std::function<void()> lookForLeaderboardPrizes;
  // Today's daily bonus is waiting to be collected (the gift timer stays blank meanwhile).
  std::function<bool()> isTodayBonusPending;
  // Seconds left of the weekly leaderboard; none = unknown (the timer stays blank).
  std::function<std::optional<double>()> weeklyLeaderboardSecondsLeft;
  // Some daily task is completed and not yet collected (shows the task dot).
  std::function<bool()> isDailyTaskCompleted;

  // Starting a match: use up the multiplier cards chosen for it; tell the online layer whether
  // the coming match is played with other devices.
  std::function<void()> consumeMatchMultipliers;
  std::function<void(bool isMultiplayer)> setMultiplayer;
  // A 2v2 partner's match is about to load and its host plays it for an event challenge (the id
  // as the host sent it): the partner's own joined challenge of that id counts it too.
  std::function<void(const std::string& challengeId)> playInvitedChallenge;

  // Title bar: the wallet's current amounts (none = all zero).
  std::function<WalletAmounts()> walletAmounts;

  // "Share": asks for an invitation link for the player and calls back with it.
  std::function<void(std::function<void(const std::string& link)> onLink)> requestInviteLink;

  static MenuHooks& Current();
};

}  // namespace quorrel
