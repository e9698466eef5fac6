#pragma once
// Everything quorrel-cloud keeps: accounts, sessions, documents and the small service tables.
// One interface, two engines (SQLite, PostgreSQL); every method is safe to call from any thread.
// Nothing lives only in one process's memory, so several servers can share one PostgreSQL.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace cloud {

// Error messages the callers tell apart.
inline constexpr std::string_view kConflict = "conflict";                       // a unique value is taken
inline constexpr std::string_view kPreconditionFailed = "precondition_failed";  // a commit's condition
inline constexpr std::string_view kDocumentTooLarge = "document_too_large";

struct DocKey {
  std::string collection;
  std::string id;
  std::string Text() const { return collection + "/" + id; }
  friend bool operator==(const DocKey&, const DocKey&) = default;
  friend auto operator<=>(const DocKey&, const DocKey&) = default;
};

// A document never written has version 0; every merge and delete adds one, so a deleted document
// has a version too and a listener can tell "deleted since" from "never changed".
struct StoredDocument {
  bool exists = false;
  nlohmann::json fields = nlohmann::json::object();
  std::int64_t version = 0;
};

struct DocWrite {
  enum class Kind { Merge, Delete };
  DocKey key;
  Kind kind = Kind::Merge;
  nlohmann::json fields = nlohmann::json::object();  // Merge: top-level keys replace stored ones whole
  std::optional<std::int64_t> ifVersion;
  std::optional<bool> ifExists;
};

struct Account {
  std::string uid;
  std::string email;         // lower case; empty when none
  std::string passwordHash;  // argon2id string; empty when none
  std::string displayName;
  std::string socialId;      // empty when not linked
  std::string platformSub;   // empty when not linked
  bool anonymous = false;
  std::int64_t createdAtMs = 0;
};

enum class AccountLookup { Uid, Email, SocialId, PlatformSub };

struct SessionRecord {
  std::string sessionId;
  std::string uid;
  std::string kind;  // "access" or "refresh"
  std::int64_t expiresAtMs = 0;
};

struct EventRecord {
  std::int64_t id = 0;
  std::int64_t atMs = 0;
  std::string uid;  // empty for a guest without a session
  std::string name;
  std::int64_t count = 1;
};

struct StandInUser {
  std::string externalId;
  std::string passwordHash;
};

class Storage {
 public:
  using ChangeCallback = std::function<void(const std::string& docKeyText)>;
  virtual ~Storage() = default;

  // Called after every committed change of a document, by whichever server made it (PostgreSQL
  // carries the news between processes). Set it once, before the first request.
  virtual void SetChangeCallback(ChangeCallback callback) = 0;

  virtual engine::Result<StoredDocument> ReadDocument(const DocKey& key) = 0;
  // All writes or none; answers each document's new version in order.
  virtual engine::Result<std::vector<std::int64_t>> Commit(const std::vector<DocWrite>& writes,
                                                           std::size_t maxDocumentBytes) = 0;
  // Reads the documents of `keys` (in that order) under their write locks, lets `change` decide
  // the writes from them and commits those writes, all in one transaction: nothing else changes
  // the documents in between, so `change` runs once and needs no retry. The writes may touch only
  // documents of `keys`; an error of `change` writes nothing and is answered as it is.
  using DocumentChange =
      std::function<engine::Result<std::vector<DocWrite>>(const std::vector<StoredDocument>& read)>;
  virtual engine::Result<std::vector<std::int64_t>> Update(const std::vector<DocKey>& keys,
                                                           const DocumentChange& change,
                                                           std::size_t maxDocumentBytes) = 0;

  virtual engine::Status CreateAccount(const Account& account) = 0;
  virtual engine::Result<std::optional<Account>> FindAccount(AccountLookup by, const std::string& value) = 0;
  virtual engine::Status UpdateAccount(const Account& account) = 0;  // kConflict when a credential is taken
  // The account, its sessions, reset tokens, push registrations and its "users" and "devices"
  // documents, in one transaction.
  virtual engine::Status DeleteAccount(const std::string& uid, const std::vector<std::string>& ownCollections) = 0;

  virtual engine::Status StoreSession(const std::string& tokenHash, const SessionRecord& session) = 0;
  virtual engine::Result<std::optional<SessionRecord>> FindSession(const std::string& tokenHash) = 0;
  // Removes the token and answers what it was, so a refresh token works exactly once.
  virtual engine::Result<std::optional<SessionRecord>> TakeSession(const std::string& tokenHash) = 0;
  virtual engine::Status RevokeSession(const std::string& sessionId) = 0;
  virtual engine::Status RevokeAllSessions(const std::string& uid) = 0;

  virtual engine::Status StoreResetToken(const std::string& tokenHash, const std::string& uid,
                                         std::int64_t expiresAtMs) = 0;
  virtual engine::Result<std::optional<std::string>> TakeResetToken(const std::string& tokenHash,
                                                                    std::int64_t nowMs) = 0;

  // Counts one attempt under key in a fixed window and answers the count so far.
  virtual engine::Result<std::int64_t> CountAttempt(const std::string& key, std::int64_t nowMs,
                                                    std::int64_t windowMs) = 0;

  virtual engine::Status StoreLink(const std::string& code, const std::string& longLink, std::int64_t nowMs) = 0;
  virtual engine::Result<std::optional<std::string>> FindLink(const std::string& code) = 0;

  virtual engine::Status RegisterPush(const std::string& token, const std::string& owner, std::int64_t nowMs) = 0;

  virtual engine::Status AppendEvents(const std::vector<EventRecord>& events) = 0;
  virtual engine::Result<std::vector<EventRecord>> ReadEvents(std::int64_t afterId, std::size_t limit) = 0;

  // Forgets sessions and reset tokens that expired, and attempt counters of windows that ended.
  virtual engine::Status SweepExpired(std::int64_t nowMs, std::int64_t attemptWindowMs) = 0;

  // A server-wide secret made on first use and shared by every server on this database.
  virtual engine::Result<std::string> Secret(const std::string& name, const std::string& valueIfNew) = 0;

  // The sign-in stand-ins' own users (provider "social" or "platform").
  virtual engine::Status CreateStandInUser(const std::string& provider, const std::string& login,
                                           const StandInUser& user) = 0;
  virtual engine::Result<std::optional<StandInUser>> FindStandInUser(const std::string& provider,
                                                                     const std::string& login) = 0;
  // Friendships between the social stand-in's users, by their social ids; both ways at once, and
  // a friendship already there is kept as it is.
  virtual engine::Status AddSocialFriendship(const std::string& socialIdA, const std::string& socialIdB) = 0;
  // The social ids of the user's friends, in ascending order.
  virtual engine::Result<std::vector<std::string>> SocialFriends(const std::string& socialId) = 0;
};

// "sqlite:PATH" or "postgresql:CONNINFO".
engine::Result<std::shared_ptr<Storage>> OpenStorage(std::string_view databaseUrl);

}  // namespace cloud
