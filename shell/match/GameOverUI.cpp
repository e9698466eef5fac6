/*
 * Ends a match on screen: ShowUI opens the screen, Awake finds its elements, and SetData fills
 * them, pays the match and starts the experience animation. Wallet, profile, adverts and popups
 * are reached through MatchScreenHooks, whose entries may be empty and are tested before use.
 * Credits go through CreditEarnings, so the totals shown are what the wallet accepted. The way on
 * is stored as an action before the screen closes, and OnDestroy runs it, so the next scene or
 * screen opens after this one is torn down.
 */
#include "shell/match/GameOverUI.h"

#include <utility>

#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "common/StringFormatMethods.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "shell/match/HudUI.h"
#include "shell/match/MatchExit.h"
#include "shell/match/MatchScreenComponents.h"
#include "shell/match/PauseUI.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"
#include "table/match/GameController.h"
#include "table/match/MatchSettings.h"
#include "table/match/MatchSync.h"
#include "table/players/Player.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

constexpr const char* kHighlight = "<color=#E2CF71>";

// Gives null both for a missing object and for an object without the component. Elements are
// therefore optional, and the code that uses them tests each pointer first.
template <class T>
T* ComponentAt(engine::GameObject& root, std::string_view path) {
  engine::GameObject* object = root.Find(path);
  return object ? object->GetComponent<T>() : nullptr;
}

// Goes through the manager when there is one, since Start registered the screen there; without a
// manager the object is destroyed directly.
void CloseScreen(ScreenBase& screen) {
  if (ScreenManager* manager = ScreenManager::Instance()) {
    manager->RemoveScreen(screen);
  } else {
    screen.gameObject().GetWorld().Destroy(&screen.gameObject());
  }
}

std::string Formatted(std::int64_t value) { return StringFormatMethods::CommaFormatted(value); }

// Credits both amounts and gives what the wallet took: a credit it refuses (one the balance cannot
// hold) is not shown as paid.
MatchEarnings CreditEarnings(const MatchEarnings& amounts) {
  const auto& credit = MatchScreenHooks::Current().creditCurrency;
  if (!credit) {
    engine::DeviceLog().Warning("No wallet to credit the match's earnings to");
    return {};
  }
  // The currencies are credited independently, cash first, so a refused cash credit still lets the
  // coins through and puts 0 in the cash field alone.
  return {.cash = credit(CurrencyType::Cash, amounts.cash) ? amounts.cash : 0,
          .coins = credit(CurrencyType::Coins, amounts.coins) ? amounts.coins : 0};
}

// The name the table shows for the seat.
std::string SeatName(const Player& player) {
  const engine::GameObject* name = player.gameObject().FindDeep("Name");
  const engine::Text* text = name ? name->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "";
}

}  // namespace

std::string GameOverUI::LevelLabel(std::int32_t level) {
  return std::string("Lv. ") + kHighlight + "<b>" + Formatted(level) + "</b></color>";
}

std::string GameOverUI::ExperienceLabel(std::int32_t experience, std::int32_t target) {
  return std::string("XP. ") + kHighlight + Formatted(experience) + "</color> of " + Formatted(target);
}

GameOverUI* GameOverUI::ShowUI() {
  // A pause left open would hold game time at 0 under this screen and into the next match.
  RestoreGameTime();
  // The pause screen is closed even when a game-over screen is already open. The next line then
  // returns that open screen, unless it is closing or destroyed, so a repeated call does not stack
  // a second one.
  if (PauseUI* pause = PauseUI::Instance(); pause && !pause->gameObject().IsDestroyed()) CloseScreen(*pause);
  if (GameOverUI* open = Instance(); open && !open->IsClosed() && !open->gameObject().IsDestroyed()) return open;
  RegisterMatchScreenComponents();
  return CreateScreen(kTemplatePath);
}

