// The game's executable: reads the command line, builds the scene and runs it in a window, or
// headless on a virtual clock when asked to or when a screenshot is wanted without a display.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/AccountWiring.h"
#include "app/autoplay/Autoplay.h"
#include "accounts/cloud/CloudConnection.h"
#include "app/online/CloudChatTokenSource.h"
#include "platform/cloud/HttpCloudClient.h"
#include "app/lan/LanDevice.h"
#include "app/replay/ReplayRun.h"
#include "app/online/OnlineBotRun.h"
#include "app/simulate/OnlineSimulation.h"
#include "app/GameSetup.h"
#include "social/SocialSetup.h"
#include "social/invitations/LinkHandOver.h"
#include "shell/menu/Scenes.h"
#include "app/HeadlessLoop.h"
#include "app/PlayerServicesSetup.h"
#include "app/Options.h"
#include "app/WindowLoop.h"
#include "engine/core/DataDirLock.h"
#include "engine/core/Device.h"
#include "platform/chat/SelfHostedTokenSource.h"

// Tries the modes in a fixed order, and the first one asked for returns its exit code: autoplay,
// replay, online bot, online simulation, LAN device, then the game itself. The first four return
// before the data folder is locked. Code 2 stands for bad arguments or an unusable key, 4 for the
// data folder, 3 for no display, and 1 for other failures.
int main(int argc, char** argv) {
  // The views point into argv, which lasts as long as main. The program's own name is skipped.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const auto parsed = quorrel::ParseOptions(args);
  if (!parsed) {
    std::fprintf(stderr, "quorrel: %s\n%s", parsed.error().message.c_str(), quorrel::UsageText().c_str());
    return 2;
  }
  const quorrel::AppOptions& options = parsed.value();
  if (options.help) {
    std::fputs(quorrel::UsageText().c_str(), stdout);
    return 0;
  }
  // Every device of this process reads the assets from the one directory named or found here.
  if (options.assets) setenv(engine::Resources::kAssetDirVariable, options.assets->c_str(), 1);
  // Checked before the modes branch, so missing assets end each of them here with a message
  // instead of somewhere inside a run.
  if (const auto assets = engine::Resources::FindAssetDir(); !assets) {
    std::fprintf(stderr, "quorrel: %s\n", assets.error().message.c_str());
    return 1;
  }

  // Uses a scratch directory or the given replay directory, so it needs no lock on the game's data
  // folder. Capped matches do not change the exit code.
  if (options.autoplay) {
    const quorrel::AutoplayOptions autoplay{.matches = *options.autoplay,
                                            .seed = options.seed,
                                            .wild = options.wild,
                                            .team = options.team,
                                            .maxTurns = options.maxTurns,
                                            .replayDir = options.replays};
    quorrel::RunAutoplay(autoplay, std::cout);
    return 0;
  }

  if (options.replay) {
    const auto replayed = quorrel::RunReplay(*options.replay, std::cout);
    if (!replayed.reason.empty()) std::fprintf(stderr, "quorrel: %s\n", replayed.reason.c_str());
    return replayed.exitCode();
  }

  // The chat server's login tokens: signed here with the self-hosted server's key, or, with --cloud,
  // handed out by quorrel-cloud, which then alone holds the key.
  std::shared_ptr<platform::chat::ChatTokenSource> tokens;
  // Without a key the pointer stays null and is handed on like that, unless the cloud branch below
  // fills it.
  if (options.chatKey) {
    auto key = platform::chat::LoadTokenKey(*options.chatKey);
    if (!key) {
      std::fprintf(stderr, "quorrel: %s\n", key.error().message.c_str());
      return 2;
    }
    tokens = std::make_shared<platform::chat::SelfHostedTokenSource>(key.value());
  }

  std::string botUser = options.user;
  // Applies to the bot alone. It replaces both the user name and any token source made from a key,
  // so that the name played under and the tokens belong to the same account.
  if (options.bot && options.cloud) {
    // The cloud holds the chat server's key; this bot plays as the account it signs in to.
    auto client = std::make_shared<platform::cloud::HttpCloudClient>(quorrel::CloudServerAddress(*options.cloud));
    // Signing in comes first because its result is the user name. The same client then goes to the
    // token source, which shares it.
    auto account = quorrel::SignInForChat(*client);
    if (!account) {
      std::fprintf(stderr, "quorrel: %s\n", account.error().message.c_str());
      return 1;
    }
    botUser = account.value();
    tokens = std::make_shared<quorrel::CloudChatTokenSource>(client);
  }

  if (options.bot) {
    quorrel::OnlineBotOptions bot{.userId = botUser,
                                  .matches = options.matches,
                                  .wild = options.wild,
                                  .team = options.team,
                                  .maxTurns = options.maxTurns};
    // Without a given seed the bot's own default stays; copying options.seed regardless would hide
    // that none was asked for.
    if (options.seedGiven) bot.seed = options.seed;
    return quorrel::RunOnlineBot(bot, platform::chat::ParseServerAddress(*options.server).value(), tokens, std::cout);
  }

  if (options.simulateOnline) {
    const quorrel::OnlineSimulationOptions simulation{.matches = options.matches,
                                                      .seed = options.seed,
                                                      .humans = options.humans,
                                                      .wild = options.wild,
                                                      .team = options.team,
                                                      .delayMin = options.delayMin,
                                                      .delayMax = options.delayMax,
                                                      .loss = options.loss,
                                                      .maxTurns = options.maxTurns,
                                                      .server = options.server.value_or(""),
                                                      .tokens = tokens};
    const auto summary = quorrel::RunOnlineSimulation(simulation, std::cout);
    // One diverged match is enough for exit code 1, so a script can rely on the code without
    // reading the output.
    return summary.diverged == 0 ? 0 : 1;
  }

  // Held to the end of the run: a second game on the same folder would save over this one's files.
  const std::filesystem::path dataDir = engine::DefaultDataDir();
  const auto lock = engine::DataDirLock::Acquire(dataDir);
  // Acquire can fail for other reasons than a running game, so IsHeld is asked as well before the
  // link is handed over. A failure without a link, or without a holder, goes to the plain error
  // below.
  if (!lock && !options.openLink.empty() && engine::DataDirLock::IsHeld(dataDir)) {
    // A game runs on this folder already: it takes the link from there.
    if (auto handed = quorrel::HandOverLink(dataDir, options.openLink); !handed) {
      std::fprintf(stderr, "quorrel: the link could not be passed to the running game: %s\n", handed.error().message.c_str());
      return 4;
    }
    std::printf("quorrel: the link was passed to the game already running\n");
    return 0;
  }
  // From here on the lock is held. It is a local of main, so it is released when main returns.
  if (!lock) {
    std::fprintf(stderr, "quorrel: %s\n", lock.error().message.c_str());
    return 4;
  }

  // Placed after the lock, so a LAN device does not start while another process holds the folder.
  if (options.lanHost || options.lanJoin) {
    const quorrel::LanDeviceOptions lan{.host = options.lanHost,
                                        .matches = options.matches,
                                        .seed = options.seed,
                                        .wild = options.wild,
                                        .team = options.team,
                                        .maxTurns = options.maxTurns,
                                        .hostAddress = options.hostAddress,
                                        .waitSeconds = options.waitSeconds};
    return quorrel::RunLanDevice(lan, std::cout, std::cerr);
  }

  engine::Device device({.name = "quorrel", .dataDir = dataDir});
  device.GetLog().Info("Assets from " + device.GetResources().AssetDir().string());
  device.GetWorld().SetScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
  {
    // The scope ends with this block, before StartGame, which is given the device itself.
    engine::DeviceScope scope(device);
    quorrel::SetUpDevice(device);
    // An unknown name is turned down here, before the game starts, and ends like other bad
    // arguments with code 2.
    if (options.scene && !device.Scenes().Has(*options.scene)) {
      std::fprintf(stderr, "quorrel: there is no scene \"%s\"\n", options.scene->c_str());
      return 2;
    }
  }
  quorrel::StartGame(device, options.scene.value_or(quorrel::kStartScene));
  // Follows StartGame, so the link reaches a game that has been started. The earlier scope has
  // ended, so a new one is opened for the call.
  if (!options.openLink.empty()) {
    engine::DeviceScope scope(device);
    quorrel::OpenInviteLink(options.openLink);
  }
  // Quitting keeps the player's progress.
  const auto quit = [&device](int exitCode) {
    // The loops have returned by the time this runs, and main holds no scope of its own there, so
    // one is opened for saving and for the account work.
    engine::DeviceScope scope(device);
    (void)quorrel::SavePlayerProgress();
    quorrel::FinishAccountWorkBeforeQuit();
    return exitCode;
  };
  // The argument is evaluated first: the whole run takes place inside it, and quit then saves and
  // passes the run's exit code on.
  if (options.headless) return quit(quorrel::RunHeadless(device, options));

  auto window = quorrel::OpenGameWindow(device, options);
  if (window) return quit(quorrel::RunWindowed(device, options, *window.value()));
  // A missing window is no obstacle to a screenshot, so the run falls back to the headless loop,
  // even without --headless.
  if (options.screenshot) {
    std::fprintf(stderr, "quorrel: no window (%s); drawing the screenshot offscreen\n", window.error().message.c_str());
    return quit(quorrel::RunHeadless(device, options));
  }
  std::fprintf(stderr,
               "quorrel: no display found (%s); run under a desktop session, or use --headless / --screenshot FILE\n",
               window.error().message.c_str());
  // No loop has run on this path, so it returns without going through quit.
  return 3;
}
