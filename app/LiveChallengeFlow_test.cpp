// A "Live" challenge as two friends meet it, on four headless phones: both join "ELITES" through the
// events screens; one opens the challenge's team lobby and invites the other, whose search follows
// the host's; a pair of strangers makes the other team. The match's result counts once for the
// challenge on each friend's phone and for nothing on the strangers'. A partner who quits the
// match, or loses the connection and then quits, loses the challenge at home while the host's match
// goes on and counts for the host.
// Over the in-process chat service and over a private chat server.
#include <gtest/gtest.h>

#include "economy/rewards/RewardPopupUI.h"
#include "economy/wallet/Global.h"
#include "multiplayer/lobby/LobbyTestPhones.h"
#include "multiplayer/lobby/MultiplayerInvitedUI.h"
#include "multiplayer/lobby/MultiplayerTeamUI.h"
#include "progression/events/ChallengeUI.h"
#include "progression/events/EventChallengeElementUI.h"
#include "progression/events/EventsHandler.h"
#include "progression/events/EventsUI.h"
#include "shell/match/GameOverUI.h"
#include "shell/modes/GameModeSelectionUI.h"
#include "table/match/GameController.h"

namespace quorrel {
namespace {

using testing::LobbyPhone;

constexpr std::int32_t kElites = 7;

class LiveChallengeFlowTest : public testing::LobbyPhones {
 protected:
  void UsePrivateChatServer() {
    server_.emplace();
    const auto started = server_->Start();
    ASSERT_TRUE(started.ok()) << started.error().message;
    UseRealServer(*server_);
  }

  // Taps a shown object's centre on that phone.
  bool TapObject(LobbyPhone& phone, engine::GameObject* object, double seconds = 0.6) {
    bool tapped = false;
    {
      engine::DeviceScope scope(phone.device());
      if (object && object->ActiveInHierarchy()) {
        phone.harness.Tap(engine::Harness::CentreOf(*object));
        tapped = true;
      }
    }
    Run(seconds);
    return tapped;
  }
  static ChallengeUI* Challenge(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    ChallengeUI* screen = ChallengeUI::Instance();
    return screen && !screen->IsClosed() ? screen : nullptr;
  }
  static engine::GameObject* OnChallenge(LobbyPhone& phone, std::string_view path) {
    ChallengeUI* screen = Challenge(phone);
    return screen ? screen->gameObject().Find(path) : nullptr;
  }
  static ChallengeInfo* Elites(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    return EventsHandler::Instance()->JoinedChallenge(kElites);
  }
  static bool Playing(LobbyPhone& phone) {
    engine::DeviceScope scope(phone.device());
    const ChallengeInfo* active = EventsHandler::Instance()->ActiveChallenge();
    return EventsHandler::IsPlaying() && active && active->Id == kElites;
  }

  // "Events", "Live", ELITES' entry and its paid join: the challenge screen with its Play button.
  void JoinElites(LobbyPhone& phone) {
    {
      engine::DeviceScope scope(phone.device());
      ASSERT_TRUE(Global::SetBalance(CurrencyType::Coins, 500));
    }
    TapAndRun(phone, "Events", 0.6);
    ASSERT_TRUE(RunUntil([&] { return Find<EventsUI>(phone) && Find<EventsUI>(phone)->Entries().size() == 10; }, 3));
    TapAndRun(phone, "Live", 0.3);
    ASSERT_TRUE(TapObject(phone, Find<EventsUI>(phone)->Entries()[kElites]->gameObject().Find("Enter")));
    ASSERT_TRUE(RunUntil([&] { return Challenge(phone) && Challenge(phone)->Id() == kElites; }, 3));
    Run(0.6);
    ASSERT_TRUE(TapObject(phone, OnChallenge(phone, "Panel/JoinPaid")));
    ASSERT_TRUE(RunUntil([&] { return OnChallenge(phone, "Panel/Play") != nullptr; }, 3));
    Run(0.6);
    ASSERT_NE(Elites(phone), nullptr) << phone.userId;
  }
  // From ELITES' screen: "Play", the mode selection's "Play", the team lobby of the challenge.
  void OpenChallengeLobby(LobbyPhone& phone) {
    ASSERT_TRUE(TapObject(phone, OnChallenge(phone, "Panel/Play")));
    ASSERT_TRUE(RunUntil([&] { return Find<GameModeSelectionUI>(phone) != nullptr && !Challenge(phone); }, 3))
        << "the challenge screen leaves once covered";
    Run(0.5);
    TapAndRun(phone, "Play", 0.6);
    ASSERT_TRUE(RunUntil([&] { return Find<MultiplayerTeamUI>(phone) != nullptr; }, 3)) << phone.userId;
  }
  void OpenTeamLobby(LobbyPhone& phone) {
    TapAndRun(phone, "MultiPlayer", 0.3);
    TapAndRun(phone, "Team", 0.2);
    TapAndRun(phone, "Play", 0.4);
    ASSERT_NE(Find<MultiplayerTeamUI>(phone), nullptr) << phone.userId;
  }

