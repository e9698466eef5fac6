/*
 * Drives a ProfileHandler on a harness device and checks what it leaves in its own profile, in the
 * plugged-in feature, in AppPrefs and in the device log. Tests on the fixture begin with `first`
 * already running: its device is current, one feature is registered as "Events" and the handler
 * has had one step. From there they change the profile or the feature directly, call the handler
 * and compare the results. Tests that need the stored form call Restart(), which begins a second
 * run on the same data directory. Features registered inside a test must be unregistered before it
 * ends, because the registry holds callbacks that point at them.
 */
#include "accounts/profile/ProfileHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/FeatureBlocks.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

// A feature with a list ("EL", left out while empty) and a text ("EV"), like the real blocks.
struct ListFeature {
  std::vector<std::string> list;
  std::string text = "fresh";
  int resets = 0;

  // All the callbacks capture `this`, so the feature must stay at one address while its block is
  // registered. Run lives behind a unique_ptr for that reason too: handing the run around does not
  // move the feature inside it.
  FeatureBlock Block(std::string key, bool resetWithProfile = true) {
    return {.prefsKey = std::move(key),
            .get = [this](UserData map) {
              if (!list.empty()) map["EL"] = list;
              map["EV"] = text;
              return map;
            },
            .set = [this](const UserData* map) {
              // A null map means "start afresh" and is counted in `resets`. A map that merely
              // lacks both keys gives the same values but leaves the count alone, so a test can
              // tell the two apart.
              if (!map) {
                list.clear();
                text = "fresh";
                ++resets;
                return;
              }
              const UserData* stored = ReadList(*map, "EL");
              list = stored ? stored->get<std::vector<std::string>>() : std::vector<std::string>{};
              text = ReadText(*map, "EV").value_or("fresh");
            },
            .resetWithProfile = resetWithProfile};
  }
};

// One phone: a profile handler on its first frame, with one feature plugged in; Restart() is the
// next run of the app on the same data.
class ProfileHandlerTest : public ::testing::Test {
 protected:
  // Members are destroyed from last to first, so the device scope closes before the harness that
  // owns the device. `handler` does not own the component.
  struct Run {
    std::unique_ptr<engine::Harness> harness;
    std::unique_ptr<engine::DeviceScope> scope;
    ProfileHandler* handler = nullptr;
    ListFeature feature;
  };

  // The order matters: the scope makes the new device current before the registry and the world
  // are used, and the feature is registered before the handler exists, so the handler's first load
  // already finds the block.
  std::unique_ptr<Run> Start(const std::filesystem::path& dataDir = {}) {
    auto run = std::make_unique<Run>();
    run->harness = std::make_unique<engine::Harness>(engine::Harness::Options{.name = "phone", .dataDir = dataDir});
    run->scope = std::make_unique<engine::DeviceScope>(run->harness->device());
    // A taken key is refused, yet a restarted run expects to register "Events" again, now with its
    // own device current.
    EXPECT_TRUE(FeatureBlocks::Register(run->feature.Block("Events")));
    run->handler = &engine::DeviceWorld().Create("ProfileHandler").AddComponent<ProfileHandler>();
    run->harness->Step();
    return run;
  }
  // The old scope is closed before the new one opens. The first run itself stays alive, but calls
  // that go through the current device, such as AppPrefs, now reach the second one.
  std::unique_ptr<Run> Restart() {
    const auto dir = first->harness->DataDir();
    first->scope.reset();
    return Start(dir);
  }
  bool Logged(const Run& run, std::string_view line) { return run.harness->device().GetLog().Contains(line); }

  // GoogleTest builds a new fixture object for each test, so no test sees the data of another.
  std::unique_ptr<Run> first = Start();
};

TEST_F(ProfileHandlerTest, FirstStartIsAFreshGuest) {
  const ProfileInfo& profile = first->handler->Profile();
  ASSERT_EQ(profile.name.size(), 8u);
  ASSERT_EQ(profile.name.substr(0, 5), "Guest");
  // The length and digit checks are fatal assertions, which keeps std::stoi below from throwing on
  // a name without a number.
  ASSERT_TRUE(std::all_of(profile.name.begin() + 5, profile.name.end(), [](char c) { return c >= '0' && c <= '9'; }));
  const int number = std::stoi(profile.name.substr(5));
  EXPECT_GE(number, 111);
  EXPECT_LE(number, 998);
  EXPECT_EQ(profile.level, 1);
  EXPECT_EQ(profile.exp, 0);
  EXPECT_EQ(profile.avatar, ProfileAvatar{});
  EXPECT_EQ(profile.avatarFrame, 0);
  EXPECT_EQ(ProfileHandler::Instance(), first->handler);
  EXPECT_TRUE(Logged(*first, "Data Loaded locally"));
}

