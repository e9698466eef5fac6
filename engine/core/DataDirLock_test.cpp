/*
 * Checks that the lock shuts out both a second process and a second attempt in the same one, that
 * it survives a move, and that taking it clears leftovers. Forked children play the other game and
 * report through their exit code.
 */
#include "engine/core/DataDirLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

class DataDirLockTest : public ::testing::Test {
 protected:
  Harness harness{{.name = "lock"}};
  std::filesystem::path dir = harness.DataDir() / "game";

  // Whether another process can take the lock now.
  bool OtherProcessGetsIt() {
    const pid_t child = ::fork();
    // The child inherits the parent's descriptor, but Acquire opens the file anew and so competes
    // for the lock. _exit skips destructors and test teardown; the system drops a lock the child
    // took.
    if (child == 0) ::_exit(DataDirLock::Acquire(dir) ? 0 : 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
};

TEST_F(DataDirLockTest, OneHolderAtATimeUntilItLetsGo) {
  EXPECT_FALSE(DataDirLock::IsHeld(dir));
  {
    auto held = DataDirLock::Acquire(dir);
    ASSERT_TRUE(held) << held.error().message;
    EXPECT_FALSE(OtherProcessGetsIt());
    EXPECT_TRUE(DataDirLock::IsHeld(dir));
    const auto second = DataDirLock::Acquire(dir);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.error().message,
              "another game is already running on the data directory " + dir.string() + "; close it first");
    // The source gives up its descriptor, so the lock is released once, when the moved object
    // leaves this block.
    DataDirLock moved = std::move(held).value();
    EXPECT_FALSE(OtherProcessGetsIt()) << "a moved lock is still held";
  }
  EXPECT_FALSE(DataDirLock::IsHeld(dir));
  EXPECT_TRUE(OtherProcessGetsIt()) << "looking took the lock";
  EXPECT_TRUE(DataDirLock::Acquire(dir));
}

TEST_F(DataDirLockTest, TheHolderClearsTemporariesThatDeadWritersLeft) {
  std::filesystem::create_directories(dir);
  // The process id in the name is never looked up: holding the lock is what shows that the writer
  // is gone.
  std::ofstream(dir / "AppPrefs.bin.999999-4.tmp") << "half a save";
  std::ofstream(dir / "AppPrefs.bin") << "kept";
  const auto held = DataDirLock::Acquire(dir);
  ASSERT_TRUE(held);
  EXPECT_FALSE(std::filesystem::exists(dir / "AppPrefs.bin.999999-4.tmp"));
  EXPECT_TRUE(std::filesystem::exists(dir / "AppPrefs.bin"));
}

}  // namespace
}  // namespace engine