void GameOverUI::Awake() {
  FadingUI<GameOverUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  // A template without a "Panel" child is searched from its root, so the paths below are relative
  // to whichever of the two was found.
  engine::GameObject& panel = root.Find("Panel") ? *root.Find("Panel") : root;
  statusText = ComponentAt<engine::Text>(panel, "Status");
  winnerText = ComponentAt<engine::Text>(panel, "Winner");
  for (std::size_t seat = 0; seat < profiles.size(); ++seat) {
    profiles[seat] = ComponentAt<engine::Text>(panel, "Profiles/Profile" + std::to_string(seat) + "/Name");
    chatBubbles[seat] = panel.Find("Profiles/Profile" + std::to_string(seat) + "/Ready");
  }
  vsObject = panel.Find("Profiles/VS");
  levelText = ComponentAt<engine::Text>(panel, "Level");
  expText = ComponentAt<engine::Text>(panel, "Exp");
  expBar = panel.Find("ExpBar/Fill");
  expBarInc = panel.Find("ExpBar/FillInc");
  earnedText = ComponentAt<engine::Text>(panel, "Earned");
  cashWon = ComponentAt<CountAnimation>(panel, "Earnings/CashWon");
  coinsWon = ComponentAt<CountAnimation>(panel, "Earnings/CoinsWon");
  freeRewardButton = panel.Find("FreeReward");
  freeRewardText = ComponentAt<engine::Text>(panel, "FreeReward/Label");
  playAgain = panel.Find("PlayAgain");
  // The advert offer exists only where adverts do.
  if (freeRewardButton) freeRewardButton->SetActive(static_cast<bool>(MatchScreenHooks::Current().showRewardedVideo));
  // Hidden until SetData knows whether the match was played in teams.
  if (vsObject) vsObject->SetActive(false);
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void GameOverUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  // The routine is started on the HUD, not on this screen, so hiding the HUD is not tied to how
  // long this screen lives.
  if (HudUI* hud = HudUI::Instance()) hud->StartRoutine(hud->HideAll());
}

void GameOverUI::OnDestroy() {
  FadingUI<GameOverUI>::OnDestroy();
  // The member is emptied before the action runs, so the action cannot run a second time. It comes
  // after the base class's cleanup because it may load another scene.
  if (auto action = std::exchange(onDestroyAction, {})) action();
}

// The order matters: the payout and the experience read the multipliers, then these are cleared,
// then progress is saved. A repeated call for the same deal shows the result again but skips all
// of that.
void GameOverUI::SetData(bool isWin, std::int32_t points) {
  ForgetRejoinRoom();
  MatchSettings& settings = MatchSettings::Current();
  // One match pays once, however often its end is shown.
  const bool alreadyPaid = settings.PaidDealSerial == settings.DealSerial;
  // Must follow the comparison above, which would otherwise find every match already paid. Marking
  // the deal before crediting means a later call with the same DealSerial cannot pay again.
  settings.PaidDealSerial = settings.DealSerial;
  MatchScreenHooks& hooks = MatchScreenHooks::Current();
  if (vsObject) vsObject->SetActive(settings.Is2v2);
  FillProfiles();

  // Both counters start from 0 and keep their own prefix and postfix, so after a loss or a
  // repeated showing they simply stay at 0.
  for (CountAnimation* label : {cashWon, coinsWon}) {
    if (!label) continue;
    label->SetNumberFormatter(StringFormatMethods::CommaFormatted);
    label->SetStart(0, label->prefix, label->postfix);
  }
  gameEarnings = {};
  totalEarnings = {};
  if (alreadyPaid) {
    engine::DeviceLog().Info("The match's end is shown again; its earnings were paid already");
    if (statusText) statusText->text = isWin ? "YOU WIN!" : "YOU LOSE!";
    if (!isWin) ShowWinner();
    // The advert offer goes too, because its payout would otherwise be open again on a new screen
    // for a match already paid.
    if (freeRewardButton) freeRewardButton->SetActive(false);
    return;
  }
  if (isWin) {
    if (statusText) statusText->text = "YOU WIN!";
    // The "x2" is fixed text, while the amount is scaled by kWinEarningsFactor in PayWin. Changing
    // one means changing the other.
    if (earnedText) earnedText->text = std::string("EARNED ") + kHighlight + "<b>x2</b></color>";
    PayWin(points);
  } else {
    if (statusText) statusText->text = "YOU LOSE!";
    ShowWinner();
    if (freeRewardText) freeRewardText->text = "WATCH AD TO GET SOME EARNINGS";
  }

  // The gain is computed once, by the stored rule, and everything after it follows that result.
  const auto multiplier = [&](ItemCategory category) {
    // Without the hook the factor is 1.0, which leaves the experience unscaled.
    return hooks.multiplierValue ? hooks.multiplierValue(category) : 1.0;
  };
  const std::int32_t gained = MatchExperience(points, multiplier(ItemCategory::XPMultiplier));
  if (hooks.addExperience) {
    experience = hooks.addExperience(gained);
  } else {
    engine::DeviceLog().Warning("No profile to add the match's experience to");
    // Stands in for a missing profile so the bar still has something to animate: the gain is
    // applied to level 1 with 0 experience and nothing is stored.
    experience = AddExperience(1, 0, gained);
  }
  // Shows the values from before the match at once; the routine started next moves them to the new
  // ones after its delay.
  ShowExperience(experience.oldLevel, experience.oldExp);
  StartRoutine(AnimateExperience(experience));

  // Runs after the cash and experience multipliers have been read. Moved earlier, it would take
  // the bonus away from the match that earned it.
  if (hooks.clearMultipliers) hooks.clearMultipliers();
  SaveProgress();
  if (settings.IsEventMatch && playAgain) playAgain->SetActive(false);

  // A win with a level gained leads to the review request and never draws the random number; other
  // wins have a chance of 0.5 of the winner popup. A loss gets neither, though its level-up popups
  // still come from AnimateExperience.
  if (isWin && experience.levelsGained > 0) {
    if (hooks.prepareReview) hooks.prepareReview();
    StartRoutine(ShowReviewLater());
  } else if (isWin && engine::CurrentDevice().Random().Value() < kWinnerRewardChance) {
    StartRoutine(ShowRewardPopup(RewardPopupKind::Winner, experience.level));
  }
}

