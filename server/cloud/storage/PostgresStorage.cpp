/*
 * Supplies the PostgreSQL dialect to SqlStorage and carries change news between servers. Writers
 * queue notifications within their transactions, and a separate thread receives them on its own
 * connection and calls the callback. News therefore takes the same path whether this server or
 * another one made the change.
 */
#include "server/cloud/storage/PostgresStorage.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>

#include "server/cloud/storage/PostgresConnection.h"

namespace cloud {

namespace {

// Further threads wait in ConnectionPool::Take. With the listener, one server holds nine
// connections.
constexpr int kPoolSize = 8;
// Dialect repeats this name in its SQL texts, so they must change together.
constexpr std::string_view kChannel = "quorrel_docs";
// Tells the listeners to look at every document again: news may have been missed while the
// listening connection was down.
constexpr std::string_view kEverything = "*";

SqlDialect Dialect() {
  return SqlDialect{.beginWrite = "BEGIN",
                    .lockRow = " FOR UPDATE OF d",
                    .notifyChange = "SELECT pg_notify('quorrel_docs', $1)",
                    .notifyChanges = "SELECT pg_notify('quorrel_docs', key) FROM jsonb_array_elements_text($1::jsonb) AS key",
                    .documentList = "k AS (SELECT * FROM jsonb_to_recordset($1::jsonb) AS r(c TEXT, i TEXT, d TEXT, v BIGINT))",
                    .autoIdColumn = "BIGSERIAL PRIMARY KEY",
                    .schemaLock = "SELECT pg_advisory_xact_lock(80917);"};
}

}  // namespace

engine::Result<std::shared_ptr<PostgresStorage>> PostgresStorage::Open(const std::string& conninfo) {
  std::vector<std::unique_ptr<SqlConnection>> connections;
  for (int i = 0; i < kPoolSize; ++i) {
    auto connection = PostgresConnection::Open(conninfo);
    if (!connection) return connection.error();
    connections.push_back(std::move(connection).value());
  }
  std::shared_ptr<PostgresStorage> storage(
      new PostgresStorage(conninfo, std::make_unique<ConnectionPool>(std::move(connections))));
  if (auto made = storage->CreateSchema(); !made) return made.error();
  return storage;
}

PostgresStorage::PostgresStorage(std::string conninfo, std::unique_ptr<ConnectionPool> pool)
    : SqlStorage(Dialect(), std::move(pool)), conninfo_(std::move(conninfo)) {
  listener_ = std::thread([this] { ListenLoop(); });
}

// The thread uses the members, so it must end before they are destroyed. It notices the flag after
// a poll of at most 100 ms or a sleep of 200 ms, once any connection attempt has returned.
PostgresStorage::~PostgresStorage() {
  stopping_ = true;
  listener_.join();
}

// The callback runs on the listener thread under this mutex, so it must not call SetChangeCallback
// itself.
void PostgresStorage::SetChangeCallback(ChangeCallback callback) {
  std::lock_guard lock(listenerMutex_);
  listenerCallback_ = std::move(callback);
}

void PostgresStorage::ListenLoop() {
  using namespace std::chrono_literals;
  while (!stopping_) {
    auto opened = PostgresConnection::Open(conninfo_);
    if (!opened || !opened.value()->ExecuteScript("LISTEN " + std::string(kChannel))) {
      std::this_thread::sleep_for(200ms);
      continue;
    }
    auto connection = std::move(opened).value();
    {
      // Sent after LISTEN has succeeded: earlier commits are covered by this full look, and later
      // ones arrive as notices.
      std::lock_guard lock(listenerMutex_);
      if (listenerCallback_) listenerCallback_(std::string(kEverything));
    }
    pg_conn* raw = connection->Raw();
    while (!stopping_ && PQstatus(raw) == CONNECTION_OK) {
      pollfd watched{.fd = PQsocket(raw), .events = POLLIN, .revents = 0};
      if (poll(&watched, 1, 100) < 0) break;
      if (watched.revents == 0) continue;
      if (!PQconsumeInput(raw)) break;
      // One read can bring several notices, so the queue is drained before the next poll.
      while (PGnotify* notice = PQnotifies(raw)) {
        const std::string key = notice->extra;
        PQfreemem(notice);
        std::lock_guard lock(listenerMutex_);
        if (listenerCallback_) listenerCallback_(key);
      }
    }
  }
}

}  // namespace cloud
