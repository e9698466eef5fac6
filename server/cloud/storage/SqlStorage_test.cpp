/*
 * Checks the storage through its public interface against real databases. The fixture opens an
 * empty database for each test and runs it once on SQLite and once on PostgreSQL, so both engines
 * must give the same answers. The migration test stands apart: it writes an old SQLite file by
 * hand and then opens it as a server would.
 */
#include "server/cloud/storage/Storage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "server/cloud/testing/PostgresCluster.h"
#include "server/cloud/testing/TempDir.h"

namespace cloud {
namespace {

class StorageTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    std::string url = "sqlite:" + (dir.Path() / "cloud.sqlite").string();
    if (GetParam()) {
      std::string why;
      auto* cluster = testing::PostgresCluster::Shared(&why);
      // Without a PostgreSQL cluster the Postgres half is skipped with the reason, not failed.
      if (!cluster) GTEST_SKIP() << why;
      url = "postgresql:" + cluster->NewDatabase();
    }
    auto opened = OpenStorage(url);
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    storage = std::move(opened).value();
  }
  // Declared before storage and so destroyed after it: the storage lets go of its file first.
  testing::TempDir dir;
  std::shared_ptr<Storage> storage;
};
INSTANTIATE_TEST_SUITE_P(Engines, StorageTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Postgres" : "Sqlite"; });

// The sweep runs at 2000 with a window of 1000. The window of "signin:a" ran from 100 to 1100 and
// has ended; that of "signin:b" runs from 1900 to 2900, so its next attempt counts as the second.
// Taking the reset token at time 0, before its expiry of 1500, shows that the row itself was
// removed.
TEST_P(StorageTest, ASweepForgetsOnlyWhatExpired) {
  ASSERT_TRUE(storage->StoreSession("old", {"s1", "u1", "access", 1000}).ok());
  ASSERT_TRUE(storage->StoreSession("live", {"s1", "u1", "refresh", 5000}).ok());
  ASSERT_TRUE(storage->StoreResetToken("reset-old", "u1", 1500).ok());
  ASSERT_TRUE(storage->CountAttempt("signin:a", 100, 1000).ok());
  ASSERT_TRUE(storage->CountAttempt("signin:b", 1900, 1000).ok());
  ASSERT_TRUE(storage->SweepExpired(2000, 1000).ok());
  EXPECT_FALSE(storage->FindSession("old").value());
  EXPECT_TRUE(storage->FindSession("live").value());
  EXPECT_FALSE(storage->TakeResetToken("reset-old", 0).value()) << "gone, not merely expired";
  EXPECT_EQ(storage->CountAttempt("signin:a", 2000, 1000).value(), 1) << "a fresh window";
  EXPECT_EQ(storage->CountAttempt("signin:b", 2000, 1000).value(), 2) << "its window is still open";
}

// A database made before the social network's friendships were kept opens with its data and
// gains them.
TEST(StorageMigration, AnOlderDatabaseKeepsItsDataAndGainsFriendships) {
  testing::TempDir dir;
  const std::string file = (dir.Path() / "cloud.sqlite").string();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE standin_users (provider TEXT NOT NULL, login TEXT NOT NULL, external_id TEXT "
                         "NOT NULL, password_hash TEXT NOT NULL, PRIMARY KEY (provider, login));"
                         "INSERT INTO standin_users VALUES ('social', 'ann', '1001', 'hash');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed first, so that OpenStorage meets a finished file.
  sqlite3_close(db);

  auto opened = OpenStorage("sqlite:" + file);
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  auto ann = opened.value()->FindStandInUser("social", "ann");
  ASSERT_TRUE(ann.ok() && ann.value());
  EXPECT_EQ(ann.value()->externalId, "1001");
  ASSERT_TRUE(opened.value()->AddSocialFriendship("1001", "1002").ok());
  EXPECT_EQ(opened.value()->SocialFriends("1002").value(), std::vector<std::string>{"1001"});
}

}  // namespace
}  // namespace cloud