TEST_F(ProfileHandlerTest, ASavedProfileAndItsBlocksComeBackAfterARestart) {
  // Colons, semicolons and spaces in the name show that the stored form does not rely on such
  // separators.
  first->handler->Profile().name = "a::b ;; c";
  // From level 1 with 0 experience, 2500 points pass the target of 1000 and leave 1500 at level 2.
  // That is below the target of 2000, so only one level is gained.
  const ExperienceGain gain = first->handler->AddExperience(2500);
  EXPECT_EQ(gain.levelsGained, 1);
  first->feature.list = {"1", "2"};
  first->feature.text = "kept";
  std::vector<std::string> seen;
  first->handler->AddProfileListener([&](const ProfileInfo& p) { seen.push_back(p.name); });
  ASSERT_TRUE(first->handler->SaveProfile());
  // Exactly one call is expected between adding the listener and the end of the save.
  EXPECT_EQ(seen, std::vector<std::string>{"a::b ;; c"});

  auto second = Restart();
  EXPECT_EQ(second->handler->Profile().name, "a::b ;; c");
  EXPECT_EQ(second->handler->Profile().level, 2);
  EXPECT_EQ(second->handler->Profile().exp, 1500);
  EXPECT_EQ(second->feature.list, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(second->feature.text, "kept");
  // Checks the raw stored text: a compact object with sorted keys, so "EL" comes before "EV". The
  // read goes to the second run's device.
  EXPECT_EQ(AppPrefs::GetString("Events"), R"({"EL":["1","2"],"EV":"kept"})");
}

TEST_F(ProfileHandlerTest, DamagedStoredDataFallsBackPartByPart) {
  first->feature.text = "kept";
  ASSERT_TRUE(first->handler->SaveProfile());
  // A null text stands for the healthy one saved above, so each case damages just one of the two
  // stored parts and the other must still load.
  struct Case {
    const char* profile;
    const char* block;
    bool profileKept;
    const char* blockText;
  };
  const Case cases[] = {
      {nullptr, "{not json", true, "fresh"},
      {nullptr, "[1,2]", true, "fresh"},
      {"{\"N\":\"x\"}", nullptr, false, "kept"},
      {"garbage", nullptr, false, "kept"},
  };
  // Taken before the loop overwrites both keys. Each case writes both again, so damage from one
  // case does not leak into the next.
  const std::string goodProfile = AppPrefs::GetString("Profile").value();
  const std::string goodBlock = AppPrefs::GetString("Events").value();
  const std::string name = first->handler->Profile().name;
  for (const Case& c : cases) {
    AppPrefs::SetString("Profile", c.profile ? c.profile : goodProfile);
    AppPrefs::SetString("Events", c.block ? c.block : goodBlock);
    // Reads the stored texts again within the same run, so no restart is needed. {"N":"x"} is
    // valid JSON but lacks the other required members, so the whole profile is refused, not just
    // completed.
    first->handler->LoadLocally();
    EXPECT_EQ(first->handler->Profile().name == name, c.profileKept) << (c.profile ? c.profile : c.block);
    EXPECT_EQ(first->feature.text, c.blockText) << (c.profile ? c.profile : c.block);
  }
  EXPECT_TRUE(Logged(*first, "The stored block Events is damaged"));
  EXPECT_TRUE(Logged(*first, "The stored profile is damaged"));
}

TEST_F(ProfileHandlerTest, TheRegistryKeepsTheFixedOrderAndRefusesStrangers) {
  ListFeature stats;
  ListFeature avatars;
  EXPECT_FALSE(FeatureBlocks::Register(stats.Block("Unknown")));
  EXPECT_FALSE(FeatureBlocks::Register(stats.Block("Events")));  // taken
  ASSERT_TRUE(FeatureBlocks::Register(stats.Block("Stats")));
  ASSERT_TRUE(FeatureBlocks::Register(avatars.Block("PurchasedAvatars")));
  std::vector<std::string> keys;
  for (const FeatureBlock& block : FeatureBlocks::All()) keys.push_back(block.prefsKey);
  // "Events" was registered first and "Stats" before "PurchasedAvatars", yet the list comes out in
  // another order: the position depends on the key, not on the time of registration.
  EXPECT_EQ(keys, (std::vector<std::string>{"PurchasedAvatars", "Stats", "Events"}));

  // All three write "EV": the first in the order keeps it, the others are left out and logged.
  avatars.text = "avatars";
  EXPECT_EQ(first->handler->GetFullUserData()["EV"], "avatars");
  EXPECT_TRUE(Logged(*first, "The block Stats writes the key \"EV\""));
  EXPECT_TRUE(Logged(*first, "The block Events writes the key \"EV\""));
  // Both features are locals of this test, and their callbacks must leave the registry before they
  // are destroyed.
  FeatureBlocks::Unregister("Stats");
  FeatureBlocks::Unregister("PurchasedAvatars");
}

TEST_F(ProfileHandlerTest, ABlockThatArrivesLateGetsItsStoredMap) {
  // Stored after the handler's first step, so the text can reach the feature only through Register
  // itself: there is no further load or step before the check.
  AppPrefs::SetString("Themes", R"({"EV":"stored"})");
  ListFeature themes;
  ASSERT_TRUE(FeatureBlocks::Register(themes.Block("Themes")));
  EXPECT_EQ(themes.text, "stored");
  FeatureBlocks::Unregister("Themes");
}

TEST_F(ProfileHandlerTest, TheChangeSetHoldsOnlyWhatChanged) {
  ProfileHandler& handler = *first->handler;
  first->feature.list = {"7"};
  // Nothing has been synced yet, so the change set is the whole data. Passing true also records it
  // as the known cloud state, which is why the second call with true finds nothing.
  const UserData whole = handler.GetModifiedData(true);
  EXPECT_EQ(whole, handler.GetFullUserData());
  EXPECT_EQ(AppPrefs::GetInt("Offline"), 0);
  EXPECT_EQ(handler.GetModifiedData(true), UserData::object());

  handler.Profile().name = "Renamed";
  // Passing false only looks. The new name is therefore reported again by the next call, together
  // with the list.
  EXPECT_EQ(handler.GetModifiedData(false), (UserData{{"N", "Renamed"}}));
  first->feature.list = {"7", "8"};
  // A changed list is reported whole, {"7","8"}, and not just the added "8".
  EXPECT_EQ(handler.GetModifiedData(true), (UserData{{"N", "Renamed"}, {"EL", {"7", "8"}}}));

  // A list that empties is left out of the data, so it is not reported and stays in the cloud.
  first->feature.list.clear();
  EXPECT_EQ(handler.GetModifiedData(true), UserData::object());

  // Only a successful upload moves the known cloud state.
  handler.Profile().level = 5;
  // Two looks in a row must agree, since neither one records the level as sent.
  const UserData pending = handler.GetModifiedData(false);
  EXPECT_EQ(handler.GetModifiedData(false), pending);
  // Saving as offline data sets the flag that marks changes still waiting for upload, and
  // MarkUploaded clears it again.
  ASSERT_TRUE(handler.SaveOfflineData());
  EXPECT_EQ(AppPrefs::GetInt("Offline"), 1);
  handler.MarkUploaded(pending);
  EXPECT_EQ(AppPrefs::GetInt("Offline"), 0);
  EXPECT_EQ(handler.GetModifiedData(false), UserData::object());

  // Nothing has changed since the upload, so the full result below comes from this call alone.
  handler.MarkFullDataToUpload();
  EXPECT_EQ(handler.GetModifiedData(false), handler.GetFullUserData());
}

TEST_F(ProfileHandlerTest, ValuesCompareByTheirTexts) {
  ProfileHandler& handler = *first->handler;
  // Takes the current data as a complete baseline. Only the members listed in `cloud` are then
  // overlaid on it.
  handler.MarkCurrentDataAsSynced();
  UserData synced = handler.SyncedData();
  // The cloud holding 2 where the data writes "2" is no change; key order never matters.
  first->feature.text = "2";
  UserData cloud = UserData::parse(R"({"EV": 2, "A": {"T": "0", "I": "0"}})");
  for (const auto& [key, value] : cloud.items()) synced[key] = value;
  // Makes everything pending first, so the empty change set at the end must come from what
  // MarkUploaded records.
  handler.MarkFullDataToUpload();
  handler.MarkUploaded(synced);
  EXPECT_EQ(handler.GetModifiedData(false), UserData::object());
}

TEST_F(ProfileHandlerTest, CloudDataReplacesEverythingLocalOnlyWhenItHoldsAProfile) {
  ProfileHandler& handler = *first->handler;
  // "Friends" belongs to no block registered here. It shows whether the local data as a whole was
  // cleared: it must survive the refused map and be gone after the accepted one.
  AppPrefs::SetString("Friends", R"(["f1"])");
  const std::string name = handler.Profile().name;
  UserData noProfile = {{"EV", "cloud"}};
  EXPECT_FALSE(handler.SetServerData(noProfile, "uid-1"));
  EXPECT_EQ(handler.Profile().name, name);
  EXPECT_TRUE(AppPrefs::HasKey("Friends"));
  EXPECT_EQ(first->feature.text, "fresh");

  // ToDictionary writes all the members a full profile needs, and 20 experience lies within level
  // 4's target of 4000, so this map passes the checks that `noProfile` fails.
  UserData cloud = ProfileInfo{.name = "Cloud", .level = 4, .exp = 20}.ToDictionary();
  cloud["EV"] = "cloud";
  ASSERT_TRUE(handler.SetServerData(cloud, "uid-1"));
  EXPECT_EQ(handler.Profile().name, "Cloud");
  EXPECT_EQ(first->feature.text, "cloud");
  EXPECT_FALSE(AppPrefs::HasKey("Friends"));
  EXPECT_EQ(AppPrefs::GetString("UserId"), "uid-1");
  // No SaveProfile is called in between, so the restart proves that SetServerData stored the data
  // itself.
  auto second = Restart();
  EXPECT_EQ(second->handler->Profile().level, 4);
  EXPECT_EQ(second->feature.text, "cloud");
}

TEST_F(ProfileHandlerTest, DefaultDataIsAFreshGuestButTheDailyTasksStay) {
  ListFeature tasks;
  // With resetWithProfile false, this block must keep its text while "Events" is set back by the
  // same call.
  ASSERT_TRUE(FeatureBlocks::Register(tasks.Block("DailyTasks", /*resetWithProfile=*/false)));
  tasks.text = "today";
  first->feature.text = "progress";
  first->handler->Profile().level = 9;
  AppPrefs::SetString("Friends", "[]");
  first->harness->device().Settings().SetString("CurrentRoom", "room-7");
  int raised = 0;
  first->handler->AddDefaultDataListener([&] { ++raised; });

  first->handler->LoadDefaultData();
  EXPECT_EQ(first->handler->Profile().level, 1);
  EXPECT_EQ(first->feature.text, "fresh");
  EXPECT_EQ(first->feature.resets, 1);
  EXPECT_EQ(tasks.text, "today");
  EXPECT_FALSE(AppPrefs::HasKey("Friends"));
  // The fallback "x" tells a missing key from an empty text: the reset has to leave the key there
  // with "" in it.
  EXPECT_EQ(first->harness->device().Settings().GetString("CurrentRoom", "x"), "");
  EXPECT_EQ(raised, 1);
  FeatureBlocks::Unregister("DailyTasks");
}

TEST(ProfileHandlerStaticTest, EmailsAndNumbersFromMaps) {
  // The pairs mark the edges: one trailing newline is accepted but two are not, a domain needs a
  // dot, dots may not lead, trail or double, a domain label may not begin or end with a hyphen,
  // and letters outside ASCII are refused.
  const std::pair<const char*, bool> emails[] = {
      {"a@b.co", true},        {"First.Last+tag@Mail.Example.org", true}, {"x@y.z\n", true},
      {"o'k#{|}~@a-b.c1", true}, {"", false},                        {"   ", false},
      {"a@b", false},          {"a..b@c.d", false},                 {".a@c.d", false},
      {"a.@c.d", false},       {"a@-b.c", false},                   {"a@b-.c", false},
      {"a@b..c", false},       {"a b@c.d", false},                  {"a@b.c\n\n", false},
      {"a@b@c.d", false},      {"\xC3\xA9@c.d", false},             {"a@b.c ", false},
  };
  for (const auto& [text, valid] : emails) EXPECT_EQ(ProfileHandler::IsValidEmail(text), valid) << text;

  // Decimal texts and JSON integers both read as numbers. A text such as "x" or a missing key
  // gives the caller's default, here 5 and 9.
  const UserData map = {{"a", "42"}, {"b", 7}, {"c", "x"}, {"d", "-3"}};
  EXPECT_EQ(ProfileHandler::GetInt(map, "a", 0), 42);
  EXPECT_EQ(ProfileHandler::GetInt(map, "b", 0), 7);
  EXPECT_EQ(ProfileHandler::GetInt(map, "c", 5), 5);
  EXPECT_EQ(ProfileHandler::GetInt(map, "d", 0), -3);
  EXPECT_EQ(ProfileHandler::GetInt(map, "missing", 9), 9);
}

}  // namespace
}  // namespace quorrel
