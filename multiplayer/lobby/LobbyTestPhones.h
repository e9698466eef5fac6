#pragma once
// Headless phones for the lobby flow tests: each runs the whole game (menu, lobby screens, the
// table with its match screens) with its own chat connection, over the in-process chat service or
// a private chat server, all stepped on one virtual clock. Invitations a phone receives are
// accepted at once, as a player who taps Yes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/GameSetup.h"
#include "engine/core/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/InviteConfirmation.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "multiplayer/seats/MultiplayerSlotHandler.h"
#include "multiplayer/sync/MatchDevice.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "platform/chat/InProcessChatService.h"
#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/LocalChatServer.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/Scenes.h"

namespace quorrel::testing {

inline constexpr double kLobbyFrame = 1.0 / 30.0;

inline nlohmann::json TestProfile(const std::string& name) {
  return {{"N", name}, {"A", {{"I", 1}, {"T", 0}}}, {"F", ""}, {"f", "1"}};
}

struct LobbyPhone {
  LobbyPhone(const std::string& id, std::uint64_t seed)
      : userId(id), harness({.name = id, .frameStep = kLobbyFrame, .randomSeed = seed}) {}
  std::string userId;
  engine::Harness harness;
  ChatServiceHandler* connection = nullptr;
  MultiplayerDataController* data = nullptr;
  int tableLoads = 0;
  bool autoplay = false;  // the local seat plays at once, as a player who always presses play
  std::vector<nlohmann::json> invitations;
  bool acceptsInvitations = true;  // off: the invitation popup waits for the player

