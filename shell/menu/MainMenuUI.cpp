/*
 * Runs the main menu: its buttons, two countdowns, the daily check and the way into a match.
 * Enabling the menu starts a routine that waits for the server's date, takes one daily action and
 * sets the countdowns, which Update then redraws. The play buttons lead through other screens,
 * whose callbacks hold a reference to the menu, and end in LoadGameScene, which raises the loaders
 * and loads the table. Other features are reached through MenuHooks and ScreenOpeners.
 */
#include "shell/menu/MainMenuUI.h"

#include "common/AnalyticsController.h"
#include "engine/ui/Button.h"
#include "shell/menu/DeviceSettings.h"
#include "shell/menu/InternetCheck.h"
#include "shell/menu/MenuComponents.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/MenuTimer.h"
#include "shell/menu/OptionsUI.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/Scenes.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/menu/ServerClock.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "shell/modes/RulesUI.h"
#include "shell/screens/ComingSoonNotice.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenManager.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

engine::Text* TextAt(engine::GameObject& root, std::string_view name) {
  engine::GameObject* found = root.FindDeep(name);
  return found ? found->GetComponent<engine::Text>() : nullptr;
}

// Countdowns follow real time, so a changed game time scale neither stops nor stretches them.
double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }

void Call(const std::function<void()>& hook) {
  if (hook) hook();
}

void SetMultiplayer(bool isMultiplayer) {
  if (const auto& hook = MenuHooks::Current().setMultiplayer) hook(isMultiplayer);
}

// A button with a countdown shows its label in the middle while the countdown is blank, and
// above the countdown while it counts.
void PlaceLabelOverTimer(const engine::Text* timer) {
  constexpr float kRaisedLabel = 16;
  engine::GameObject* button = timer ? timer->gameObject().Parent() : nullptr;
  engine::GameObject* label = button ? button->Find("Label") : nullptr;
  // Depends on the text ShowTimer has just written, so it must run after it: an empty text puts
  // the label at 0, any other at 16.
  if (label) label->Rect().anchoredPosition.y = timer->text.empty() ? 0 : kRaisedLabel;
}

}  // namespace

MainMenuUI* MainMenuUI::ShowUI() {
  if (MainMenuUI* open = Instance(); open && !open->gameObject().IsDestroyed()) {
    // The menu is reused until it is destroyed. Switching an inactive one back on goes through
    // OnEnable and so repeats the daily check.
    open->gameObject().SetActive(true);
    return open;
  }
  RegisterMenuComponents();
  return CreateScreen(kTemplatePath);
}

