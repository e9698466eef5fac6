/*
 * Waits after a match until the players who have to ask for another game have asked, then reloads
 * the active scene; closing leads to the menu instead. Changed seat flags run UpdateReadyStatus,
 * and once everybody has asked, AllReady ends the wait and the master alone sends a delayed load
 * command. Devices then restart through LoadScene, which accepts that command only from the
 * master. The scene change itself is stored by CloseWith and runs in OnDestroy; closing_ lets only
 * the first way out count.
 */
#include "multiplayer/playagain/PlayAgainUI.h"

#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/lobby/LobbyLook.h"
#include "multiplayer/profiles/GamePlayProfileHandler.h"
#include "multiplayer/seats/PlayAgainReadiness.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/RejoinInfo.h"
#include "remote_content/localization/LocalizationSetter.h"
#include "shell/menu/Scenes.h"
#include "shell/screens/PopupUI.h"
#include "shell/sound/SoundController.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

std::string ModeName() { return std::string(ToString(MatchSettings::Current().Mode)); }

}  // namespace

PlayAgainUI* PlayAgainUI::ShowUI() { return CreateScreen(kTemplatePath); }

void PlayAgainUI::Awake() {
  FadingUI<PlayAgainUI>::Awake();
  engine::GameObject& root = gameObject();
  root.Rect().Stretch();
  engine::GameObject* seats = root.Find("Panel/Seats");
  profiles_.Bind(seats);
  for (std::size_t seat = 0; seat < chatBubbles_.size(); ++seat) {
    // A missing seat or bubble stays null, so later uses test the pointer first.
    chatBubbles_[seat] = seats ? seats->Find("Seat" + std::to_string(seat) + "/Bubble") : nullptr;
    if (chatBubbles_[seat]) chatBubbles_[seat]->SetActive(false);
  }
  statusText_ = TextAt(root, "Panel/Status");
  engine::BindButtons(
      root,
      [this](const engine::GameObject& control) {
        if (control.Name() == "Close") OnClosePressed();
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

void PlayAgainUI::Start() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->AddScreen(*this);
  StartRoutine(StatusSteps());
  ShowRules(gameObject());
  // The handler holds a bare this, so OnDestroy has to unsubscribe with this id before the screen
  // is gone.
  loadSubscription_ = MultiplayerHandler::Events().OnLoadSceneEvent.Subscribe(
      [this](const std::string& sender, const nlohmann::json&) { LoadScene(sender); });
  const auto& profiles = GamePlayProfileHandler::Profiles();
  for (std::size_t seat = 0; seat < profiles.size(); ++seat) profiles_.Show(static_cast<int>(seat), profiles[seat]);
  if (MultiplayerDataController* match = MultiplayerDataController::Instance()) {
    // The match data can outlive the screen, so the callback goes through a Ref that yields null
    // once the screen is destroyed.
    const engine::Ref<PlayAgainUI> self(this);
    match->onSeatFlagsChanged = [self] {
      if (PlayAgainUI* screen = self.get()) screen->UpdateReadyStatus();
    };
  }
  // Wishes may have come in before the callback was attached, so the seats are judged once right
  // away.
  UpdateReadyStatus();
}

void PlayAgainUI::OnDestroy() {
  FadingUI<PlayAgainUI>::OnDestroy();
  MultiplayerHandler::Events().OnLoadSceneEvent.Unsubscribe(loadSubscription_);
  if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->onSeatFlagsChanged = nullptr;
  // The action is taken out before it runs, so it can run only once. A screen destroyed without
  // CloseWith has none and changes no scene.
  if (auto action = std::exchange(onDestroyAction_, {})) action();
}

engine::Routine PlayAgainUI::StatusSteps() {
  int dots = 0;
  while (isWaiting_) {
    // Cycles through 1, 2, 3 and back: 3 % 3 + 1 = 1.
    dots = dots % 3 + 1;
    if (statusText_) SetLocalizedText(*statusText_, kWaiting, {std::string(static_cast<std::size_t>(dots), '.')});
    co_await engine::WaitForRealSeconds(kDotsSeconds);
  }
  if (statusText_) SetLocalizedText(*statusText_, kAllReady);
}

void PlayAgainUI::UpdateReadyStatus() {
  // Once the wait is over or the screen is closing, late flag changes must neither switch bubbles
  // nor start a second load.
  if (!isWaiting_ || closing_) return;
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  const std::vector<OnlinePlayerData> empty;
  const auto& seats = match ? match->OnlinePlayers : empty;
  for (const OnlinePlayerData& seat : seats) {
    // An index outside the bubble array is skipped, but the seat still counts in the verdict
    // below.
    if (seat.localIndex < 0 || seat.localIndex >= static_cast<int>(chatBubbles_.size())) continue;
    engine::GameObject* bubble = chatBubbles_[static_cast<std::size_t>(seat.localIndex)];
    if (bubble) bubble->SetActive(MustAskForPlayAgain(seat) && seat.hasAskedForPlayAgain);
  }
  switch (JudgePlayAgain(seats)) {
    case PlayAgainVerdict::Waiting: return;
    case PlayAgainVerdict::AllAsked: return AllReady();
    case PlayAgainVerdict::PlayerLeft:
      // Flags can go on changing while the popup is open, so it is shown once and not stacked.
      if (playersLeftShown_) return;
      playersLeftShown_ = true;
      if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) {
        const engine::Ref<PlayAgainUI> self(this);
        popup->SetData(kPlayersLeftTitle, kPlayersLeftMessage, [self] {
          if (PlayAgainUI* screen = self.get()) screen->OnClosePressed();
        });
      }
      return;
  }
}

void PlayAgainUI::AllReady() {
  if (!isWaiting_) return;
  // Cleared before ResetData, so that a flag change reported during the reset makes
  // UpdateReadyStatus return at once. It also ends the dots loop, which then shows the ready text.
  isWaiting_ = false;
  for (engine::GameObject* bubble : chatBubbles_) {
    if (bubble) bubble->SetActive(true);
  }
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  if (match) match->ResetData();
  if (match && match->IsMaster()) StartRoutine(SendLoadLater());
}

engine::Routine PlayAgainUI::SendLoadLater() {
  co_await engine::WaitForRealSeconds(kMasterLoadDelay);
  // Looked up after the delay, as the connection may have gone in the meantime.
  MultiplayerHandler* connection = MultiplayerHandler::Instance();
  if (!connection) co_return;
  connection->SendLoadSceneCommand(nlohmann::json::object());
  // The local network does not hand the host its own broadcast.
  if (connection->IsLan()) LoadScene(connection->UserId);
}

void PlayAgainUI::LoadScene(const std::string& sender) {
  if (closing_) return;
  const MultiplayerHandler* connection = MultiplayerHandler::Instance();
  // Without a connection there is no master to compare with, so the load is refused too.
  if (!connection || sender != connection->MasterUserId) {
    engine::DeviceLog().Warning("Play again: ignored a scene load from \"" + engine::QuoteForLog(sender) +
                                "\", who is not the master");
    return;
  }
  MultiplayerDataController* match = MultiplayerDataController::Instance();
  // A device that did not see every wish itself still starts the new match from a clean slate.
  if (match) {
    match->ResetData();
    // Follows the reset and precedes the reload.
    match->SaveCurrentRoomInfo();
  }
  CloseWith([] { engine::CurrentDevice().Scenes().ReloadActiveScene(); });
  AnalyticsController::LogEvent("PlayAgainMultiPlayer_Started_" + ModeName());
}

void PlayAgainUI::OnClosePressed() {
  if (closing_) return;
  // Leaves the match before the menu is loaded.
  if (MultiplayerDataController* match = MultiplayerDataController::Instance()) match->Disconnect();
  GamePlayProfileHandler::Reset();
  CloseWith([] { engine::CurrentDevice().Scenes().LoadScene(kMenuScene); });
  AnalyticsController::LogEvent("PlayAgainMultiPlayer_Canceled_" + ModeName());
}

void PlayAgainUI::CloseWith(std::function<void()> action) {
  if (closing_) return;
  closing_ = true;
  // Stored before Close, because OnDestroy picks it up and would otherwise find nothing to run.
  onDestroyAction_ = std::move(action);
  ScreenManager::Close(*this);
}

}  // namespace quorrel