  engine::Device& device() { return harness.device(); }
  bool OnTable() { return device().Scenes().ActiveSceneName() == kTableScene; }
};

class LobbyPhones : public ::testing::Test {
 protected:
  // A failed test shows what each phone logged, which is all there is to go on from a CI run.
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& phone : phones_) {
      for (const std::string& line : phone->device().GetLog().Lines()) {
        std::fprintf(stderr, "[%s log] %s\n", phone->userId.c_str(), line.c_str());
      }
    }
  }
  LobbyPhone& Add(const std::string& userId) {
    phones_.push_back(std::make_unique<LobbyPhone>(userId, phones_.size() + 11));
    LobbyPhone& phone = *phones_.back();
    engine::Device& device = phone.device();
    engine::DeviceScope scope(device);
    SetUpDevice(device);
    device.Scenes().AddLoadListener([&phone](const std::string& scene) {
      if (scene == kTableScene) ++phone.tableLoads;
    });
    PlatformServices::Current().isInternetReachable = [] { return true; };
    engine::World& world = device.GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    world.KeepAcrossScenes(carrier);
    phone.connection = &carrier.AddComponent<ChatServiceHandler>();
    phone.connection->clientFactory = [this]() -> std::unique_ptr<platform::chat::ChatClient> {
      if (xmppServer_) return std::make_unique<platform::chat::XmppChatClient>(*xmppServer_, xmppTokens_);
      return service_.NewClient();
    };
    phone.data = &carrier.AddComponent<MultiplayerDataController>();
    MultiplayerHandler::Events().OnInvitePopupEvent.Subscribe([&phone](const nlohmann::json& invitation) {
      phone.invitations.push_back(invitation);
      if (phone.acceptsInvitations) AcceptInvitation(invitation);
    });
    device.Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    if (beforeStart_) beforeStart_(device);
    StartGame(device, kMenuScene);
    Run(0.5);
    {
      engine::DeviceScope again(device);
      LocalPlayer::Current().cloudUserId = userId;
      LocalPlayer::Current().shortProfile = TestProfile(userId);
      phone.connection->ConnectToServer(false, "");
    }
    EXPECT_TRUE(RunUntil([&phone] { return phone.connection->IsConnected(); }, xmppServer_ ? 30 : 2));
    return phone;
  }

  // The phones of this test go through a private chat server instead of the in-process one.
  void UseRealServer(const platform::chat::LocalChatServer& server) {
    const auto key = platform::chat::LoadTokenKey(server.KeyFile());
    ASSERT_TRUE(key) << key.error().message;
    xmppTokens_ = std::make_shared<platform::chat::SelfHostedTokenSource>(key.value());
    xmppServer_ = platform::chat::XmppClientOptions{.defaultServer = server.Address()};
  }

  static bool Tap(LobbyPhone& phone, std::string_view control) {
    engine::DeviceScope scope(phone.device());
    return phone.harness.Tap(control);
  }
  // Taps a control and gives the screens a moment to answer.
  void TapAndRun(LobbyPhone& phone, std::string_view control, double seconds = 0.5) {
    ASSERT_TRUE(Tap(phone, control)) << phone.userId << ": no shown control named " << control;
    Run(seconds);
  }
  // path: a shown object's name, then the path below it ("Start/Label").
  static std::string TextOf(LobbyPhone& phone, std::string_view path) {
    engine::DeviceScope scope(phone.device());
    const std::size_t slash = path.find('/');
    engine::GameObject* object = phone.harness.Find(path.substr(0, slash));
    if (object && slash != std::string_view::npos) object = object->Find(path.substr(slash + 1));
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no shown text " + std::string(path) + ">";
  }
  template <class T>
  static T* Find(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    return T::Instance();
  }

  void Step() {
    service_.AdvanceTime(kLobbyFrame);
    if (xmppServer_) KeepPaceWithTheServer();
    for (auto& phone : phones_) {
      phone->harness.Step();
      if (phone->autoplay) {
        engine::DeviceScope scope(phone->device());
        PressPlayForLocalSeat();
      }
    }
  }
  // A real server answers in real time, later on a loaded machine. Each frame leaves it a moment,
  // and the virtual clock runs at most kVirtualSecondsPerRealSecond ahead of real time, so the
  // game's timeouts and the test's waits are not spent before a busy server could answer.
  static constexpr double kVirtualSecondsPerRealSecond = 8;
  void KeepPaceWithTheServer() {
    const auto now = std::chrono::steady_clock::now();
    if (!paceStart_) paceStart_ = now;
    pacedSeconds_ += kLobbyFrame;
    const auto due = *paceStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(pacedSeconds_ / kVirtualSecondsPerRealSecond));
    std::this_thread::sleep_until(std::max(due, now + std::chrono::milliseconds(2)));
  }
  // Waits that many virtual seconds; over a real server also at least that many real seconds.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    const auto realDeadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                      std::chrono::duration<double>(seconds));
    for (double t = 0; t < seconds || (xmppServer_ && std::chrono::steady_clock::now() < realDeadline); t += kLobbyFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += kLobbyFrame) Step();
  }
  bool All(const std::vector<LobbyPhone*>& phones, const std::function<bool(LobbyPhone&)>& test) {
    for (LobbyPhone* phone : phones) {
      if (!test(*phone)) return false;
    }
    return true;
  }

  // The invite source of a host lobby: every other phone is an online friend; pick chooses who.
  void OfferFriends(MultiplayerSlotHandler& slots, std::string* pick) {
    std::map<std::string, nlohmann::json> online;
    for (auto& phone : phones_) online[phone->userId] = TestProfile(phone->userId);
    slots.inviteSource = {
        .hasCandidates = [] { return true; },
        .openInviteList = [pick](auto choose) { choose(*pick); },
        .profileOf = [online](const std::string& id) -> std::optional<nlohmann::json> {
          if (const auto found = online.find(id); found != online.end()) return found->second;
          return std::nullopt;
        },
        .markInvited = {},
    };
  }

  // Runs on each phone's device just before its game starts (settings such as the cloud server).
  std::function<void(engine::Device&)> beforeStart_;
  platform::chat::InProcessChatService service_;
  std::optional<platform::chat::XmppClientOptions> xmppServer_;
  std::shared_ptr<platform::chat::SelfHostedTokenSource> xmppTokens_;
  std::optional<std::chrono::steady_clock::time_point> paceStart_;
  double pacedSeconds_ = 0;
  std::vector<std::unique_ptr<LobbyPhone>> phones_;
};

}  // namespace quorrel::testing
