/*
 * Tests the preferences store on real files. Tests write through one device and, to see what
 * survived, read through a new harness on the same data directory. AppPrefs is static, so the
 * DeviceScope in force decides whose table a call reaches. A device loads its table once, so a
 * file has to be changed before the restarted device's first AppPrefs call for the change to be
 * seen. Other checks compare the file's bytes, the hash in the settings store and the log lines.
 */
#include "accounts/prefs/AppPrefs.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <fstream>
#include <limits>

#include "accounts/prefs/PrefsRecord.h"
#include "accounts/prefs/PrefsStorage.h"
#include "accounts/prefs/Utf16Text.h"
#include "engine/core/AtomicFile.h"
#include "engine/testing/Harness.h"

namespace quorrel {
namespace {

// One device that writes, and later devices on the same data directory that stand for restarts.
class AppPrefsTest : public ::testing::Test {
 protected:
  engine::Harness first{{.name = "prefs"}};
  std::filesystem::path file = first.DataDir() / "AppPrefs.bin";

  // The new device shares only the directory with first, so the preferences it sees came from
  // disk, while first stays alive with its own table.
  std::unique_ptr<engine::Harness> Restart() {
    return std::make_unique<engine::Harness>(engine::Harness::Options{.name = "prefs", .dataDir = first.DataDir()});
  }
  std::string FileBytes() const { return engine::ReadWholeFile(file).value(); }
  void WriteFileBytes(const std::string& bytes) const {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(AppPrefsTest, ARestartRestoresEveryValueOfEveryType) {
  // The texts try the separators " :: " and " ;; " and the backslash that escapes them in forms
  // that are easy to split wrongly: a lone backslash, a separator already preceded by one, and
  // separators without spaces.
  const std::string texts[] = {"a::b", "x :: y ;; z", " ;; ", "\\::", "\\;;", ";;::", "", "\\", "::",
                               "\xE2\x99\xA0 \xED\x9F\xB5 \xF0\x9F\x98\x80 \xEF\xBF\xBD", "line\nbreak\ttab"};
  {
    engine::DeviceScope scope(first.device());
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      AppPrefs::SetString("text" + std::to_string(i), texts[i]);
      AppPrefs::SetString(texts[i] + "#key", "value" + std::to_string(i));
    }
    AppPrefs::SetInt("Coins", std::numeric_limits<std::int32_t>::min());
    AppPrefs::SetInt("Cash", std::numeric_limits<std::int32_t>::max());
    AppPrefs::SetFloat("Volume", 0.1f);
    AppPrefs::SetFloat("Huge", std::numeric_limits<float>::infinity());
    AppPrefs::SetBool("Offline", true);
    AppPrefs::SetBool("Muted", false);
    // A third has no exact binary value, so plain equality after the restart holds only if the
    // saved text has enough digits to give back the same double.
    AppPrefs::SetObject("Ratio", 1.0 / 3.0);
    ASSERT_TRUE(AppPrefs::Flush());
  }
  auto restart = Restart();
  engine::DeviceScope scope(restart->device());
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    EXPECT_EQ(AppPrefs::GetString("text" + std::to_string(i)), texts[i]);
    EXPECT_EQ(AppPrefs::GetString(texts[i] + "#key"), "value" + std::to_string(i)) << texts[i];
  }
  EXPECT_EQ(AppPrefs::GetInt("Coins"), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(AppPrefs::GetInt("Cash"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(AppPrefs::GetFloat("Volume"), 0.1f);
  EXPECT_EQ(AppPrefs::GetFloat("Huge"), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(AppPrefs::GetBool("Offline"));
  EXPECT_FALSE(AppPrefs::GetBool("Muted", true));
  EXPECT_EQ(AppPrefs::GetDouble("Ratio"), 1.0 / 3.0);
  EXPECT_TRUE(restart->device().GetLog().Lines().empty());
}

TEST_F(AppPrefsTest, TheFileIsTheScrambledTextAndTheHashSitsInTheSettingsStore) {
  engine::DeviceScope scope(first.device());
  AppPrefs::SetInt("Coins", 100);
  AppPrefs::SetString("UserId", "a::b");
  ASSERT_TRUE(AppPrefs::Flush());
  // Each entry is a key, a value and a type number: 2 follows the int, 0 the string. The "::"
  // inside the value carries a backslash so that it is not taken for a separator.
  const std::u16string text = u"Coins :: 100 :: 2 ;; UserId :: a\\::b :: 0";
  // 43 bytes: every code unit raised by 13, so "s" (U+0073) becomes U+0080, two bytes in UTF-8.
  EXPECT_EQ(FileBytes(),
            "\x2b\x50\x7c\x76\x7b\xc2\x80\x2d\x47\x47\x2d\x3e\x3d\x3d\x2d\x47\x47\x2d\x3f\x2d\x48\x48"
            "\x2d\x62\xc2\x80\x72\x7f\x56\x71\x2d\x47\x47\x2d\x6e\x69\x47\x47\x6f\x2d\x47\x47\x2d\x3d");
  EXPECT_EQ(first.device().Settings().GetString("Hash"), HashTextOf(text));
  EXPECT_FALSE(first.device().Settings().HasKey(kPrefsPreviousHashKey));
  // A second store reads settings.json itself, since the device's own store would show the hash
  // from memory even if it had never been saved.
  engine::SettingsStore saved(first.DataDir() / "settings.json", first.device().GetLog());
  saved.Load();
  EXPECT_EQ(saved.GetString("Hash"), HashTextOf(text)) << "the hash reached the disk";
  // A save goes through temporary files that are renamed into place, so one still present would
  // mean that a step was missed.
  for (const auto& entry : std::filesystem::directory_iterator(first.DataDir())) {
    EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << "left behind: " << entry.path();
  }
}

TEST_F(AppPrefsTest, AnEmptyStoreIsOneZeroByteAndLoadsBackEmpty) {
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetInt("Coins", 5);
    // The setter before this is what lets Flush write, because deleting alone does not mark the
    // store as changed.
    AppPrefs::DeleteKey("Coins");
    ASSERT_TRUE(AppPrefs::Flush());
  }
  // The empty text has length zero, so the length prefix is the whole file.
  EXPECT_EQ(FileBytes(), std::string(1, '\0'));
  auto restart = Restart();
  engine::DeviceScope scope(restart->device());
  EXPECT_FALSE(AppPrefs::HasKey("Coins"));
  EXPECT_EQ(AppPrefs::GetInt("Coins", 100), 100);
  EXPECT_TRUE(restart->device().GetLog().Lines().empty());
}

TEST_F(AppPrefsTest, OnlyASetterMakesFlushWrite) {
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetInt("Coins", 7);
    ASSERT_TRUE(AppPrefs::Flush());
  }
  const std::string saved = FileBytes();
  {
    auto restart = Restart();
    engine::DeviceScope scope(restart->device());
    AppPrefs::DeleteAll();
    AppPrefs::DeleteKey("Coins");
    EXPECT_TRUE(AppPrefs::Flush());
    EXPECT_EQ(FileBytes(), saved) << "deleting alone does not write";
    AppPrefs::SetInt("Cash", 1);
    // Setting and then deleting leaves the table as empty as before, yet the setter's mark remains
    // and the file is written.
    AppPrefs::DeleteKey("Cash");
    EXPECT_TRUE(AppPrefs::Flush());
    EXPECT_EQ(FileBytes(), std::string(1, '\0'));
  }
  // Once set, the store is written at every later Flush.
  engine::DeviceScope scope(first.device());
  AppPrefs::DeleteAll();
  ASSERT_TRUE(AppPrefs::Flush());
  EXPECT_EQ(FileBytes(), std::string(1, '\0'));
}

TEST_F(AppPrefsTest, ADamagedFileOrALostHashGivesAFreshStore) {
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetInt("Coins", 12345);
    AppPrefs::SetString("UserId", "player");
    ASSERT_TRUE(AppPrefs::Flush());
  }
  const std::string good = FileBytes();
  const std::string hash = first.device().Settings().GetString("Hash");
  std::string changed = good;
  // Raises one byte in the middle by one: the file still decodes, as the value() call below needs,
  // but its text no longer matches the hash.
  changed[good.size() / 2] = static_cast<char>(changed[good.size() / 2] + 1);
  const std::u16string changedText = DecodeRecord(changed).value();

  struct Case {
    const char* what;
    std::string bytes;
    bool dropHash;
    std::string logged;
  };
  // Each case gives the file's bytes, whether the hash is dropped, and the end of the expected log
  // line: the hash of the decoded text, or the reason decoding failed, followed by the stored
  // hash.
  const Case cases[] = {
      {"one character changed", changed, false, HashTextOf(changedText) + " : " + hash},
      {"hash entry deleted", good, true, HashTextOf(DecodeRecord(good).value()) + " : "},
      {"cut short", good.substr(0, good.size() - 3), false, "text cut short : " + hash},
      {"empty file", "", false, "length prefix cut short : " + hash},
      {"not UTF-8", std::string("\x02\xFF\xFE", 3), false, "text is not UTF-8 : " + hash},
  };
  for (const auto& c : cases) {
    WriteFileBytes(c.bytes);
    {
      engine::DeviceScope scope(first.device());
      // Put back for each case, because the case that drops the hash would otherwise leave the
      // later ones without it.
      first.device().Settings().SetString("Hash", hash);
      if (c.dropHash) first.device().Settings().DeleteKey("Hash");
      ASSERT_TRUE(first.device().Settings().Save());
    }
    auto restart = Restart();
    engine::DeviceScope scope(restart->device());
    EXPECT_FALSE(AppPrefs::HasKey("UserId")) << c.what;
    EXPECT_EQ(AppPrefs::GetInt("Coins", 100), 100) << c.what;
    const auto& lines = restart->device().GetLog().Lines();
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0], "Local file is corrupted. " + c.logged) << c.what;
    // The first save would write over the rejected file: it is kept aside, and the log says where.
    const std::string keptAs = "The rejected preferences file is kept as ";
    ASSERT_TRUE(lines[1].starts_with(keptAs)) << lines[1];
    // The path is taken from the log line itself, so this also checks that the line leads to a
    // copy with the rejected bytes unchanged.
    EXPECT_EQ(engine::ReadWholeFile(lines[1].substr(keptAs.size())).value(), c.bytes) << c.what;
  }
}

// Only the settings file is damaged, so the intact preferences lose their hash: both files are kept
// aside before the fresh guest's first save, and the kept preferences restore the player.
TEST_F(AppPrefsTest, AfterADamagedSettingsFileBothRejectedFilesCanBeRestored) {
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetString("Profile", R"({"L":"5"})");
    ASSERT_TRUE(AppPrefs::Flush());
  }
  const auto settingsFile = first.DataDir() / "settings.json";
  const std::string settingsBytes = engine::ReadWholeFile(settingsFile).value();
  // Half of a JSON object does not parse, so the settings, and the hash among them, are lost at
  // the next load.
  std::ofstream(settingsFile, std::ios::binary | std::ios::trunc) << settingsBytes.substr(0, settingsBytes.size() / 2);

