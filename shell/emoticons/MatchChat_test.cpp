// Emoticons and messages between the four devices of an online match, over the in-process chat
// service: each device runs the real table with its chat panel and the real collections.
#include <gtest/gtest.h>

#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/CollectionHandlers.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "engine/animation/SkeletonAnimation.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/sync/InProcessMatch.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "shell/emoticons/GameChatEmoticonsHandler.h"

namespace quorrel {
namespace {

// Holds four devices in one process. Singletons such as the chat handler belong to a device, so
// whatever reads or drives one has to run inside match.On, which makes that device current.
class MatchChatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(match.Connect());
    ASSERT_TRUE(match.StartMatch());
    // The predicate never becomes true, so RunUntil runs for the whole second. The tests use the
    // same form wherever they need a fixed time to pass.
    match.RunUntil([] { return false; }, 1.0);  // every table stands and has its seats
  }

  // Static because it initialises the match member, before the fixture's constructor body runs.
  // The collection handlers sit on an object kept across scenes, so they outlive the change to the
  // table scene.
  static InProcessMatchOptions Options() {
    InProcessMatchOptions options;
    options.seed = 5;
    options.setUpDevice = [] {
      engine::GameObject& services = engine::DeviceWorld().Create("Services");
      engine::DeviceWorld().KeepAcrossScenes(services);
      AddCollectionHandlers(services);
    };
    options.decorateTable = [](engine::GameObject& canvas) { AddMatchChat(canvas); };
    return options;
  }

  // The chat of the device at a server index, with that device current while `call` runs.
  void OnChat(int serverIndex, const std::function<void(GameChatEmoticonsHandler&)>& call) {
    match.On(serverIndex, [&] {
      GameChatEmoticonsHandler* chat = GameChatEmoticonsHandler::Instance();
      // A failed ASSERT leaves just this lambda: the call is skipped and the failure recorded, but
      // the test body goes on.
      ASSERT_NE(chat, nullptr);
      call(*chat);
    });
  }
  // The seat at which `viewer` shows the player at server index `sender`.
  int SeatOf(int viewer, int sender) {
    int seat = -1;
    // OnlinePlayers is indexed by server index, while localIndex is the seat as the viewing device
    // numbers it. The lookup therefore has to run on the viewer.
    match.On(viewer, [&] { seat = MultiplayerDataController::Instance()->OnlinePlayers[static_cast<std::size_t>(sender)].localIndex; });
    return seat;
  }
  // The seats at which the device shows an emoticon (or a message).
  std::vector<int> ShownSeats(int viewer, bool emoticons) {
    std::vector<int> seats;
    OnChat(viewer, [&](GameChatEmoticonsHandler& chat) {
      // Seats are collected in ascending order, so comparing the result with a one-element list
      // also proves that no other seat shows anything.
      for (int seat = 0; seat < 4; ++seat) {
        const auto& holder = (emoticons ? chat.playersEmoticon : chat.playersMessage)[static_cast<std::size_t>(seat)];
        const engine::GameObject* object = holder.get();
        if (object && object->ActiveInHierarchy()) seats.push_back(seat);
      }
    });
    return seats;
  }
  bool Logged(int serverIndex, std::string_view fragment) {
    bool found = false;
    match.On(serverIndex, [&] { found = engine::DeviceLog().Contains(fragment); });
    return found;
  }

  InProcessMatch match{Options()};
};

TEST_F(MatchChatTest, AnEmoticonSentByOneDeviceShowsAtItsSeatOnTheOtherThreeForThreeSeconds) {
  // The press handler is called directly, without opening the panel. It has to do both halves:
  // show the pick locally and send it to the other devices.
  OnChat(1, [](GameChatEmoticonsHandler& chat) { chat.OnEmoticonPressed(*EmoticonsHandler::Instance()->GetEmoticon(2)); });
  match.RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(ShownSeats(1, true), std::vector<int>{0}) << "the sender sees it at its own seat";
  for (int viewer : {0, 2, 3}) {
    const int seat = SeatOf(viewer, 1);
    // For sender 1, viewer 0 expects seat 1, viewer 2 expects (1 - 2 + 4) % 4 = 3 and viewer 3
    // expects 2. Adding 4 keeps the remainder from going negative.
    EXPECT_EQ(seat, (1 - viewer + 4) % 4) << "seats are numbered from each device's own";
    EXPECT_EQ(ShownSeats(viewer, true), std::vector<int>{seat}) << "device " << viewer;
    OnChat(viewer, [&](GameChatEmoticonsHandler& chat) {
      const engine::GameObject* holder = chat.playersEmoticon[static_cast<std::size_t>(seat)].get();
      ASSERT_NE(holder, nullptr);
      const auto* animation = holder->GetComponent<engine::SkeletonAnimation>();
      ASSERT_NE(animation, nullptr);
      EXPECT_EQ(animation->AnimationPath(), EmoticonsHandler::Instance()->GetEmoticon(2)->animation);
    });
  }
  // With the 0.5 s already run this makes 3.5 s since the press, which leaves room for delivery
  // before the receivers' own 3 s began.
  match.RunUntil([] { return false; }, 3.0);
  for (int viewer : {0, 1, 2, 3}) EXPECT_TRUE(ShownSeats(viewer, true).empty()) << "gone after 3 s on device " << viewer;
}

TEST_F(MatchChatTest, AMessageFromTheMasterShowsItsTextAtTheMastersSeat) {
  OnChat(0, [](GameChatEmoticonsHandler& chat) { chat.OnChatMessagePressed(*ChatMessageHandler::Instance()->GetMessage(7)); });
  match.RunUntil([] { return false; }, 0.5);
  for (int viewer : {1, 2, 3}) {
    const int seat = SeatOf(viewer, 0);
    ASSERT_EQ(ShownSeats(viewer, false), std::vector<int>{seat}) << "device " << viewer;
    OnChat(viewer, [&](GameChatEmoticonsHandler& chat) {
      const engine::GameObject* bubble = chat.playersMessage[static_cast<std::size_t>(seat)].get();
      // Each step passes null on, so a missing bubble, label or text component ends in the one
      // assertion below instead of a crash.
      const engine::GameObject* label = bubble ? bubble->Find("Text") : nullptr;
      const engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->text, "Good game!");
    });
  }
}

TEST_F(MatchChatTest, ForgedSeatsAndUnknownIdsAreDroppedWithALogLine) {
  // Device 2 posts as the player at server index 1, then an emoticon nobody has, then a bot's seat.
  match.On(2, [] {
    MultiplayerHandler* connection = MultiplayerDataController::Connection();
    ASSERT_NE(connection, nullptr);
    // Sending through the connection bypasses the panel, which offers no way to name another seat.
    // The first post claims player 1 although device 2 sends it; the second uses the sender's own
    // index, so its unknown id 77 is what gets it refused.
    connection->SendChatData({{"P", "1"}, {"I", "2"}, {"T", "1"}});
    connection->SendChatData({{"P", "2"}, {"I", "77"}, {"T", "1"}});
  });
  match.RunUntil([] { return false; }, 0.5);
  // Device 2 is left out because it is the sender; the checks concern what the receivers do with
  // the posts.
  for (int viewer : {0, 1, 3}) {
    EXPECT_TRUE(ShownSeats(viewer, true).empty()) << "device " << viewer;
    EXPECT_TRUE(Logged(viewer, "dropped: the seat is not the sender's")) << "device " << viewer;
    EXPECT_TRUE(Logged(viewer, "no emoticon 77 to show")) << "device " << viewer;
  }
}

}  // namespace
}  // namespace quorrel
