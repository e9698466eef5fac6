/*
 * Runs KeepRejectedFile on a real file in the harness's data directory and compares what the kept
 * copies hold. Write replaces the file between calls, as the game's saves would, and Kept collects
 * the contents instead of the names, so the expectations do not depend on the clock.
 */
#include "engine/core/RejectedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class RejectedFileTest : public ::testing::Test {
 protected:
  Harness harness{{.name = "rejected"}};
  // Initialised from harness, so it must stay declared after it.
  std::filesystem::path file = harness.DataDir() / "AppPrefs.bin";

  void Write(const std::string& content) { (void)WriteFileAtomically(file, content); }
  std::vector<std::string> Kept() const {
    std::vector<std::string> contents;
    for (const auto& entry : std::filesystem::directory_iterator(harness.DataDir())) {
      if (entry.path().filename().string().starts_with("AppPrefs.bin.corrupt-")) {
        contents.push_back(ReadWholeFile(entry.path()).value());
      }
    }
    // Directory order is unspecified, so the contents are sorted to compare alphabetically, not by
    // age.
    std::sort(contents.begin(), contents.end());
    return contents;
  }
};

TEST_F(RejectedFileTest, TheFileIsKeptUnderItsTimeAndSurvivesTheNextSave) {
  Write("level 5");
  const auto kept = KeepRejectedFile(file);
  ASSERT_TRUE(kept) << kept.error().message;
  EXPECT_TRUE(std::regex_match(kept.value().filename().string(), std::regex(R"(AppPrefs\.bin\.corrupt-\d{8}T\d{6}Z)")))
      << kept.value();
  Write("fresh guest");
  EXPECT_EQ(ReadWholeFile(kept.value()).value(), "level 5");
  // The new content differs from the kept "level 5", so it earns a copy of its own.
  ASSERT_TRUE(KeepRejectedFile(file));
  EXPECT_EQ(Kept(), (std::vector<std::string>{"fresh guest", "level 5"}));
}

TEST_F(RejectedFileTest, TheSameFileIsKeptOnceAndOnlyTheNewestFewStay) {
  Write("first");
  const auto once = KeepRejectedFile(file);
  EXPECT_EQ(KeepRejectedFile(file).value(), once.value()) << "rejected again at the next start";
  for (const char* content : {"second", "third", "fourth", "fifth"}) {
    Write(content);
    ASSERT_TRUE(KeepRejectedFile(file));
  }
  // Five contents were kept in turn and three stay: "first" and "second" were the oldest.
  EXPECT_EQ(Kept(), (std::vector<std::string>{"fifth", "fourth", "third"}));
}

}  // namespace
}  // namespace engine
