// A save killed at any point leaves the old or the new preferences, never a fresh store.
//
// A child process loads the old state, sets the new one and saves; an observer on the atomic file
// writes kills it (SIGKILL) just before event K, where the events are every step of each write and
// every byte written. K runs from 0 until the save completes, so each run dies at another point: in
// the settings store's write of the new hash, in the file's temporary write, before or after its
// fsync and rename, between the file and the final settings write, and so on.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "accounts/prefs/AppPrefs.h"
#include "accounts/prefs/PrefsStorage.h"
#include "engine/core/AtomicFile.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

std::size_t killAtEvent = 0;
std::size_t eventsSoFar = 0;

std::size_t KillAtChosenEvent(engine::AtomicWriteStep step, const std::filesystem::path&, std::size_t, std::size_t size) {
  const std::size_t events = step == engine::AtomicWriteStep::Write ? size : 1;
  if (eventsSoFar == killAtEvent) ::kill(::getpid(), SIGKILL);
  const std::size_t now = std::min(events, killAtEvent - eventsSoFar);  // stop just short of the chosen byte
  eventsSoFar += now;
  return now;
}

const PrefsTable kOldState{{"Coins", 100},
                           {"Cash", 1000},
                           {"UserId", std::string("guest-4711")},
                           {"Profile", std::string(R"({"N":"Guest512","L":"3","X":"1200"})")},
                           {"Events", std::string(R"(["a","b"])")}};
const PrefsTable kNewState{{"Coins", 250},
                           {"Cash", 990},
                           {"UserId", std::string("guest-4711")},
                           {"Profile", std::string(R"({"N":"a::b ;; c","L":"4","X":"10"})")},
                           {"Friends", std::string(R"(["f1","f2","f3"])")},
                           {"Volume", 0.75f}};

void Apply(const PrefsTable& state) {
  AppPrefs::DeleteAll();
  for (const auto& [key, value] : state) AppPrefs::SetObject(key, value);
}

PrefsTable Loaded() {
  PrefsTable seen;
  for (const auto* state : {&kOldState, &kNewState}) {
    for (const auto& [key, value] : *state) {
      if (AppPrefs::HasKey(key)) seen[key] = AppPrefs::GetObject(key);
    }
  }
  return seen;
}

void CopyDirectory(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::remove_all(to);
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

enum class Ending { Killed, Completed, Failed };

Ending SaveNewStateDyingAt(const std::filesystem::path& dataDir, std::size_t event) {
  const pid_t child = ::fork();
  if (child == 0) {
    engine::Harness harness{{.name = "crash", .dataDir = dataDir}};
    engine::DeviceScope scope(harness.device());
    if (Loaded() != kOldState) ::_exit(3);
    Apply(kNewState);
    killAtEvent = event;
    eventsSoFar = 0;
    engine::SetAtomicWriteObserver(&KillAtChosenEvent);
    ::_exit(AppPrefs::Flush() ? 0 : 2);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Ending::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Ending::Completed : Ending::Failed;
}

TEST(AppPrefsCrashTest, ASaveKilledAtAnyPointLeavesTheOldOrTheNewState) {
  engine::Harness pristine{{.name = "crash"}};
  {
    engine::DeviceScope scope(pristine.device());
    Apply(kOldState);
    ASSERT_TRUE(AppPrefs::Flush());
  }
  const auto runDir = pristine.DataDir().string() + "-run";
  int killed = 0, old = 0, fresh = 0;
  for (std::size_t event = 0;; ++event) {
    ASSERT_LT(event, 5000u) << "the save never completed";
    CopyDirectory(pristine.DataDir(), runDir);
    const Ending ending = SaveNewStateDyingAt(runDir, event);
    ASSERT_NE(ending, Ending::Failed) << "at event " << event;

    engine::Harness restarted{{.name = "crash", .dataDir = runDir}};
    engine::DeviceScope scope(restarted.device());
    const PrefsTable loaded = Loaded();
    ASSERT_TRUE(loaded == kOldState || loaded == kNewState) << "at event " << event;
    ASSERT_TRUE(restarted.device().GetLog().Lines().empty()) << restarted.device().GetLog().Lines()[0];
    if (ending == Ending::Completed) {
      EXPECT_EQ(loaded, kNewState);
      break;
    }
    ++killed;
    (loaded == kOldState ? old : fresh)++;
    // The recovered state saves and loads again, whichever hash vouched for it.
    AppPrefs::SetInt("Coins", static_cast<std::int32_t>(event));
    ASSERT_TRUE(AppPrefs::Flush());
    EXPECT_FALSE(restarted.device().Settings().HasKey(kPrefsPreviousHashKey));
    engine::Harness again{{.name = "crash", .dataDir = runDir}};
    engine::DeviceScope againScope(again.device());
    ASSERT_EQ(AppPrefs::GetInt("Coins", -1), static_cast<std::int32_t>(event)) << "at event " << event;
  }
  std::filesystem::remove_all(runDir);
  EXPECT_GE(killed, 300);
  EXPECT_GT(old, 0);
  EXPECT_GT(fresh, 0);
  std::printf("killed at %d points: %d loaded the old state, %d the new one\n", killed, old, fresh);
}

}  // namespace
}  // namespace quorrel