  // Host and pal join ELITES, the host invites pal from the challenge's lobby and starts; cid and
  // dan team up on their own. Returns once every phone is at the table, playing.
  std::vector<LobbyPhone*> MeetAtTheTable() {
    LobbyPhone& host = Add("host");
    LobbyPhone& pal = Add("pal");
    LobbyPhone& cid = Add("cid");
    LobbyPhone& dan = Add("dan");
    const std::vector<LobbyPhone*> four{&host, &pal, &cid, &dan};
    JoinElites(pal);
    if (HasFailure()) return {};
    TapObject(pal, OnChallenge(pal, "Panel/Close"));  // pal waits at the menu
    JoinElites(host);
    OpenChallengeLobby(host);
    if (HasFailure()) return {};
    std::string pick = "pal";
    OfferFriends(Find<MultiplayerTeamUI>(host)->Slots(), &pick);
    TapAndRun(host, "Slot0", 1);
    EXPECT_TRUE(RunUntil([&] { return Find<MultiplayerInvitedUI>(pal) != nullptr; }, 5));
    Run(0.5);
    TapAndRun(pal, "Ready", 0.5);
    EXPECT_TRUE(RunUntil([&] { return TextOf(host, "Start/Label") == "START"; }, 3));
    TapAndRun(host, "Start", 0.5);
    for (LobbyPhone* solo : {&cid, &dan}) {
      OpenTeamLobby(*solo);
      TapAndRun(*solo, "Start", 0.5);
    }
    EXPECT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return p.tableLoads == 1; }); }, 60))
        << "the teams meet";
    for (LobbyPhone* phone : four) phone->autoplay = true;
    return HasFailure() ? std::vector<LobbyPhone*>{} : four;
  }

  // From the match's end (a prize popup closed first) home, where a challenge's screen judges it.
  void GoHome(LobbyPhone& phone) {
    {
      engine::DeviceScope scope(phone.device());
      if (RewardPopupUI* prize = RewardPopupUI::Instance(); prize && !prize->IsClosed()) (void)Tap(phone, "Close");
    }
    Run(1);
    TapAndRun(phone, "Home", 1);
  }
  bool Judged(LobbyPhone& phone) {
    ChallengeUI* screen = Challenge(phone);
    return screen && screen->Id() == kElites && !screen->IsEvaluating() && !Playing(phone);
  }
  // The judged ELITES: won once, or lost on its one chance (then removed, as nothing was earned).
  void ExpectCountedOnce(LobbyPhone& phone, bool won, bool judgedOnScreen = true) {
    SCOPED_TRACE(phone.userId);
    const ChallengeInfo* elites = Elites(phone);
    if (won) {
      ASSERT_NE(elites, nullptr);
      EXPECT_EQ(elites->Wins, 1);
      EXPECT_EQ(elites->Loses, 0);
    } else {
      EXPECT_EQ(elites, nullptr) << "lost on its one chance with nothing earned";
      if (!judgedOnScreen) return;
      engine::GameObject* lost = OnChallenge(phone, "Panel/Collect/Label");
      const engine::Text* label = lost ? lost->GetComponent<engine::Text>() : nullptr;
      EXPECT_EQ(label ? label->text : "<none>", "CHALLENGE LOST");
    }
  }
  // The menu starting again (as after any later screen) judges nothing more.
  void ExpectNothingMoreToJudge(LobbyPhone& phone, bool won) {
    {
      engine::DeviceScope scope(phone.device());
      (void)phone.device().Scenes().LoadScene(kMenuScene);
    }
    Run(2);
    EXPECT_EQ(Challenge(phone), nullptr) << phone.userId;
    ExpectCountedOnce(phone, won, /*judgedOnScreen=*/false);
  }

  // The friends' match to its end and home: counted once for the challenge on each friend's phone.
  void PlayTheFriendsMatch() {
    const std::vector<LobbyPhone*> four = MeetAtTheTable();
    ASSERT_EQ(four.size(), 4u);
    LobbyPhone& host = *four[0];
    LobbyPhone& pal = *four[1];
    EXPECT_TRUE(Playing(host));
    EXPECT_TRUE(Playing(pal)) << "the host's lobby named the challenge to the partner";
    EXPECT_FALSE(Playing(*four[2]));
    EXPECT_FALSE(Playing(*four[3]));
    ASSERT_TRUE(RunUntil([&] { return All(four, [](LobbyPhone& p) { return Find<GameOverUI>(p) != nullptr; }); }, 600))
        << "the match ends on every phone";
    Run(1);
    EventGameStatus hostResult, palResult;
    {
      engine::DeviceScope scope(host.device());
      hostResult = EventsHandler::ActiveChallengeStatus();
    }
    {
      engine::DeviceScope scope(pal.device());
      palResult = EventsHandler::ActiveChallengeStatus();
    }
    ASSERT_NE(hostResult, EventGameStatus::Started);
    EXPECT_EQ(palResult, hostResult) << "partners share the result";
    const bool won = hostResult == EventGameStatus::Won;

    for (LobbyPhone* phone : four) GoHome(*phone);
    for (LobbyPhone* phone : {&host, &pal}) {
      ASSERT_TRUE(RunUntil([&] { return Judged(*phone); }, 5)) << phone->userId << " judges the match at home";
      Run(0.5);
      ExpectCountedOnce(*phone, won);
      ExpectNothingMoreToJudge(*phone, won);
    }
    EXPECT_EQ(Challenge(*four[2]), nullptr) << "a stranger has no challenge to judge";
  }

  // Where each phone's match stands, for a failure's message.
  static std::string MatchStates(const std::vector<LobbyPhone*>& phones) {
    std::string states;
    for (LobbyPhone* phone : phones) {
      engine::DeviceScope scope(phone->device());
      states += phone->userId + ": turn " + std::to_string(phone->data->turnCounter) + ", master \"" +
                phone->connection->MasterUserId + "\", scene " + phone->device().Scenes().ActiveSceneName() + "; ";
    }
    return states;
  }

  std::optional<platform::chat::LocalChatServer> server_;
};

