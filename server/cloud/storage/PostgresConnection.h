#pragma once
// A libpq connection; it reconnects once when the server dropped it between statements.
#include <memory>
#include <string>

#include "server/cloud/storage/SqlConnection.h"

struct pg_conn;

namespace cloud {

class PostgresConnection final : public SqlConnection {
 public:
  static engine::Result<std::unique_ptr<PostgresConnection>> Open(const std::string& conninfo);
  ~PostgresConnection() override;

  engine::Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params) override;
  engine::Status ExecuteScript(std::string_view script) override;

  pg_conn* Raw() { return connection_; }

 private:
  explicit PostgresConnection(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
};

}  // namespace cloud
