/*
 * Declares the SQLite side of SqlConnection, which owns its handle and compiled statements and
 * releases both when destroyed.
 */
#pragma once
// A SQLite connection in WAL mode with its prepared statements cached.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "server/cloud/storage/SqlConnection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cloud {

class SqliteConnection final : public SqlConnection {
 public:
  static engine::Result<std::unique_ptr<SqliteConnection>> Open(const std::filesystem::path& file);
  ~SqliteConnection() override;

  engine::Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params) override;
  engine::Status ExecuteScript(std::string_view script) override;

 private:
  // Takes ownership of db.
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  engine::Error LastError(std::string_view what) const;

  sqlite3* db_;
  // Keyed by SQL text; std::less<> lets a string_view be looked up without building a string.
  std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
};

}  // namespace cloud