  std::vector<std::string> kept;
  {
    auto restart = Restart();
    engine::DeviceScope scope(restart->device());
    EXPECT_FALSE(AppPrefs::HasKey("Profile"));
    AppPrefs::SetString("Profile", R"({"L":"1"})");
    ASSERT_TRUE(AppPrefs::Flush());
    for (const auto& line : restart->device().GetLog().Lines()) {
      // The marker is 12 characters long with its spaces, so adding 12 to its position leaves just
      // the path; the lines for both files use this wording.
      if (const auto at = line.find(" is kept as "); at != std::string::npos) kept.push_back(line.substr(at + 12));
    }
  }
  ASSERT_EQ(kept.size(), 2u) << "the settings file and the preferences file";
  // The settings are read before the preferences can be checked against their hash, so the copy of
  // the settings file is logged first.
  EXPECT_EQ(engine::ReadWholeFile(kept[0]).value(), settingsBytes.substr(0, settingsBytes.size() / 2));
  // Support puts the kept preferences back with their hash (the hash has no key).
  const std::string keptPrefs = engine::ReadWholeFile(kept[1]).value();
  std::filesystem::copy_file(kept[1], file, std::filesystem::copy_options::overwrite_existing);
  {
    engine::SettingsStore settings(settingsFile, first.device().GetLog());
    settings.SetString("Hash", HashTextOf(DecodeRecord(keptPrefs).value()));
    ASSERT_TRUE(settings.Save());
  }
  auto recovered = Restart();
  engine::DeviceScope scope(recovered->device());
  EXPECT_EQ(AppPrefs::GetString("Profile"), R"({"L":"5"})");
}

