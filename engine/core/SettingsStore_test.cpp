/*
 * Checks the settings store through real files: what Save writes must come back through Load, and
 * what Load refuses must read as defaults. Reading is done with a second store on the same path,
 * so a value cannot pass a test merely by still being in memory. The shared log shows whether a
 * file was reported as damaged.
 */
#include "engine/core/SettingsStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// The order of the members matters: file is derived from harness, and store keeps a reference to
// log, so log has to be built before it and destroyed after it.
class SettingsStoreTest : public ::testing::Test {
 protected:
  Harness harness{{.name = "settings"}};
  Log log{"settings"};
  std::filesystem::path file = harness.DataDir() / "store.json";
  SettingsStore store{file, log};
  void SetUp() override { log.SetEcho(false); }
};

TEST_F(SettingsStoreTest, ValuesSurviveASaveAndLoad) {
  store.SetInt("IsTimer", 0);
  store.SetFloat("Brixom.MusicVolume", 0.25f);
  // A quote, a line break and a three-byte character, which must all come through JSON escaping
  // unchanged.
  store.SetString("Hash", "a\"b\n\xE2\x99\xA0");
  ASSERT_TRUE(store.Save());
  SettingsStore reloaded(file, log);
  reloaded.Load();
  // The fallback differs from the stored 0, so a lost key would show.
  EXPECT_EQ(reloaded.GetInt("IsTimer", 1), 0);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("Brixom.MusicVolume", 1), 0.25f);
  EXPECT_EQ(reloaded.GetString("Hash"), "a\"b\n\xE2\x99\xA0");
  EXPECT_EQ(reloaded.GetInt("Hash", 7), 7) << "another type reads as the default";
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
    EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "left behind: " << entry.path();
  }
}

// JSON has no NaN or infinity and no bytes outside UTF-8; one such value must not cost the file.
TEST_F(SettingsStoreTest, NonFiniteFloatsAndStrayBytesSurviveWithTheRest) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  store.SetString("Hash", "123");
  store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store.SetFloat("up", kInfinity);
  store.SetFloat("down", -kInfinity);
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  store.SetString("Room", "a\xff" "b");
  ASSERT_TRUE(store.Save());
  SettingsStore reloaded(file, log);
  reloaded.Load();
  EXPECT_FALSE(log.Contains("damaged"));
  EXPECT_EQ(reloaded.GetString("Hash"), "123");
  EXPECT_TRUE(std::isnan(reloaded.GetFloat("nan", 0)));
  EXPECT_EQ(reloaded.GetFloat("up", 0), kInfinity);
  EXPECT_EQ(reloaded.GetFloat("down", 0), -kInfinity);
  EXPECT_EQ(reloaded.GetString("Room"), "a\xEF\xBF\xBD" "b");
}

TEST_F(SettingsStoreTest, ADamagedFileGivesDefaultsAndALogLine) {
  // In turn: broken syntax, a root that is no object, text among the ints, a number beyond 32
  // bits, one beyond signed 64 bits, and raw bytes whose length is given because they begin with a
  // zero byte.
  for (const std::string& content : std::vector<std::string>{"{not json", "[1,2]", R"({"i": {"IsTimer": "x"}})", R"({"i": {"a": 99999999999}})",
                                    R"({"i": {"a": 18446744073709551615}})",
                                    std::string("\0\xff\x01", 3)}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    SettingsStore damaged(file, log);
    damaged.Load();
    EXPECT_EQ(damaged.GetInt("IsTimer", 1), 1) << content;
    EXPECT_FALSE(damaged.HasKey("a")) << content;
    EXPECT_TRUE(log.Contains("Settings file damaged")) << content;
  }
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
  store.Load();
  EXPECT_FALSE(store.HasKey("IsTimer"));
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace engine
