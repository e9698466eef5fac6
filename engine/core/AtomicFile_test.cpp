/*
 * Runs the atomic write and the cleanup against real files in a harness data directory. One test
 * lets two threads replace the same target while each reads it back; the other checks the name
 * pattern that decides what cleanup deletes.
 */
#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The names in the directory, without those the device itself may keep there.
std::set<std::string> FileNames(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename().string());
  names.erase("device-seed");
  return names;
}

// Two games on one data folder save the same files at the same time: neither may write into the
// other's temporary file or rename it away.
TEST(AtomicFileTest, WritersOfOneTargetAtTheSameTimeEachReplaceItWhole) {
  Harness harness{{.name = "atomic"}};
  const auto target = harness.DataDir() / "AppPrefs.bin";
  constexpr int kWrites = 150;
  // Both letter and length differ, so a mixture shows: the 48 KiB text written over the 64 KiB one
  // without replacing it would leave a 16 KiB tail of 'a'.
  const std::string contents[2] = {std::string(64 * 1024, 'a'), std::string(48 * 1024, 'b')};
  // One list per thread, so no lock is needed; they are read after the joins.
  std::vector<std::string> failures[2];
  std::vector<std::thread> writers;
  for (int writer = 0; writer < 2; ++writer) {
    writers.emplace_back([&, writer] {
      for (int i = 0; i < kWrites; ++i) {
        if (auto written = WriteFileAtomically(target, contents[writer]); !written) {
          failures[writer].push_back(written.error().message);
        }
        // The other thread may have replaced the file since this write, so either content counts
        // as whole.
        const auto now = ReadWholeFile(target);
        if (!now || (now.value() != contents[0] && now.value() != contents[1])) {
          failures[writer].push_back("the file holds a mixture");
        }
      }
    });
  }
  for (auto& writer : writers) writer.join();
  for (const auto& list : failures) EXPECT_TRUE(list.empty()) << list.size() << " failures, first: " << list.front();
  EXPECT_EQ(FileNames(harness.DataDir()), std::set<std::string>{"AppPrefs.bin"}) << "no temporary file is left";
}

TEST(AtomicFileTest, StaleTemporariesAreRemovedAndNothingElse) {
  Harness harness{{.name = "atomic"}};
  const auto dir = harness.DataDir();
  // The first two names fit the pattern. "notes.tmp" has no dot before the suffix,
  // "AppPrefs.bin.tmp" no dash, "a.b.x-1.tmp" a letter for the process id, and the other two do
  // not end in ".tmp".
  for (const char* name : {"AppPrefs.bin.4711-0.tmp", "settings.json.12-3.tmp", "AppPrefs.bin", "notes.tmp",
                           "AppPrefs.bin.tmp", "a.b.x-1.tmp", "AppPrefs.bin.corrupt-20261224T120000Z"}) {
    std::ofstream(dir / name) << "x";
  }
  RemoveStaleTemporaries(dir);
  EXPECT_EQ(FileNames(dir), (std::set<std::string>{"AppPrefs.bin", "notes.tmp", "AppPrefs.bin.tmp", "a.b.x-1.tmp",
                                                   "AppPrefs.bin.corrupt-20261224T120000Z"}));
}

}  // namespace
}  // namespace engine
