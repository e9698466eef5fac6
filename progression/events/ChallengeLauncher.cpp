/*
 * Leads a challenge from its screen into a match and back to its judgement. PlayChallenge opens
 * the mode selection, whose play action calls StartMatch; that sets the match settings and either
 * loads the game at once or opens a lobby that ends in StartFromLobby. In each path
 * EventsHandler::StartChallengeMatch has to accept the challenge before a scene is loaded. An
 * invited player skips the screens, and CheckForChallenge picks up the result at the menu.
 */
#include "progression/events/ChallengeLauncher.h"

#include <charconv>

#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "multiplayer/lobby/MultiplayerCustomRoomUI.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventsHandler.h"
#include "progression/events/EventsUI.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/ScreenOpeners.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

void SetMultiplayer(bool isMultiplayer) {
  // The hook is optional; when none is set, the call does nothing.
  if (const auto& hook = MenuHooks::Current().setMultiplayer) hook(isMultiplayer);
}

// The lobby confirmed: the match is the challenge's from here on.
void StartFromLobby(std::int32_t id) {
  MainMenuUI* menu = MainMenuUI::Instance();
  EventsHandler* events = EventsHandler::Instance();
  // The challenge is marked as started only on confirmation, so leaving the lobby earlier starts
  // nothing. A refusal here keeps the scene from loading.
  if (!menu || !events || !events->StartChallengeMatch(id)) return;
  menu->LoadMultiplayerScene();
}

// The settings are written before the match or lobby opens. Both lobby kinds set Is2v2 and forbid
// pausing; they differ in the mode and in who fills the table.
void StartMatch(std::int32_t id, EventGameType type) {
  MainMenuUI* menu = MainMenuUI::Instance();
  if (!menu) return;
  MatchSettings& settings = MatchSettings::Current();
  switch (type) {
    case EventGameType::SinglePlayer: {
      SetMultiplayer(false);
      settings.AllowPause = true;
      settings.Mode = GameMode::Default;
      EventsHandler* events = EventsHandler::Instance();
      if (!events || !events->StartChallengeMatch(id)) return;
      menu->StartRoutine(menu->LoadGameScene());
      return;
    }
    case EventGameType::MultiplayerCustom:
      settings.Mode = GameMode::Custom;
      settings.AllowPause = false;
      settings.Is2v2 = true;
      // The challenge's room fills the other side with bots that stay, and needs no room card.
      if (MultiplayerCustomRoomUI* room = MultiplayerCustomRoomUI::ShowUI()) {
        // The id is captured by value because the confirmation comes long after this function has
        // returned.
        room->SetConfirmCallBack([id] { StartFromLobby(id); });
        room->AddPermanentBotOpponents();
        room->DontConsumeRoomCard();
      }
      return;
    case EventGameType::Live:
      settings.Mode = GameMode::Default;
      settings.AllowPause = false;
      settings.Is2v2 = true;
      (void)ScreenOpeners::Current().Open(ScreenOpeners::kTeamPairing, {.argument = std::to_string(id), .onConfirm = [id] { StartFromLobby(id); }});
      return;
  }
}

}  // namespace

void PlayChallenge(const ChallengeInfo& info) {
  if (EventsUI* list = EventsUI::Instance(); list && !list->IsClosed()) list->Close();
  GameModeSelectionUI* modes = GameModeSelectionUI::ShowUI(ModeType::GameTypeOnly);
  if (!modes) return;
  // Only the id and type are copied: info is a reference and may no longer be valid when the
  // player presses play.
  modes->onPlayCallback = [id = info.Id, type = info.EventType] { StartMatch(id, type); };
}

void PlayInvitedChallenge(const std::string& challengeId) {
  EventsHandler* events = EventsHandler::Instance();
  if (!events) return;
  std::int32_t id = -1;
  const char* end = challengeId.data() + challengeId.size();
  const auto parsed = std::from_chars(challengeId.data(), end, id);
  // The whole text must be a number: "12" is accepted, while "12x" stops before the end and an
  // empty or overflowing text gives an error code. All of these failures end as no joined
  // challenge.
  const ChallengeInfo* joined = parsed.ec == std::errc() && parsed.ptr == end ? events->JoinedChallenge(id) : nullptr;
  if (!joined || joined->EventType != EventGameType::Live || joined->IsFinished()) {
    // The id came from another device, so it is quoted before it goes into the log.
    engine::DeviceLog().Info("Events: the friend's match is for challenge \"" + engine::QuoteForLog(challengeId) +
                             "\", which is not running here; it counts for no challenge");
    return;
  }
  (void)events->StartChallengeMatch(id);
}

void CheckForChallenge() {
  EventsHandler* events = EventsHandler::Instance();
  if (!events || !EventsHandler::IsPlaying()) return;
  // Passing evaluate as true asks the screen to judge the match; when no match is in play, nothing
  // opens.
  if (const ChallengeInfo* active = events->ActiveChallenge()) (void)ChallengeUI::ShowUI(active->Id, /*evaluate=*/true);
}

}  // namespace quorrel