// Hides the whole profile, the label's parent, for a seat without a player. With no controller
// that applies to all the seats.
void GameOverUI::FillProfiles() {
  const GameController* controller = GameController::Instance();
  for (std::size_t seat = 0; seat < profiles.size(); ++seat) {
    engine::Text* label = profiles[seat];
    if (!label) continue;
    Player* player = controller && seat < controller->players.size() ? controller->players[seat] : nullptr;
    engine::GameObject* display = label->gameObject().Parent();
    if (display) display->SetActive(player != nullptr);
    if (!player) continue;
    label->text = SeatName(*player);
  }
}

// Runs every frame from Update, so a bubble is switched just when its state differs. Offline and
// in event matches the answer is false for each seat, which also hides a bubble left on.
void GameOverUI::UpdateReadyStatus() {
  const MatchScreenHooks& hooks = MatchScreenHooks::Current();
  const bool online = MatchSync::Current().IsMultiplayer() && !MatchSettings::Current().IsEventMatch;
  for (std::size_t seat = 0; seat < chatBubbles.size(); ++seat) {
    if (!chatBubbles[seat]) continue;
    const bool asked = online && hooks.hasAskedForPlayAgain && hooks.hasAskedForPlayAgain(static_cast<int>(seat));
    if (chatBubbles[seat]->ActiveSelf() != asked) chatBubbles[seat]->SetActive(asked);
  }
}

void GameOverUI::ShowWinner() {
  const GameController* controller = GameController::Instance();
  if (!winnerText || !controller || !controller->HasActivePlayer()) return;
  // The match ends on the winner's turn; in team play the winner's partner won with it.
  const int seat = controller->PlayerIndex;
  std::string names = SeatName(controller->ActivePlayer());
  // Partners sit two seats apart. With four seats, seat 3 gives (3 + 2) % 4 = 1; with two seats,
  // seat 1 gives 3 % 2 = 1, the winner itself, so no second name is added.
  const int partner = (seat + 2) % controller->SeatCount();
  if (MatchSettings::Current().Is2v2 && partner != seat) {
    names += " and " + SeatName(*controller->players[static_cast<std::size_t>(partner)]);
  }
  winnerText->text = names + " won the match";
}

