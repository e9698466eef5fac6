// The match-search screen driven from the main menu on four headless phones over the in-process
// chat service: what it shows while searching, the match the four load together, and cancelling.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/lobby/LobbyScreens.h"
#include "multiplayer/lobby/MultiplayerJoiningUI.h"
#include "multiplayer/matchmaking/ChatServiceHandler.h"
#include "multiplayer/profiles/SeatProfilesView.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "platform/chat/InProcessChatService.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/PlatformServices.h"
#include "shell/menu/Scenes.h"

namespace quorrel {
namespace {

constexpr double kFrame = 1.0 / 30.0;

// The two raw pointers are set by Add and point at components on a kept object in this phone's own
// world, so they are used only while the harness lives.
struct Phone {
  explicit Phone(const std::string& id) : userId(id), harness({.name = id, .frameStep = kFrame}) {}
  std::string userId;
  engine::Harness harness;
  ChatServiceHandler* connection = nullptr;
  MultiplayerDataController* data = nullptr;
  int tableLoads = 0;
};

class MatchSearchScreenTest : public ::testing::Test {
 protected:
  // Builds one phone and brings it to the main menu. Each Phone sits behind a unique_ptr, so the
  // returned reference and the one captured by the scene callback stay good when later calls grow
  // the vector.
  Phone& Add(const std::string& userId) {
    phones_.push_back(std::make_unique<Phone>(userId));
    Phone& phone = *phones_.back();
    engine::Device& device = phone.harness.device();
    // The Current() settings below are filled in under this scope, so each phone gets its own
    // reachability answer and local player.
    engine::DeviceScope scope(device);
    RegisterScenes(device.Scenes(), [&phone](engine::World&) { ++phone.tableLoads; });
    InstallLobbyScreens(device);
    PlatformServices::Current().isInternetReachable = [] { return true; };
    LocalPlayer::Current().cloudUserId = userId;
    LocalPlayer::Current().shortProfile = {{"N", userId}, {"A", nlohmann::json::object()}, {"F", ""}, {"f", "0"}};
    engine::World& world = device.GetWorld();
    engine::GameObject& carrier = world.Create("Multiplayer");
    // The carrier has to outlive scene changes: the menu is loaded just below and the table later,
    // and both tests read the connection afterwards.
    world.KeepAcrossScenes(carrier);
    phone.connection = &carrier.AddComponent<ChatServiceHandler>();
    // Every phone takes its client from the one service_, which is how they can meet in a room.
    phone.connection->clientFactory = [this] { return service_.NewClient(); };
    phone.data = &carrier.AddComponent<MultiplayerDataController>();
    device.Settings().SetInt(MainMenuUI::kFirstTimeLaunchKey, 1);
    EXPECT_TRUE(device.Scenes().LoadScene(kMenuScene));
    Run(0.3);
    return phone;
  }

  // The menu's online singles play: "MultiPlayer", then "Play" on the mode selection.
  void SearchFromMenu(Phone& phone) {
    // Each tap is followed by 0.4 seconds of frames, because "Play" can be tapped only once the
    // mode selection is up.
    for (const char* control : {"MultiPlayer", "Play"}) {
      engine::DeviceScope scope(phone.harness.device());
      ASSERT_TRUE(phone.harness.Tap(control)) << "no shown control named " << control;
      Run(0.4);
    }
  }

  // A missing object or text comes back as a readable placeholder, so a failed comparison prints
  // what was missing and no null is followed.
  static std::string TextOf(Phone& phone, std::string_view name) {
    engine::GameObject* object = phone.harness.Find(name);
    const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no shown text " + std::string(name) + ">";
  }

  // Looks up the path inside the joining screen, since each seat has a child called "Name" and the
  // bare name would not tell them apart.
  static std::string SeatName(Phone& phone, int seat) {
    engine::GameObject* screen = phone.harness.Find("MultiplayerJoiningUI");
    engine::GameObject* name = screen ? screen->Find("Panel/Seats/Seat" + std::to_string(seat) + "/Name") : nullptr;
    const engine::Text* text = name ? name->GetComponent<engine::Text>() : nullptr;
    return text ? text->text : "<no seat name>";
  }

  // Moves the shared service on by one frame before the phones, so all of them step against the
  // same service time.
  void Step() {
    service_.AdvanceTime(kFrame);
    for (auto& phone : phones_) phone->harness.Step();
  }
  // Tests the condition before each frame and once more after the last, so a condition met by the
  // final step still counts. A limit of 15 seconds is about 450 frames.
  bool RunUntil(const std::function<bool()>& condition, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
      if (condition()) return true;
      Step();
    }
    return condition();
  }
  void Run(double seconds) { RunUntil([] { return false; }, seconds); }

  // Declared before phones_ and so destroyed after them, which keeps the service alive while the
  // phones and their clients are torn down.
  platform::chat::InProcessChatService service_;
  std::vector<std::unique_ptr<Phone>> phones_;
};

TEST_F(MatchSearchScreenTest, FourSinglesSearchersFromTheMenuLoadOneMatchTogether) {
  std::vector<Phone*> four;
  for (const char* id : {"ann", "bob", "cid", "dan"}) four.push_back(&Add(id));

  SearchFromMenu(*four[0]);
  ASSERT_NE(four[0]->harness.Find("MultiplayerJoiningUI"), nullptr);
  EXPECT_NE(TextOf(*four[0], "Status").find("Waiting for players (Est: "), std::string::npos);
  EXPECT_EQ(SeatName(*four[0], 0), "ann");
  EXPECT_EQ(SeatName(*four[0], 1), SeatProfilesView::kWaitingName);
  EXPECT_EQ(four[0]->harness.Find("VS"), nullptr) << "the vs mark is for 2v2 only";

  for (std::size_t k = 1; k < four.size(); ++k) SearchFromMenu(*four[k]);
  // Stops at the first frame on which all four have loaded the table, or fails after 15 simulated
  // seconds.
  ASSERT_TRUE(RunUntil([&] {
    for (Phone* phone : four) {
      if (phone->tableLoads == 0) return false;
    }
    return true;
  }, 15));
  // The first phone's room is the reference: equal names on all four show that they share one
  // match and did not load separate ones.
  const std::string room = four[0]->connection->RoomName;
  for (Phone* phone : four) {
    SCOPED_TRACE(phone->userId);
    EXPECT_EQ(phone->tableLoads, 1);
    EXPECT_TRUE(phone->data->IsMultiplayer);
    EXPECT_EQ(phone->connection->RoomName, room) << "the connection is kept for the match";
    EXPECT_EQ(phone->data->OnlinePlayers.size(), 4u);
  }
}

TEST_F(MatchSearchScreenTest, CancelClosesTheScreenAndGivesTheSearchUp) {
  Phone& phone = Add("ann");
  SearchFromMenu(phone);
  ASSERT_FALSE(phone.connection->RoomName.empty());
  {
    engine::DeviceScope scope(phone.harness.device());
    ASSERT_TRUE(phone.harness.Tap("Cancel"));
  }
  // Gives the screen about 30 frames to close before it is looked for.
  Run(1);
  EXPECT_EQ(phone.harness.Find("MultiplayerJoiningUI"), nullptr);
  EXPECT_TRUE(phone.connection->RoomName.empty());
  Run(30);  // the given-up search never loads a match alone
  EXPECT_EQ(phone.tableLoads, 0);
}

}  // namespace
}  // namespace quorrel
