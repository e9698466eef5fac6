/*
 * Implements the storage once for both engines, with SqlDialect supplying the few texts that
 * differ. Single statements go through Query, which borrows a connection for one call; work that
 * must succeed or fail as a whole goes through Transact. Document writes all pass through Update,
 * which locks, checks, changes and stores the rows in one transaction. Changed keys are announced
 * either by the database or, after the commit, by AnnounceChanges. Missing rows come back as empty
 * optionals or default values, not as errors.
 */
#include "server/cloud/storage/SqlStorage.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>

namespace cloud {

namespace {

// NULL and text that does not start with a number give 0, as does a value too large for 64 bits,
// because from_chars then leaves value untouched.
std::int64_t ToInt(const std::optional<std::string>& text) {
  std::int64_t value = 0;
  if (text) std::from_chars(text->data(), text->data() + text->size(), value);
  return value;
}

std::string ToText(const std::optional<std::string>& text) { return text.value_or(""); }

// A row of docs: NULL data is a document deleted or never written.
engine::Result<StoredDocument> DocumentFromRow(const DocKey& key, const std::optional<std::string>& data,
                                               const std::optional<std::string>& version) {
  StoredDocument document;
  // Set before the check for data, so a deleted document still reports its version.
  document.version = ToInt(version);
  if (!data) return document;
  document.exists = true;
  // With exceptions off, broken JSON becomes a discarded value, which is no object either. Broken
  // text and a valid "[1]" therefore end in the same error.
  document.fields = nlohmann::json::parse(*data, nullptr, false);
  if (!document.fields.is_object()) return engine::Error{"stored document " + key.Text() + " is not an object"};
  return document;
}

// Empty credentials are stored as NULL so that the unique constraints only see real values.
SqlValue OrNull(const std::string& text) { return text.empty() ? SqlValue{} : SqlValue{text}; }

// AccountFromRow reads these columns by position and CreateAccount binds $1 to $8 in the same
// order, so all three must change together.
constexpr std::string_view kAccountColumns =
    "uid, email, password_hash, display_name, social_id, platform_sub, anonymous, created_at";

Account AccountFromRow(const SqlRow& row) {
  return Account{.uid = ToText(row[0]),
                 .email = ToText(row[1]),
                 .passwordHash = ToText(row[2]),
                 .displayName = ToText(row[3]),
                 .socialId = ToText(row[4]),
                 .platformSub = ToText(row[5]),
                 .anonymous = ToInt(row[6]) != 0,
                 .createdAtMs = ToInt(row[7])};
}

// Maps a unique violation from either engine to kConflict, so callers can tell "already taken"
// from a failing database. Any rows are dropped.
engine::Status AsStatus(const engine::Result<SqlRows>& result) {
  if (result) return {};
  if (IsUniqueViolation(result.error())) return engine::Error{std::string(kConflict)};
  return result.error();
}

// Runs at each opening of the database, hence IF NOT EXISTS throughout. That also means an
// existing table keeps its old shape: a column added to this text does not reach it.
std::string Schema(std::string_view autoId) {
  std::string schema = R"(
CREATE TABLE IF NOT EXISTS accounts (
  uid TEXT PRIMARY KEY, email TEXT UNIQUE, password_hash TEXT, display_name TEXT NOT NULL,
  social_id TEXT UNIQUE, platform_sub TEXT UNIQUE, anonymous BIGINT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY, session_id TEXT NOT NULL, uid TEXT NOT NULL, kind TEXT NOT NULL,
  expires_at BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_by_session ON sessions (session_id);
CREATE INDEX IF NOT EXISTS sessions_by_uid ON sessions (uid);
CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions (expires_at);
CREATE TABLE IF NOT EXISTS docs (
  collection TEXT NOT NULL, id TEXT NOT NULL, data TEXT, version BIGINT NOT NULL, PRIMARY KEY (collection, id));
CREATE TABLE IF NOT EXISTS reset_tokens (token_hash TEXT PRIMARY KEY, uid TEXT NOT NULL, expires_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS rate_counters (key TEXT PRIMARY KEY, window_start BIGINT NOT NULL, count BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS links (code TEXT PRIMARY KEY, long_link TEXT NOT NULL, created_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS push_registrations (token TEXT PRIMARY KEY, owner TEXT NOT NULL, updated_at BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS events (
  id AUTO_ID, at BIGINT NOT NULL, uid TEXT NOT NULL, name TEXT NOT NULL, count BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS secrets (name TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS standin_users (
  provider TEXT NOT NULL, login TEXT NOT NULL, external_id TEXT NOT NULL, password_hash TEXT NOT NULL,
  PRIMARY KEY (provider, login));
CREATE TABLE IF NOT EXISTS social_friends (
  social_id TEXT NOT NULL, friend_id TEXT NOT NULL, PRIMARY KEY (social_id, friend_id));
)";
  // Replaces the first AUTO_ID only, which is the id column of events; a second use of the
  // placeholder would need its own replacement.
  schema.replace(schema.find("AUTO_ID"), 7, autoId);
  return schema;
}

}  // namespace

SqlStorage::SqlStorage(SqlDialect dialect, std::unique_ptr<ConnectionPool> pool)
    : dialect_(dialect), pool_(std::move(pool)) {}

// The lock statement has to stand first in the same script, so that servers starting together on
// one PostgreSQL database create the tables one after the other.
engine::Status SqlStorage::CreateSchema() {
  auto connection = pool_->Take();
  return connection->ExecuteScript(std::string(dialect_.schemaLock) + Schema(dialect_.autoIdColumn));
}

void SqlStorage::SetChangeCallback(ChangeCallback callback) {
  std::lock_guard lock(callbackMutex_);
  changed_ = std::move(callback);
}

// Call it only after a successful commit, or listeners could hear of changes that were rolled
// back. The callback runs on the committing thread with callbackMutex_ held, so it must not call
// SetChangeCallback.
void SqlStorage::AnnounceChanges(const std::vector<DocKey>& keys) {
  if (!dialect_.notifyChange.empty()) return;  // the database tells every server, this one included
  std::lock_guard lock(callbackMutex_);
  if (!changed_) return;
  for (const auto& key : keys) changed_(key.Text());
}

// Do not call this from a Transact body. It takes a second connection, which would work outside
// the transaction and, with SQLite's pool of one, would wait forever for the connection the body
// holds.
engine::Result<SqlRows> SqlStorage::Query(std::string_view sql, const std::vector<SqlValue>& params) {
  auto connection = pool_->Take();
  return connection->Query(sql, params);
}

// Runs body between BEGIN and COMMIT on one leased connection. An error from body causes a
// rollback and is returned unchanged, whatever the rollback answers. Body must use the connection
// it is given, and the lease ends when this returns.
template <class Body>
engine::Status SqlStorage::Transact(bool write, Body&& body) {
  auto connection = pool_->Take();
  // A writing transaction on SQLite takes the write lock here, before its first read, so what it
  // read cannot change before it writes.
  if (auto begun = connection->Query(write ? dialect_.beginWrite : "BEGIN"); !begun) return begun.error();
  engine::Status outcome = body(*connection);
  if (outcome) {
    if (auto committed = connection->Query("COMMIT"); !committed) return AsStatus(committed);
    return outcome;
  }
  (void)connection->Query("ROLLBACK");
  return outcome;
}

// A key without a row is no error and gives a default StoredDocument.
engine::Result<StoredDocument> SqlStorage::ReadDocument(const DocKey& key) {
  auto rows = Query("SELECT data, version FROM docs WHERE collection = $1 AND id = $2", {key.collection, key.id});
  if (!rows) return rows.error();
  if (rows.value().empty()) return StoredDocument{};
  const SqlRow& row = rows.value().front();
  return DocumentFromRow(key, row[0], row[1]);
}

// Goes through Update with a change that ignores the documents read and returns the fixed writes,
// so preconditions, size limit and announcements work the same for both.
engine::Result<std::vector<std::int64_t>> SqlStorage::Commit(const std::vector<DocWrite>& writes,
                                                             std::size_t maxDocumentBytes) {
  std::vector<DocKey> keys;
  for (const auto& write : writes) keys.push_back(write.key);
  return Update(keys, [&](const std::vector<StoredDocument>&) { return writes; }, maxDocumentBytes);
}

// Reads the documents under lock, lets change decide on the writes, and stores them all or none.
// Change runs inside the open transaction, so it should be quick and must not call this storage.
// The result holds one version per write, in the order of the writes and not of the keys.
engine::Result<std::vector<std::int64_t>> SqlStorage::Update(const std::vector<DocKey>& keys,
                                                             const DocumentChange& change,
                                                             std::size_t maxDocumentBytes) {
  // Rows are locked in one order, so two updates over the same documents cannot deadlock.
  std::vector<DocKey> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // All keys travel as one JSON parameter, so the SQL text is the same for any number of them.
  // Here only c and i are given, as in [{"c":"users","i":"u1"}], and d and v come out as NULL.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& key : sorted) list.push_back({{"c", key.collection}, {"i", key.id}});
  const std::string listed = list.dump();
  const std::string with = "WITH " + std::string(dialect_.documentList) + " ";

  // Declared outside the body because both are needed after the commit.
  std::vector<std::int64_t> versions;
  std::vector<DocKey> changedKeys;
  engine::Status status = Transact(true, [&](SqlConnection& db) -> engine::Status {
    // Absent rows are made first, so concurrent first writes queue on their locks instead of both
    // believing a document new.
    if (auto made = db.Query(with + "INSERT INTO docs (collection, id, data, version) SELECT c, i, NULL, 0 FROM k "
                                    "WHERE true ON CONFLICT (collection, id) DO NOTHING",
                             {listed});
        !made) {
      return made.error();
    }
    // On PostgreSQL the lock clause waits for a concurrent writer of the same rows, so the checks
    // below see what that writer committed.
    auto rows = db.Query(with + "SELECT d.collection, d.id, d.data, d.version FROM docs d "
                                "JOIN k ON d.collection = k.c AND d.id = k.i ORDER BY d.collection, d.id" +
                             std::string(dialect_.lockRow),
                         {listed});
    if (!rows) return rows.error();
    std::map<DocKey, StoredDocument> documents;
    for (const SqlRow& row : rows.value()) {
      const DocKey key{ToText(row[0]), ToText(row[1])};
      auto document = DocumentFromRow(key, row[2], row[3]);
      if (!document) return document.error();
      documents[key] = std::move(document).value();
    }
    // Follows the caller's order of keys, duplicates included, and not the sorted one, so change
    // can match read[i] to keys[i].
    std::vector<StoredDocument> read;
    for (const auto& key : keys) {
      const auto found = documents.find(key);
      if (found == documents.end()) return engine::Error{"document row vanished: " + key.Text()};
      read.push_back(found->second);
    }
    auto writes = change(read);
    if (!writes) return writes.error();

    std::set<DocKey> touched;
    for (const DocWrite& write : writes.value()) {
      const auto found = documents.find(write.key);
      // Only the listed rows were locked and read, so a write to another document cannot be
      // checked and fails the whole update.
      if (found == documents.end()) return engine::Error{"write outside the documents read: " + write.key.Text()};
      StoredDocument& document = found->second;
      // Conditions are tested against the state after the earlier writes of this batch. With a
      // document at version 4, two writes that both expect 4 fail at the second, which finds 5. A
      // document never written has version 0 and does not exist.
      if ((write.ifVersion && *write.ifVersion != document.version) ||
          (write.ifExists && *write.ifExists != document.exists)) {
        return engine::Error{std::string(kPreconditionFailed)};
      }
      if (write.kind == DocWrite::Kind::Merge) {
        // Top-level merge: each given key replaces the stored value whole, nested maps included.
        if (!document.exists) document.fields = nlohmann::json::object();
        // Stored {"a":{"x":1},"b":2} merged with {"a":{"y":3}} gives {"a":{"y":3},"b":2}: x is
        // gone and b stays.
        for (const auto& [field, value] : write.fields.items()) document.fields[field] = value;
        document.exists = true;
      } else {
        // A deletion clears the fields but still raises the version below, so a document made
        // again later continues the count and does not repeat old versions.
        document.fields = nlohmann::json::object();
        document.exists = false;
      }
      // Each write gets its own version, even on the same document: two merges at version 4 return
      // 5 and 6, and the row is stored once, with 6.
      versions.push_back(++document.version);
      touched.insert(write.key);
    }
    // When change returns no writes, the transaction still commits. Rows inserted above stay with
    // NULL data and version 0, which reads as a document that does not exist.
    if (touched.empty()) return {};
    nlohmann::json stored = nlohmann::json::array();
    nlohmann::json changed = nlohmann::json::array();
    for (const DocKey& key : touched) {
      const StoredDocument& document = documents[key];
      // JSON null arrives in the UPDATE as SQL NULL, the mark of a deleted document.
      nlohmann::json data = nullptr;
      if (document.exists) {
        std::string text = document.fields.dump();
        // The limit applies to the whole merged document as serialized bytes, not to the single
        // write. One document over it undoes the entire batch.
        if (text.size() > maxDocumentBytes) return engine::Error{std::string(kDocumentTooLarge)};
        // Kept as a JSON string and not as a nested object, so the column receives exactly the
        // text that was measured.
        data = std::move(text);
      }
      stored.push_back({{"c", key.collection}, {"i", key.id}, {"d", std::move(data)}, {"v", document.version}});
      changed.push_back(key.Text());
      changedKeys.push_back(key);
    }
    // Uses the same document list as before, now with d and v filled in. touched holds each key
    // once, so each row has a single source row.
    if (auto written = db.Query(with + "UPDATE docs SET data = k.d, version = k.v FROM k "
                                       "WHERE docs.collection = k.c AND docs.id = k.i",
                                {stored.dump()});
        !written) {
      return written.error();
    }
    // PostgreSQL delivers notifications only when the transaction commits, so queuing them here
    // cannot announce a change that is rolled back.
    if (!dialect_.notifyChanges.empty()) {
      if (auto told = db.Query(dialect_.notifyChanges, {changed.dump()}); !told) return told.error();
    }
    return {};
  });
  if (!status) return status.error();
  // The connection is back in the pool by now, so a callback that reads the storage does not wait
  // for it, even with one connection.
  AnnounceChanges(changedKeys);
  return versions;
}

// A uid, e-mail, social id or platform sub that another account has gives kConflict. SqlValue has
// no boolean, so anonymous is stored as 1 or 0.
engine::Status SqlStorage::CreateAccount(const Account& account) {
  return AsStatus(Query("INSERT INTO accounts (" + std::string(kAccountColumns) +
                            ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
                        {account.uid, OrNull(account.email), OrNull(account.passwordHash), account.displayName,
                         OrNull(account.socialId), OrNull(account.platformSub),
                         std::int64_t{account.anonymous ? 1 : 0}, account.createdAtMs}));
}

// The column name comes from the fixed cases below and only the value is bound as a parameter. An
// empty e-mail, social id or platform sub finds nobody, since empty ones are stored as NULL.
engine::Result<std::optional<Account>> SqlStorage::FindAccount(AccountLookup by, const std::string& value) {
  std::string_view column = "uid";
  switch (by) {
    case AccountLookup::Uid: column = "uid"; break;
    case AccountLookup::Email: column = "email"; break;
    case AccountLookup::SocialId: column = "social_id"; break;
    case AccountLookup::PlatformSub: column = "platform_sub"; break;
  }
  auto rows = Query("SELECT " + std::string(kAccountColumns) + " FROM accounts WHERE " + std::string(column) + " = $1",
                    {value});
  if (!rows) return rows.error();
  if (rows.value().empty()) return std::optional<Account>{};
  return std::optional<Account>{AccountFromRow(rows.value().front())};
}

// Rewrites every column but uid and created_at, so pass a complete account: a credential left
// empty is cleared to NULL. An unknown uid changes no row and still reports success.
engine::Status SqlStorage::UpdateAccount(const Account& account) {
  return AsStatus(Query("UPDATE accounts SET email = $2, password_hash = $3, display_name = $4, social_id = $5, "
                        "platform_sub = $6, anonymous = $7 WHERE uid = $1",
                        {account.uid, OrNull(account.email), OrNull(account.passwordHash), account.displayName,
                         OrNull(account.socialId), OrNull(account.platformSub),
                         std::int64_t{account.anonymous ? 1 : 0}}));
}

// Removes the account, its sessions, reset tokens and push registrations, and the document named
// by the uid in each given collection, all in one transaction.
engine::Status SqlStorage::DeleteAccount(const std::string& uid, const std::vector<std::string>& ownCollections) {
  std::vector<DocKey> removed;
  engine::Status status = Transact(true, [&](SqlConnection& db) -> engine::Status {
    for (const std::string_view statement :
         {"DELETE FROM sessions WHERE uid = $1", "DELETE FROM reset_tokens WHERE uid = $1",
          "DELETE FROM push_registrations WHERE owner = $1", "DELETE FROM accounts WHERE uid = $1"}) {
      if (auto done = db.Query(statement, {uid}); !done) return done.error();
    }
    for (const auto& collection : ownCollections) {
      // The row stays as a deletion with a new version, so listeners learn that it is gone.
      auto done = db.Query("UPDATE docs SET data = NULL, version = version + 1 "
                           "WHERE collection = $1 AND id = $2 AND data IS NOT NULL RETURNING id",
                           {collection, uid});
      if (!done) return done.error();
      // No row comes back when the document was absent or already deleted; its version then stays
      // as it is and nothing is announced.
      if (done.value().empty()) continue;
      removed.push_back({collection, uid});
      if (!dialect_.notifyChange.empty()) {
        if (auto told = db.Query(dialect_.notifyChange, {removed.back().Text()}); !told) return told.error();
      }
    }
    return {};
  });
  if (status) AnnounceChanges(removed);
  return status;
}

engine::Status SqlStorage::StoreSession(const std::string& tokenHash, const SessionRecord& session) {
  return AsStatus(Query("INSERT INTO sessions (token_hash, session_id, uid, kind, expires_at) VALUES ($1, $2, $3, $4, $5)",
                        {tokenHash, session.sessionId, session.uid, session.kind, session.expiresAtMs}));
}

// Does not look at the expiry: an expired session is returned until SweepExpired removes it, so
// the caller has to compare expiresAtMs.
engine::Result<std::optional<SessionRecord>> SqlStorage::FindSession(const std::string& tokenHash) {
  auto rows = Query("SELECT session_id, uid, kind, expires_at FROM sessions WHERE token_hash = $1", {tokenHash});
  if (!rows) return rows.error();
  if (rows.value().empty()) return std::optional<SessionRecord>{};
  const SqlRow& row = rows.value().front();
  return std::optional<SessionRecord>{SessionRecord{ToText(row[0]), ToText(row[1]), ToText(row[2]), ToInt(row[3])}};
}

// Deletes and reads in one statement, so of two concurrent calls with the same token only one gets
// the session. The expiry is again left to the caller.
engine::Result<std::optional<SessionRecord>> SqlStorage::TakeSession(const std::string& tokenHash) {
  auto rows = Query("DELETE FROM sessions WHERE token_hash = $1 RETURNING session_id, uid, kind, expires_at",
                    {tokenHash});
  if (!rows) return rows.error();
  if (rows.value().empty()) return std::optional<SessionRecord>{};
  const SqlRow& row = rows.value().front();
  return std::optional<SessionRecord>{SessionRecord{ToText(row[0]), ToText(row[1]), ToText(row[2]), ToInt(row[3])}};
}

// Several tokens can carry one session id, and all of them go. Finding none is a success.
engine::Status SqlStorage::RevokeSession(const std::string& sessionId) {
  return AsStatus(Query("DELETE FROM sessions WHERE session_id = $1", {sessionId}));
}

engine::Status SqlStorage::RevokeAllSessions(const std::string& uid) {
  return AsStatus(Query("DELETE FROM sessions WHERE uid = $1", {uid}));
}

engine::Status SqlStorage::StoreResetToken(const std::string& tokenHash, const std::string& uid,
                                           std::int64_t expiresAtMs) {
  return AsStatus(Query("INSERT INTO reset_tokens (token_hash, uid, expires_at) VALUES ($1, $2, $3)",
                        {tokenHash, uid, expiresAtMs}));
}

// The token is used up by the attempt, even when it has expired. A token that expires at 5000 is
// already refused at nowMs 5000.
engine::Result<std::optional<std::string>> SqlStorage::TakeResetToken(const std::string& tokenHash,
                                                                      std::int64_t nowMs) {
  auto rows = Query("DELETE FROM reset_tokens WHERE token_hash = $1 RETURNING uid, expires_at", {tokenHash});
  if (!rows) return rows.error();
  if (rows.value().empty() || ToInt(rows.value().front()[1]) <= nowMs) return std::optional<std::string>{};
  return std::optional<std::string>{ToText(rows.value().front()[0])};
}

// Counts attempts in a window that starts with the first one, in a single statement so that
// concurrent attempts are all counted. With a window of 60000, an attempt at 100000 gives 1 and
// one at 130000 gives 2. At 160000 the start is no longer above 160000 - 60000, so the count
// restarts at 1 with a new window.
engine::Result<std::int64_t> SqlStorage::CountAttempt(const std::string& key, std::int64_t nowMs,
                                                      std::int64_t windowMs) {
  auto rows = Query(
      "INSERT INTO rate_counters (key, window_start, count) VALUES ($1, $2, 1) ON CONFLICT (key) DO UPDATE SET "
      "count = CASE WHEN rate_counters.window_start <= $3 THEN 1 ELSE rate_counters.count + 1 END, "
      "window_start = CASE WHEN rate_counters.window_start <= $3 THEN $2 ELSE rate_counters.window_start END "
      "RETURNING count",
      {key, nowMs, nowMs - windowMs});
  if (!rows) return rows.error();
  if (rows.value().empty()) return engine::Error{"rate counter answered nothing"};
  return ToInt(rows.value().front()[0]);
}

// A code already in use gives kConflict and keeps its old link, so the caller can try another
// code.
engine::Status SqlStorage::StoreLink(const std::string& code, const std::string& longLink, std::int64_t nowMs) {
  return AsStatus(Query("INSERT INTO links (code, long_link, created_at) VALUES ($1, $2, $3)", {code, longLink, nowMs}));
}

engine::Result<std::optional<std::string>> SqlStorage::FindLink(const std::string& code) {
  auto rows = Query("SELECT long_link FROM links WHERE code = $1", {code});
  if (!rows) return rows.error();
  if (rows.value().empty()) return std::optional<std::string>{};
  return std::optional<std::string>{ToText(rows.value().front()[0])};
}

// A token has one owner at a time: registering it again moves it to the new owner and renews its
// time.
engine::Status SqlStorage::RegisterPush(const std::string& token, const std::string& owner, std::int64_t nowMs) {
  return AsStatus(Query("INSERT INTO push_registrations (token, owner, updated_at) VALUES ($1, $2, $3) "
                        "ON CONFLICT (token) DO UPDATE SET owner = excluded.owner, updated_at = excluded.updated_at",
                        {token, owner, nowMs}));
}

// Stores all the events or none. The ids in the records are ignored, because the database assigns
// them.
engine::Status SqlStorage::AppendEvents(const std::vector<EventRecord>& events) {
  return Transact(true, [&](SqlConnection& db) -> engine::Status {
    for (const auto& event : events) {
      if (auto done = db.Query("INSERT INTO events (at, uid, name, count) VALUES ($1, $2, $3, $4)",
                               {event.atMs, event.uid, event.name, event.count});
          !done) {
        return done.error();
      }
    }
    return {};
  });
}

// Returns events with ids above afterId in ascending order, so a caller continues by passing the
// last id it got. An empty result means there are no more for now.
engine::Result<std::vector<EventRecord>> SqlStorage::ReadEvents(std::int64_t afterId, std::size_t limit) {
  auto rows = Query("SELECT id, at, uid, name, count FROM events WHERE id > $1 ORDER BY id LIMIT $2",
                    {afterId, static_cast<std::int64_t>(limit)});
  if (!rows) return rows.error();
  std::vector<EventRecord> events;
  for (const auto& row : rows.value()) {
    events.push_back({ToInt(row[0]), ToInt(row[1]), ToText(row[2]), ToText(row[3]), ToInt(row[4])});
  }
  return events;
}

// Each statement commits on its own, so a failure keeps the deletions made before it.
// attemptWindowMs must be no shorter than the longest window used with CountAttempt, or counters
// still in use would be dropped and start again at 1.
engine::Status SqlStorage::SweepExpired(std::int64_t nowMs, std::int64_t attemptWindowMs) {
  for (const auto& [statement, limit] : {std::pair{"DELETE FROM sessions WHERE expires_at <= $1", nowMs},
                                         std::pair{"DELETE FROM reset_tokens WHERE expires_at <= $1", nowMs},
                                         std::pair{"DELETE FROM rate_counters WHERE window_start <= $1",
                                                   nowMs - attemptWindowMs}}) {
    if (auto done = Query(statement, {limit}); !done) return done.error();
  }
  return {};
}

// Inserts first and then reads back, so the first stored value wins and all servers on the
// database get the same one, even when they start together. valueIfNew is ignored once the name
// exists.
engine::Result<std::string> SqlStorage::Secret(const std::string& name, const std::string& valueIfNew) {
  if (auto made = Query("INSERT INTO secrets (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                        {name, valueIfNew});
      !made) {
    return made.error();
  }
  auto rows = Query("SELECT value FROM secrets WHERE name = $1", {name});
  if (!rows) return rows.error();
  if (rows.value().empty()) return engine::Error{"secret " + name + " is missing"};
  return ToText(rows.value().front()[0]);
}

// The same login may exist at different providers; repeating it at one provider gives kConflict.
engine::Status SqlStorage::CreateStandInUser(const std::string& provider, const std::string& login,
                                             const StandInUser& user) {
  return AsStatus(Query("INSERT INTO standin_users (provider, login, external_id, password_hash) VALUES ($1, $2, $3, $4)",
                        {provider, login, user.externalId, user.passwordHash}));
}

engine::Result<std::optional<StandInUser>> SqlStorage::FindStandInUser(const std::string& provider,
                                                                       const std::string& login) {
  auto rows = Query("SELECT external_id, password_hash FROM standin_users WHERE provider = $1 AND login = $2",
                    {provider, login});
  if (!rows) return rows.error();
  if (rows.value().empty()) return std::optional<StandInUser>{};
  return std::optional<StandInUser>{StandInUser{ToText(rows.value().front()[0]), ToText(rows.value().front()[1])}};
}

// Stores the friendship in both directions within one transaction, so SocialFriends can look at a
// single column. Rows already there are skipped, which makes a repeated call harmless.
engine::Status SqlStorage::AddSocialFriendship(const std::string& socialIdA, const std::string& socialIdB) {
  return Transact(true, [&](SqlConnection& db) -> engine::Status {
    for (const auto& [from, to] : {std::pair{socialIdA, socialIdB}, std::pair{socialIdB, socialIdA}}) {
      if (auto done = db.Query("INSERT INTO social_friends (social_id, friend_id) VALUES ($1, $2) "
                               "ON CONFLICT (social_id, friend_id) DO NOTHING",
                               {from, to});
          !done) {
        return done.error();
      }
    }
    return {};
  });
}

// Ordered by id so that repeated calls list the friends alike; an unknown id gives an empty list.
engine::Result<std::vector<std::string>> SqlStorage::SocialFriends(const std::string& socialId) {
  auto rows = Query("SELECT friend_id FROM social_friends WHERE social_id = $1 ORDER BY friend_id", {socialId});
  if (!rows) return rows.error();
  std::vector<std::string> friends;
  for (const auto& row : rows.value()) friends.push_back(ToText(row[0]));
  return friends;
}

}  // namespace cloud