void MainMenuUI::Awake() {
  engine::GameObject& root = gameObject();
  version = TextAt(root, "Version");
  giftTimer = TextAt(root, "GiftTimer");
  leaderboardTimer = TextAt(root, "LeaderboardTimer");
  taskAlert = root.FindDeep("TaskAlert");
  loaders.clear();
  for (const std::string& path : loaderPaths) {
    if (engine::GameObject* loader = root.Find(path)) {
      loaders.push_back(loader);
    } else {
      // A wrong path costs one loader and a log entry; the list itself never holds a null, which
      // ShowLoaders relies on.
      engine::DeviceLog().Error("Main menu: no loader at " + path);
    }
  }
  if (version) version->text = kVersionText;
  for (engine::Text* timer : {giftTimer, leaderboardTimer}) {
    if (timer) timer->text.clear();
  }
  engine::BindButtons(
      root, [this](engine::GameObject& control) { OnButton(control); },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void MainMenuUI::OnEnable() { StartRoutine(CheckForDailyBonusDelayed()); }

void MainMenuUI::OnDisable() {
  // Deactivation cancels a waiting check; without this the mark would block every later one.
  isCheckingBonus = false;
}

void MainMenuUI::Start() {
  SoundController::PlaySound("SlideIn");
  MatchSettings& settings = MatchSettings::Current();
  // The stored voice is copied into the match settings here, with the default standing in when the
  // device has none.
  settings.VoiceOver = engine::CurrentDevice().Settings().GetString(kVoiceOverKey, kDefaultVoiceOver);
  TitleBarUI::ShowUI();
  // These hooks return nothing and the menu does not wait for them; whatever they fetch or show
  // arrives in its own time.
  MenuHooks& hooks = MenuHooks::Current();
  Call(hooks.lookForMatchToRejoin);
  Call(hooks.evaluateEventChallenge);
  Call(hooks.fetchRemoteConfig);
  Call(hooks.activateLiveChat);
  Call(hooks.presentOwedRewards);
  settings.IsPlayingWithFriend = false;
  if (ScreenManager* manager = ScreenManager::Instance()) {
    // Closing a screen that lay over an active menu does not enable the menu again, so the check
    // is started from here as well.
    manager->SetOnLastScreenClosed(*this, [this] { StartRoutine(CheckForDailyBonusDelayed()); });
  }
}

void MainMenuUI::Update() {
  const double elapsed = RealNow() - startTime;
  ShowTimer(giftTimer, dailyTimerLeft, elapsed, dailyTimerLeftInt);
  ShowTimer(leaderboardTimer, leaderboardTimerLeft, elapsed, leaderboardTimerLeftInt);
  PlaceLabelOverTimer(giftTimer);
  PlaceLabelOverTimer(leaderboardTimer);
  if (taskAlert) {
    const auto& completed = MenuHooks::Current().isDailyTaskCompleted;
    // Without the hook the alert is hidden, since the condition is then false.
    taskAlert->SetActive(completed && completed());
  }
}

void MainMenuUI::ShowTimer(engine::Text* label, double secondsLeft, double elapsed, std::int64_t& shown) {
  if (secondsLeft <= 0) return;  // a blank timer does not count
  const std::int64_t now = CountdownSeconds(secondsLeft, elapsed);
  // The label is rewritten only when the whole second changes; at 30 frames a second that skips
  // about 29 frames in 30.
  if (now == shown) return;
  shown = now;
  if (label) label->text = CountdownText(now);
}

engine::Routine MainMenuUI::CheckForDailyBonusDelayed() {
  co_await engine::NextFrame();
  // Enabling the menu and closing the last screen can both start this routine. While one is
  // waiting for the date, another finds the mark set and ends.
  if (isCheckingBonus) co_return;
  isCheckingBonus = true;
  // A first launch does not wait for the date, so the offer to learn also reaches a player without
  // a network. Later launches wait for as long as the date takes.
  co_await engine::WaitUntil([] {
    return ServerClock::Current().IsDateFetched() ||
           engine::CurrentDevice().Settings().GetInt(kFirstTimeLaunchKey, 0) == 0;
  });
  RunDailyCheck();
  isCheckingBonus = false;
}

// Takes one action per run: the new day first, then the leaderboard prizes, and on a first launch
// the offer to learn. The timers are computed afterwards in every case, because they depend on the
// date and on whether the bonus is still pending.
void MainMenuUI::RunDailyCheck() {
  const ServerClock& clock = ServerClock::Current();
  MenuHooks& hooks = MenuHooks::Current();
  if (clock.IsDateFetched() && clock.IsNewDay()) {
    Call(hooks.onNewDay);
  } else if (engine::CurrentDevice().Settings().GetInt(kFirstTimeLaunchKey, 0) != 0) {
    Call(hooks.lookForLeaderboardPrizes);
  } else {
    // Stored before the question appears, so closing the app while it is open does not bring it
    // back at the next launch.
    StoreDeviceSetting(kFirstTimeLaunchKey, 1);
    AskToLearn();
  }
  ComputeTimers();
}

void MainMenuUI::AskToLearn() {
  PopupUI* popup = PopupUI::ShowUI(PopupType::Popup);
  if (!popup) return;
  popup->SetData(kLearnTitle, kLearnMessage, [] {
    RulesUI::ShowUI();
    AnalyticsController::LogEvent("FirstTimePopup_LearnPressed");
  });
}

void MainMenuUI::ComputeTimers() {
  const ServerClock& clock = ServerClock::Current();
  const MenuHooks& hooks = MenuHooks::Current();
  const bool fetched = clock.IsDateFetched();
  const bool bonusPending = hooks.isTodayBonusPending && hooks.isTodayBonusPending();
  // Counts only when the date is known and no bonus is waiting. At 23:59:00 that gives 60 seconds;
  // a pending bonus gives 0, which ShowTimer treats as blank.
  dailyTimerLeft = fetched && !bonusPending ? static_cast<double>(ServerClock::SecondsToNextMidnight(clock.Now())) : 0;
  leaderboardTimerLeft = 0;
  if (fetched && hooks.weeklyLeaderboardSecondsLeft) {
    // No value from the hook becomes 0 and leaves this timer blank in the same way.
    leaderboardTimerLeft = hooks.weeklyLeaderboardSecondsLeft().value_or(0);
  }
  // Both amounts are valid from this moment. Update subtracts the time passed since then, so the
  // start must be renewed whenever the amounts are.
  startTime = RealNow();
  // Blank timers show nothing; counting ones show their first value on the next frame.
  dailyTimerLeftInt = leaderboardTimerLeftInt = 0;
  for (engine::Text* timer : {giftTimer, leaderboardTimer}) {
    if (timer) timer->text.clear();
  }
}

void MainMenuUI::ShowLoaders(bool show) {
  const auto toFront = [](engine::GameObject& object) {
    // Indexes start at 0: among 5 children the front place is 4.
    if (engine::GameObject* parent = object.Parent()) object.SetSiblingIndex(parent->ChildCount() - 1);
  };
  // In front of the screens still fading out above the menu too, so nothing shows through them.
  if (show) toFront(gameObject());
  // Each loader moves to the front of its own parent, after the menu has moved within its parent.
  // Hiding changes visibility only and leaves the new order as it is.
  for (engine::GameObject* loader : loaders) {
    loader->SetActive(show);
    if (show) toFront(*loader);
  }
}

engine::Routine MainMenuUI::LoadGameScene() {
  // A start confirmed twice loads one match and uses the chosen cards once.
  if (isLoadingMatch_) co_return;
  // Set before the first wait, because a second routine could start during the delay. Only the
  // branch for a missing scene clears it.
  isLoadingMatch_ = true;
  Call(MenuHooks::Current().consumeMatchMultipliers);
  if (TitleBarUI* titleBar = TitleBarUI::Instance()) titleBar->gameObject().SetActive(false);
  ShowLoaders(true);
  // The loaders are already on when this wait begins, so they cover the menu before the scene load
  // is requested.
  co_await engine::WaitForRealSeconds(kSceneLoadDelay);
  engine::SceneManager& scenes = engine::CurrentDevice().Scenes();
  if (!scenes.Has(kTableScene)) {
    // Nothing would ever replace the loaders: give the menu back.
    engine::DeviceLog().Error(std::string("Cannot start a match: no scene named ") + kTableScene);
    ShowLoaders(false);
    TitleBarUI::ShowUI();
    isLoadingMatch_ = false;
    co_return;
  }
  (void)scenes.LoadSceneAsync(kTableScene);
}

void MainMenuUI::LoadMultiplayerScene() { StartRoutine(LoadGameScene()); }

// The name of the pressed object picks the action, and an unknown name does nothing. Entries that
// need the network stop at the internet check, which tells the player itself.
void MainMenuUI::OnButton(const engine::GameObject& control) {
  const std::string& name = control.Name();
  ScreenOpeners& openers = ScreenOpeners::Current();
  if (name == "SinglePlayer") {
    PlaySinglePlayer();
  } else if (name == "MultiPlayer") {
    if (CheckInternetOrShowPopup()) PlayMultiPlayer();
  } else if (name == "CreateRoom") {
    if (CheckInternetOrShowPopup()) CreateRoom();
  } else if (name == "Leaderboard") {
    if (CheckInternetOrShowPopup()) openers.Open(ScreenOpeners::kLeaderboard);
  } else if (name == "PlayWithFriends") {
    // Written before the player confirms anything. Backing out does no harm to a later
    // single-player match, whose callback sets the value to true again.
    MatchSettings::Current().AllowPause = false;
    OpenForMatch(ScreenOpeners::kLanModeSelection);
  } else if (name == "Events") {
    openers.Open(ScreenOpeners::kEvents);
  } else if (name == "DailyTasks") {
    openers.Open(ScreenOpeners::kDailyTasks);
  } else if (name == "Gift") {
    openers.Open(ScreenOpeners::kDailyBonus);
  } else if (name == "DailyGift") {
    openers.Open(ScreenOpeners::kDailyGift);
  } else if (name == "Options") {
    OptionsUI::ShowUI();
  } else if (name == "Replays") {
    openers.Open(ScreenOpeners::kReplays);
  } else if (name == "Inventory") {
    openers.Open(ScreenOpeners::kInventory);
  } else if (name == "Share") {
    Share();
  }
}

void MainMenuUI::PlaySinglePlayer() {
  GameModeSelectionUI* modes = GameModeSelectionUI::ShowUI(ModeType::GameTypeOnly);
  if (!modes) return;
  const engine::Ref<MainMenuUI> menu(this);
  // The mode screen stays open after this function returns, so the callback checks that the menu
  // still exists. Settings change only when Play is pressed; backing out leaves them untouched.
  modes->onPlayCallback = [menu] {
    MainMenuUI* self = menu.get();
    if (!self) return;
    SetMultiplayer(false);
    MatchSettings& settings = MatchSettings::Current();
    settings.AllowPause = true;
    settings.Mode = GameMode::Default;
    self->StartRoutine(self->LoadGameScene());
  };
}

void MainMenuUI::PlayMultiPlayer() {
  GameModeSelectionUI* modes = GameModeSelectionUI::ShowUI(ModeType::AllType);
  if (!modes) return;
  const engine::Ref<MainMenuUI> menu(this);
  modes->onPlayCallback = [menu] {
    MainMenuUI* self = menu.get();
    if (!self) return;
    MatchSettings& settings = MatchSettings::Current();
    settings.Mode = GameMode::Default;
    settings.AllowPause = false;
    // The team choice is read at the moment Play is pressed, not when the mode screen opens: true
    // leads to team pairing, false to a random room.
    self->OpenForMatch(settings.Is2v2 ? ScreenOpeners::kTeamPairing : ScreenOpeners::kRandomRoom);
  };
}

void MainMenuUI::CreateRoom() {
  // Three screens follow one another here: the room card, the mode selection and the custom room.
  // Each opens only from the previous one's confirmation, and the menu is checked again at every
  // stage because it may have gone in between.
  const engine::Ref<MainMenuUI> menu(this);
  // The room-card popup confirms once the player has a room card to spend.
  ScreenOpeners::Current().Open(ScreenOpeners::kRoomCard, {.argument = {}, .onConfirm = [menu] {
    if (!menu) return;
    GameModeSelectionUI* modes = GameModeSelectionUI::ShowUI(ModeType::AllType);
    if (!modes) return;
    modes->onPlayCallback = [menu] {
      MainMenuUI* self = menu.get();
      if (!self) return;
      MatchSettings& settings = MatchSettings::Current();
      settings.Mode = GameMode::Custom;
      settings.AllowPause = false;
      self->OpenForMatch(ScreenOpeners::kCustomRoom);
    };
  }});
}

// The shared last stage of the multiplayer paths. The named screen decides when to confirm, and
// confirming loads the table if the menu still exists; a repeated confirmation is stopped by the
// mark in LoadGameScene.
void MainMenuUI::OpenForMatch(std::string_view screen) {
  const engine::Ref<MainMenuUI> menu(this);
  ScreenOpeners::Current().Open(screen, {.argument = {}, .onConfirm = [menu] {
    if (MainMenuUI* self = menu.get()) self->LoadMultiplayerScene();
  }});
}

void MainMenuUI::Share() {
  const auto& requestLink = MenuHooks::Current().requestInviteLink;
  if (!requestLink) {
    engine::DeviceLog().Info("Share: invitation links are not available yet");
    ShowComingSoonNotice();
    return;
  }
  // The link comes back through a callback that captures nothing of the menu, so it may arrive
  // after the menu has gone.
  requestLink([](const std::string& link) { PlatformServices::Current().ShareText(kShareText + link); });
}

}  // namespace quorrel
