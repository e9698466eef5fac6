#pragma once
// The storage over SQL, shared by both engines; a dialect holds the few statements that differ.
#include <memory>
#include <mutex>

#include "server/cloud/storage/ConnectionPool.h"
#include "server/cloud/storage/Storage.h"

namespace cloud {

struct SqlDialect {
  std::string_view beginWrite;    // SQLite takes the write lock at once: "BEGIN IMMEDIATE"
  std::string_view lockRow;       // appended to a read of docs "d" inside a write: PostgreSQL's " FOR UPDATE OF d"
  std::string_view notifyChange;  // a statement that tells other servers of a change ($1 the key), or empty
  // The same for every key in the JSON list $1 of "collection/id" texts, or empty.
  std::string_view notifyChanges;
  // A common table expression "k (c, i, d, v)" of the JSON list $1 of {"c": collection, "i": id,
  // "d": data or null, "v": version}: one statement reads or writes many documents.
  std::string_view documentList;
  std::string_view autoIdColumn;  // an auto-numbered primary key column's type
  std::string_view schemaLock;    // keeps two servers that start together from racing on the schema
};

class SqlStorage : public Storage {
 public:
  SqlStorage(SqlDialect dialect, std::unique_ptr<ConnectionPool> pool);

  engine::Status CreateSchema();

  void SetChangeCallback(ChangeCallback callback) override;
  engine::Result<StoredDocument> ReadDocument(const DocKey& key) override;
  engine::Result<std::vector<std::int64_t>> Commit(const std::vector<DocWrite>& writes,
                                                   std::size_t maxDocumentBytes) override;
  engine::Result<std::vector<std::int64_t>> Update(const std::vector<DocKey>& keys, const DocumentChange& change,
                                                   std::size_t maxDocumentBytes) override;
  engine::Status CreateAccount(const Account& account) override;
  engine::Result<std::optional<Account>> FindAccount(AccountLookup by, const std::string& value) override;
  engine::Status UpdateAccount(const Account& account) override;
  engine::Status DeleteAccount(const std::string& uid, const std::vector<std::string>& ownCollections) override;
  engine::Status StoreSession(const std::string& tokenHash, const SessionRecord& session) override;
  engine::Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash) override;
  engine::Result<std::optional<SessionRecord>> TakeSession(const std::string& tokenHash) override;
  engine::Status RevokeSession(const std::string& sessionId) override;
  engine::Status RevokeAllSessions(const std::string& uid) override;
  engine::Status StoreResetToken(const std::string& tokenHash, const std::string& uid,
                                 std::int64_t expiresAtMs) override;
  engine::Result<std::optional<std::string>> TakeResetToken(const std::string& tokenHash,
                                                            std::int64_t nowMs) override;
  engine::Result<std::int64_t> CountAttempt(const std::string& key, std::int64_t nowMs,
                                            std::int64_t windowMs) override;
  engine::Status StoreLink(const std::string& code, const std::string& longLink, std::int64_t nowMs) override;
  engine::Result<std::optional<std::string>> FindLink(const std::string& code) override;
  engine::Status RegisterPush(const std::string& token, const std::string& owner, std::int64_t nowMs) override;
  engine::Status AppendEvents(const std::vector<EventRecord>& events) override;
  engine::Result<std::vector<EventRecord>> ReadEvents(std::int64_t afterId, std::size_t limit) override;
  engine::Status SweepExpired(std::int64_t nowMs, std::int64_t attemptWindowMs) override;
  engine::Result<std::string> Secret(const std::string& name, const std::string& valueIfNew) override;
  engine::Status CreateStandInUser(const std::string& provider, const std::string& login,
                                   const StandInUser& user) override;
  engine::Status AddSocialFriendship(const std::string& socialIdA, const std::string& socialIdB) override;
  engine::Result<std::vector<std::string>> SocialFriends(const std::string& socialId) override;
  engine::Result<std::optional<StandInUser>> FindStandInUser(const std::string& provider,
                                                             const std::string& login) override;

 protected:
  // Runs body inside one transaction, committed when it succeeds and rolled back when it fails.
  template <class Body>
  engine::Status Transact(bool write, Body&& body);
  engine::Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params = {});
  void AnnounceChanges(const std::vector<DocKey>& keys);

 private:
  SqlDialect dialect_;
  std::unique_ptr<ConnectionPool> pool_;
  std::mutex callbackMutex_;
  ChangeCallback changed_;
};

}  // namespace cloud