// Whatever its length prefix says, a file larger than any profile can need is not read at all.
TEST_F(AppPrefsTest, AFileLargerThanAnyProfileIsRefusedUnread) {
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetInt("Coins", 7);
    ASSERT_TRUE(AppPrefs::Flush());
  }
  // The first size is one byte over the limit and tests the boundary; the second is a gigabyte,
  // which would be costly to read.
  for (const std::uintmax_t size : {kMaxPrefsFileBytes + 1, std::uintmax_t{1} << 30}) {
    std::filesystem::resize_file(file, size);  // sparse: the disk holds nearly nothing
    auto restart = Restart();
    engine::DeviceScope scope(restart->device());
    EXPECT_FALSE(AppPrefs::HasKey("Coins")) << size;
    EXPECT_TRUE(restart->device().GetLog().Contains("Local file is corrupted. file too large : ")) << size;
  }
}

TEST_F(AppPrefsTest, GetIntConvertsOtherGettersWantTheirOwnType) {
  engine::DeviceScope scope(first.device());
  AppPrefs::SetString("Text42", "42");
  AppPrefs::SetString("Word", "many");
  AppPrefs::SetBool("Flag", true);
  AppPrefs::SetFloat("Half", 2.5f);
  AppPrefs::SetObject("Big", 1e12);
  AppPrefs::SetObject("Nothing", std::monostate{});
  // All are read with -1 as the fallback: 2.5 gives 2, the even neighbour, while 1e12 is a whole
  // number but too large for an Int32 and gives -1.
  const std::pair<const char*, std::int32_t> ints[] = {{"Text42", 42}, {"Word", -1}, {"Flag", 1},
                                                      {"Half", 2},     {"Big", -1},  {"Nothing", -1}, {"Absent", -1}};
  for (const auto& [key, expected] : ints) EXPECT_EQ(AppPrefs::GetInt(key, -1), expected) << key;

  // Only GetInt parses text, so the float getter returns its fallback 9 and not 42.
  EXPECT_EQ(AppPrefs::GetFloat("Text42", 9), 9);
  EXPECT_EQ(AppPrefs::GetBool("Text42", true), true);
  EXPECT_EQ(AppPrefs::GetDouble("Half", 9), 9);
  EXPECT_TRUE(first.device().GetLog().Contains("AppPrefs: Half holds Single, read as Double"));
  EXPECT_EQ(AppPrefs::GetString("Flag"), "True");
  EXPECT_EQ(AppPrefs::GetString("Nothing"), std::nullopt);
  EXPECT_EQ(AppPrefs::GetString("Absent"), std::nullopt);
  EXPECT_EQ(AppPrefs::GetString("Absent", "none"), "none");
  EXPECT_TRUE(AppPrefs::HasKey("Nothing"));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(AppPrefs::GetObject("Nothing", 5)));
  EXPECT_EQ(AppPrefs::GetObject("Absent", 5), PrefsValue(5));
  AppPrefs::SetInt("Text42", 1);
  EXPECT_EQ(AppPrefs::GetString("Text42"), "1") << "a setter replaces a value of any type";
}