void GameOverUI::PayWin(std::int32_t points) {
  MatchScreenHooks& hooks = MatchScreenHooks::Current();
  const double cashMultiplier = hooks.multiplierValue ? hooks.multiplierValue(ItemCategory::CashMultiplier) : 1.0;
  // gameEarnings keeps the amounts before the win factor because PayAdvert bases its extra on
  // them; totalEarnings holds what the wallet took after it.
  gameEarnings = WinEarnings(points, cashMultiplier, engine::CurrentDevice().Random());
  totalEarnings = CreditEarnings({.cash = gameEarnings.cash * kWinEarningsFactor,
                                  .coins = gameEarnings.coins * kWinEarningsFactor});
  if (cashWon) cashWon->SetFinal(totalEarnings.cash);
  if (coinsWon) coinsWon->SetFinal(totalEarnings.coins);
}

// Closing the app on this screen keeps what it paid.
void GameOverUI::SaveProgress() {
  if (const auto& save = MatchScreenHooks::Current().saveProgress) {
    save();
  } else {
    engine::DeviceLog().Warning("No profile to save the match's progress in");
  }
}

void GameOverUI::ShowExperience(std::int32_t level, std::int32_t exp) {
  const std::int32_t target = GetTargetExp(level);
  if (levelText) levelText->text = LevelLabel(level);
  if (expText) expText->text = ExperienceLabel(exp, target);
  // The cast avoids integer division, which would give 0 for any value below the target: 50 of 200
  // has to fill 0.25 of the bar. Both bars get the same length because nothing is growing yet.
  const double fill = static_cast<double>(exp) / target;
  SetBars(fill, fill);
}

// The fill becomes the right anchor, a fraction of the parent's width, and zero size and offset
// make the bar end exactly there. The bar thus follows the parent when it is resized, and the
// clamp keeps it inside.
void GameOverUI::SetBars(double oldFill, double growingFill) {
  const auto fit = [](engine::GameObject* bar, double fill) {
    if (!bar) return;
    auto& rect = bar->Rect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {static_cast<float>(std::clamp(fill, 0.0, 1.0)), 1};
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
  };
  fit(expBar, oldFill);
  fit(expBarInc, growingFill);
}

// Plays one segment per level and a last one for the remainder. From level 3 with two levels
// gained, the bar fills level 3, shows the popup for 4, fills level 4 from 0, shows the popup for
// 5, then runs from 0 to gain.exp. The gain is taken by value so it stays valid across the waits.
engine::Routine GameOverUI::AnimateExperience(ExperienceGain gain) {
  co_await engine::WaitForRealSeconds(kExperienceDelay);
  std::int32_t level = gain.oldLevel;
  std::int32_t from = gain.oldExp;
  for (std::int32_t step = 0; step < gain.levelsGained; ++step) {
    const std::int32_t target = GetTargetExp(level);
    co_await AnimateBar(from, target, target);
    ++level;
    co_await ShowRewardPopup(RewardPopupKind::LevelUp, level);
    from = 0;
    ShowExperience(level, 0);
  }
  co_await AnimateBar(from, gain.exp, GetTargetExp(level));
}

// Moves the growing bar while the old one stays at the start value. From 20 to 80 of 100, after
// 0.25 s of the 0.5 s, t is 0.5, the label reads 50, and the bars stand at 0.2 and 0.5. It counts
// game time, so it would not finish while game time is held at 0.
engine::Routine GameOverUI::AnimateBar(std::int32_t from, std::int32_t to, std::int32_t target) {
  const double oldFill = static_cast<double>(from) / target;
  double elapsed = 0;
  while (elapsed < kBarSeconds) {
    co_await engine::NextFrame();
    elapsed += engine::CurrentDevice().GetClock().GameDelta();
    // A long frame can overshoot the segment's time; the cap keeps the value from passing its end.
    const double t = std::min(elapsed / kBarSeconds, 1.0);
    const double value = from + (to - from) * t;
    if (expText) expText->text = ExperienceLabel(static_cast<std::int32_t>(value), target);
    SetBars(oldFill, value / target);
  }
  if (expText) expText->text = ExperienceLabel(to, target);
  SetBars(oldFill, static_cast<double>(to) / target);
}

engine::Routine GameOverUI::ShowReviewLater() {
  co_await engine::WaitForRealSeconds(kReviewDelay);
  // The hook is looked up after the wait, so the one set at that moment is used.
  if (const auto& showReview = MatchScreenHooks::Current().showReview) showReview();
}

