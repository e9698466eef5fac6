/*
 * Runs the start scene as one coroutine: a short wait, the sign-in check if one is installed, then
 * the menu scene and the music. Each co_await holds back the steps after it.
 */
#include "shell/menu/StartSceneLoader.h"

#include "engine/core/Device.h"
#include "shell/menu/MenuHooks.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/Scenes.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

void StartSceneLoader::Start() {
  PlatformServices::Current().keepScreenAwake = true;  // for as long as the app runs
  StartRoutine(Run());
}

engine::Routine StartSceneLoader::Run() {
  co_await engine::WaitForRealSeconds(kFirstWait);
  if (const auto& checkLogin = MenuHooks::Current().checkLogin) co_await checkLogin();
  engine::Device& device = engine::CurrentDevice();
  (void)device.Scenes().LoadSceneAsync(kMenuScene);
  // The scene load is not awaited, so the music is requested without waiting for the menu to
  // appear.
  SoundController::PlayMusic(device.Settings().GetString(kMusicTrackKey, kDefaultMusicTrack));
}

}  // namespace quorrel