TEST_F(AppPrefsTest, InvalidUtf8IsStoredAsReplacementCharactersBeforeAndAfterARestart) {
  {
    engine::DeviceScope scope(first.device());
    // 0xFF never occurs in UTF-8, and 0xC3 starts a two-byte character that "b" cannot finish, so
    // each becomes one U+FFFD (EF BF BD) and the b stays. The literal is split because a "b" right
    // after \xC3 would be read as another hex digit.
    AppPrefs::SetString("Name\xFF", "a\xC3" "b");
    EXPECT_EQ(AppPrefs::GetString("Name\xFF"), "a\xEF\xBF\xBD" "b");
    ASSERT_TRUE(AppPrefs::Flush());
  }
  auto restart = Restart();
  engine::DeviceScope scope(restart->device());
  EXPECT_EQ(AppPrefs::GetString("Name\xEF\xBF\xBD"), "a\xEF\xBF\xBD" "b");
}

TEST_F(AppPrefsTest, DevicesKeepTheirOwnStores) {
  engine::Harness second{{.name = "other"}};
  {
    engine::DeviceScope scope(first.device());
    AppPrefs::SetInt("Coins", 1);
  }
  {
    engine::DeviceScope scope(second.device());
    EXPECT_FALSE(AppPrefs::HasKey("Coins"));
    AppPrefs::SetInt("Coins", 2);
    ASSERT_TRUE(AppPrefs::Flush());
  }
  engine::DeviceScope scope(first.device());
  EXPECT_EQ(AppPrefs::GetInt("Coins"), 1);
  // Only the second device called Flush, so the first has its value in memory and no file on disk.
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A disk that fills up: while it lives, no file of this process can grow past the limit.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    // Only the soft limit is lowered; the hard limit stays as it was, since a process without
    // privileges could not raise it again.
    const rlimit limit{bytes, saved_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    // The limit is lifted before the handler comes back, so no write can meet the old handler
    // while the small limit still holds.
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST_F(AppPrefsTest, AFailedSaveKeepsTheOldFileLoadable) {
  engine::DeviceScope scope(first.device());
  AppPrefs::SetInt("Coins", 1);
  ASSERT_TRUE(AppPrefs::Flush());
  AppPrefs::SetInt("Coins", 2);
  // This one value of 8192 characters makes the file larger than the 4096 bytes allowed below.
  AppPrefs::SetString("Friends", std::string(8192, 'f'));
  {
    const FileSizeLimit full(4096);  // the settings store still fits, the new file does not
    EXPECT_FALSE(AppPrefs::Flush());
  }
  EXPECT_TRUE(first.device().GetLog().Contains("Preferences not saved: cannot write"));
  auto restart = Restart();
  engine::DeviceScope restartScope(restart->device());
  EXPECT_EQ(AppPrefs::GetInt("Coins"), 1);
  EXPECT_FALSE(restart->device().Settings().HasKey(kPrefsPreviousHashKey));
}

}  // namespace
}  // namespace quorrel