engine::Routine GameOverUI::ShowRewardPopup(RewardPopupKind kind, std::int32_t level) {
  // Copied rather than referenced, so the callable stays alive while this routine is suspended.
  // Without the hook the routine ends at once and the level animation continues without a popup.
  auto opened = MatchScreenHooks::Current().showRewardPopup;
  if (!opened) co_return;
  auto free = engine::WaitUntil([this] { return !rewardPopupOpen_; });
  co_await free;
  // Set as soon as the wait ends, with no suspension in between, and cleared once the popup's
  // routine has finished; a further request waits on it in the meantime.
  rewardPopupOpen_ = true;
  co_await opened(kind, level);
  rewardPopupOpen_ = false;
}

void GameOverUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  // Handled before the choiceMade_ test, since watching an advert does not leave the screen and
  // must not use up the choice.
  if (name == "FreeReward") {
    OnFreeReward();
    return;
  }
  if (choiceMade_) return;  // the first way on is the one taken
  MatchScreenHooks& hooks = MatchScreenHooks::Current();
  const MatchSettings& settings = MatchSettings::Current();
  if (name == "PlayAgain") {
    choiceMade_ = true;
    if (MatchSync::Current().IsMultiplayer()) {
      // The wish is sent while this screen is still up, and the connection is kept. The Home
      // branch, by contrast, disconnects before closing.
      if (hooks.askForPlayAgain) hooks.askForPlayAgain();
      AnalyticsController::LogEvent("PlayAgainMultiPlayer_" + std::string(ToString(settings.Mode)));
      // The actions given to CloseThen capture nothing, because they run while this screen is
      // being destroyed; the hooks are looked up again inside.
      CloseThen([] {
        if (const auto& open = MatchScreenHooks::Current().openRematchScreen) open();
      });
    } else {
      AnalyticsController::LogEvent("PlayAgainSinglePlayer");
      CloseThen([] {
        RestoreGameTime();
        engine::CurrentDevice().Scenes().LoadScene(kTableSceneName);
      });
    }
  } else if (name == "Home") {
    choiceMade_ = true;
    AnalyticsController::LogEvent("Home");
    DisconnectFromMatch();
    CloseThen([] {
      RestoreGameTime();
      engine::CurrentDevice().Scenes().LoadScene(kMenuScene);
    });
  }
}

void GameOverUI::CloseThen(std::function<void()> action) {
  // Stored before the close, since OnDestroy takes the action from this member and would find
  // nothing if the screen were destroyed first.
  onDestroyAction = std::move(action);
  CloseScreen(*this);
}

void GameOverUI::OnFreeReward() {
  const auto& showVideo = MatchScreenHooks::Current().showRewardedVideo;
  if (!showVideo || advertPaid_) return;
  // The video can end after the screen has gone. The Ref then yields null and nothing is paid; an
  // advert that was not completed pays nothing either.
  engine::Ref<GameOverUI> screen = this;
  const bool shown = showVideo([screen](bool completed) {
    if (GameOverUI* alive = screen.get(); alive && completed) alive->PayAdvert();
  });
  if (!shown) {
    if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupDescriptionOnly)) {
      popup->SetData("", "Video is not available at the moment. Please try again later.").DestroyAfter(3);
    }
  }
}

void GameOverUI::PayAdvert() {
  if (advertPaid_) return;
  // Set before crediting, and tested again on entry here, because a second video could have been
  // started before the first one reported completion.
  advertPaid_ = true;  // one advert payout per screen
  if (freeRewardButton) {
    if (auto* button = freeRewardButton->GetComponent<engine::Button>()) button->interactable = false;
  }
  // Based on the match's base earnings, not on the credited total; after a loss those are zero.
  // What the wallet takes is added to the total, and the counters move to the new sum.
  const MatchEarnings extra = CreditEarnings(AdvertEarnings(gameEarnings, engine::CurrentDevice().Random()));
  totalEarnings.cash += extra.cash;
  totalEarnings.coins += extra.coins;
  // SetData saved before this payout existed, so it needs a save of its own.
  SaveProgress();
  if (cashWon) cashWon->SetFinal(totalEarnings.cash);
  if (coinsWon) coinsWon->SetFinal(totalEarnings.coins);
}

}  // namespace quorrel