TEST_F(LiveChallengeFlowTest, TheFriendsMatchCountsOnceForTheChallengeOnBothOfTheirPhones) { PlayTheFriendsMatch(); }

TEST_F(LiveChallengeFlowTest, TheFriendsMatchCountsOnceOnBothPhonesOverAPrivateChatServer) {
  if (!platform::chat::LocalChatServer::Installed()) GTEST_SKIP() << "the chat server is not installed";
  UsePrivateChatServer();
  ASSERT_FALSE(HasFailure());
  PlayTheFriendsMatch();
}

// Each way of leaving gets a chat service of its own: phones made again on one service would meet
// what the earlier ones left in its channels.
class PartnerLeavesTest : public LiveChallengeFlowTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Ways, PartnerLeavesTest, ::testing::Bool(),
                         [](const auto& way) { return way.param ? "ConnectionLostFirst" : "Quit"; });

TEST_P(PartnerLeavesTest, APartnerWhoQuitsOrLosesTheConnectionLosesTheChallengeWhileTheHostsMatchCounts) {
  const bool connectionLost = GetParam();
  const std::vector<LobbyPhone*> four = MeetAtTheTable();
  ASSERT_EQ(four.size(), 4u);
  LobbyPhone& host = *four[0];
  LobbyPhone& pal = *four[1];
  ASSERT_TRUE(RunUntil(
      [&] {
        engine::DeviceScope scope(pal.device());
        const GameController* table = GameController::Instance();
        return table && table->HasActivePlayer() && pal.data->turnCounter >= 2;
      },
      60))
      << "the match is under way";
  pal.autoplay = false;
  if (connectionLost) {
    {
      engine::DeviceScope scope(pal.device());
      pal.connection->DisconnectImmediately();
    }
    Run(3);
  }
  TapAndRun(pal, "Pause", 0.6);
  TapAndRun(pal, "QuitGame", 0.6);
  TapAndRun(pal, "Yes", 1);
  ASSERT_TRUE(RunUntil([&] { return Judged(pal); }, 10)) << "the abandoned match is judged at home";
  Run(0.5);
  ExpectCountedOnce(pal, /*won=*/false);

  const std::vector<LobbyPhone*> staying{&host, four[2], four[3]};
  ASSERT_TRUE(RunUntil([&] { return All(staying, [](LobbyPhone& p) { return Find<GameOverUI>(p) != nullptr; }); }, 600))
      << "the others play on, the master acting for the seat that left: " << MatchStates(staying);
  Run(1);
  EventGameStatus hostResult;
  {
    engine::DeviceScope scope(host.device());
    hostResult = EventsHandler::ActiveChallengeStatus();
  }
  ASSERT_NE(hostResult, EventGameStatus::Started);
  GoHome(host);
  ASSERT_TRUE(RunUntil([&] { return Judged(host); }, 5));
  Run(0.5);
  ExpectCountedOnce(host, hostResult == EventGameStatus::Won);
  ExpectNothingMoreToJudge(pal, /*won=*/false);
}

}  // namespace
}  // namespace quorrel
