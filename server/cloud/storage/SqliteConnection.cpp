/*
 * Runs SQL on one SQLite handle and turns its results into rows of optional text. Open sets the
 * handle up, Query compiles a statement once and keeps it under its SQL text for later calls, and
 * ExecuteScript runs several statements without parameters or rows. Failures in Query pass through
 * LastError, whose prefix is what IsUniqueViolation looks for. The handle is opened without
 * SQLite's own mutex, so one thread at a time may use a connection.
 */
#include "server/cloud/storage/SqliteConnection.h"

#include <sqlite3.h>

namespace cloud {

bool IsUniqueViolation(const engine::Error& error) { return error.message.starts_with(kUniqueViolation); }

engine::Result<std::unique_ptr<SqliteConnection>> SqliteConnection::Open(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  const int opened = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                     nullptr);
  if (opened != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails; its message is copied before the
    // close, and the null case falls back to the bare code.
    std::string message = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(opened));
    sqlite3_close(db);
    return engine::Error{message};
  }
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  // WAL lets readers run beside the one writer; FULL makes an acknowledged commit survive a power cut
  // too, not only a crash of the process.
  if (auto status = connection->ExecuteScript(
          "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA foreign_keys=ON; PRAGMA busy_timeout=5000;");
      !status) {
    return status.error();
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses a handle that still has some.
  for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

engine::Error SqliteConnection::LastError(std::string_view what) const {
  // The extended code tells a taken unique value or primary key from other broken constraints,
  // such as a foreign key.
  const int extended = sqlite3_extended_errcode(db_);
  std::string message = extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY
                            ? std::string(kUniqueViolation) + ": "
                            : std::string();
  return engine::Error{message + std::string(what) + ": " + sqlite3_errmsg(db_)};
}

engine::Result<SqlRows> SqliteConnection::Query(std::string_view sql, const std::vector<SqlValue>& params) {
  auto found = statements_.find(sql);
  if (found == statements_.end()) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &prepared, nullptr) != SQLITE_OK) {
      return LastError("prepare");
    }
    found = statements_.emplace(std::string(sql), prepared).first;
  }
  sqlite3_stmt* statement = found->second;
  // A statement must be reset before it is bound again. Bindings survive a reset, so they are
  // cleared as well; a parameter left out is then NULL, not the last call's value.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite treats "$1" as a name, not a position, so params[0] is looked up as "$1" and its
    // index may differ from 1.
    const std::string name = "$" + std::to_string(i + 1);
    const int index = sqlite3_bind_parameter_index(statement, name.c_str());
    if (index == 0) continue;  // a parameter the statement does not use
    const SqlValue& value = params[i];
    int bound = SQLITE_OK;
    if (const auto* text = std::get_if<std::string>(&value)) {
      // SQLITE_TRANSIENT makes SQLite copy the text, so the cached statement never points into the
      // caller's params.
      bound = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
      bound = sqlite3_bind_int64(statement, index, *number);
    } else {
      bound = sqlite3_bind_null(statement, index);
    }
    if (bound != SQLITE_OK) return LastError("bind");
  }
  SqlRows rows;
  for (;;) {
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_DONE) break;
    if (stepped != SQLITE_ROW) {
      engine::Error error = LastError("step");
      sqlite3_reset(statement);
      return error;
    }
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int column = 0; column < columns; ++column) {
      if (sqlite3_column_type(statement, column) == SQLITE_NULL) {
        row.emplace_back(std::nullopt);
      } else {
        // Numbers arrive as text too: 42 becomes "42". The text is fetched before its length,
        // since the fetch may convert the value and change its size.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
      }
    }
    rows.push_back(std::move(row));
  }
  sqlite3_reset(statement);
  return rows;
}

engine::Status SqliteConnection::ExecuteScript(std::string_view script) {
  char* message = nullptr;
  // sqlite3_exec needs a terminating null, which a string_view does not promise.
  const std::string text(script);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    engine::Error error{std::string("script: ") + (message ? message : "failed")};
    sqlite3_free(message);
    return error;
  }
  return {};
}

}  // namespace cloud
