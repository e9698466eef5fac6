/*
 * Turns a database URL into a ready Storage, choosing the engine by the URL's prefix. The SQLite
 * path is assembled here from a connection, a dialect and a pool, while PostgresStorage::Open does
 * the same for PostgreSQL. Both create the schema before they return.
 */
#include <memory>

#include "server/cloud/storage/PostgresStorage.h"
#include "server/cloud/storage/SqliteConnection.h"
#include "server/cloud/storage/SqlStorage.h"

namespace cloud {

namespace {

engine::Result<std::shared_ptr<Storage>> OpenSqlite(const std::string& path) {
  auto connection = SqliteConnection::Open(path);
  if (!connection) return connection.error();
  // One connection, one writer per process: SQLite never answers "busy" to this server.
  std::vector<std::unique_ptr<SqlConnection>> connections;
  connections.push_back(std::move(connection).value());
  // The empty entries switch steps off: BEGIN IMMEDIATE already takes the write lock, so rows need
  // none, and without a notify statement SqlStorage calls the change callback itself after a
  // commit.
  auto storage = std::make_shared<SqlStorage>(
      SqlDialect{.beginWrite = "BEGIN IMMEDIATE",
                 .lockRow = "",
                 .notifyChange = "",
                 .notifyChanges = "",
                 .documentList = "k (c, i, d, v) AS (SELECT json_extract(value, '$.c'), json_extract(value, '$.i'), "
                                 "json_extract(value, '$.d'), json_extract(value, '$.v') FROM json_each($1))",
                 .autoIdColumn = "INTEGER PRIMARY KEY AUTOINCREMENT",
                 .schemaLock = ""},
      std::make_unique<ConnectionPool>(std::move(connections)));
  if (auto made = storage->CreateSchema(); !made) return made.error();
  return std::shared_ptr<Storage>(storage);
}

}  // namespace

engine::Result<std::shared_ptr<Storage>> OpenStorage(std::string_view databaseUrl) {
  constexpr std::string_view kSqlite = "sqlite:";
  constexpr std::string_view kPostgres = "postgresql:";
  // "sqlite:game.db" opens the path "game.db"; a bare "sqlite:" has no path and falls through to
  // the error at the end.
  if (databaseUrl.starts_with(kSqlite) && databaseUrl.size() > kSqlite.size()) {
    return OpenSqlite(std::string(databaseUrl.substr(kSqlite.size())));
  }
  if (databaseUrl.starts_with(kPostgres)) {
    // "postgresql://..." is a URI that libpq reads whole; "postgresql:host=... dbname=..." a conninfo.
    const std::string_view rest = databaseUrl.substr(kPostgres.size());
    auto storage = PostgresStorage::Open(std::string(rest.starts_with("//") ? databaseUrl : rest));
    if (!storage) return storage.error();
    return std::shared_ptr<Storage>(std::move(storage).value());
  }
  return engine::Error{"the database must be sqlite:PATH or postgresql:CONNINFO"};
}

}  // namespace cloud
