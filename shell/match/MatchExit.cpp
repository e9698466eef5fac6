/*
 * Takes the player out of a match: LeaveMatch runs the smaller steps in order, from normal game
 * time to the menu and the quit event. Other screens can call the steps singly. Hooks that are not
 * set are skipped.
 */
#include "shell/match/MatchExit.h"

#include "common/AnalyticsController.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"
#include "shell/match/MatchScreenHooks.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

void RestoreGameTime() { engine::CurrentDevice().GetClock().SetTimeScale(1); }

void ForgetRejoinRoom() {
  engine::SettingsStore& settings = engine::CurrentDevice().Settings();
  settings.SetString(kCurrentRoomKey, "");
  // A failed save is only logged, so a storage error cannot keep the player at the table.
  if (const auto saved = settings.Save(); !saved) engine::DeviceLog().Warning(saved.error().message);
}

void DisconnectFromMatch() {
  const MatchScreenHooks& hooks = MatchScreenHooks::Current();
  if (hooks.disconnect) hooks.disconnect();
  if (hooks.resetMatchProfiles) hooks.resetMatchProfiles();
}

std::string QuitEventName() {
  const MatchSettings& settings = MatchSettings::Current();
  return std::string(settings.IsEventMatch ? "E_" : "") + "QuitGame_" + std::string(ToString(settings.Mode));
}

void LeaveMatch() {
  RestoreGameTime();
  ForgetRejoinRoom();
  DisconnectFromMatch();
  if (const auto& clear = MatchScreenHooks::Current().clearMultipliers) clear();
  engine::CurrentDevice().Scenes().LoadScene(kMenuScene);
  AnalyticsController::LogEvent(QuitEventName());
}

}  // namespace quorrel
