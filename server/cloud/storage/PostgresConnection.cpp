/*
 * Runs SQL through libpq and turns its results into the engine-neutral SqlRows. Open makes the
 * connection and the destructor closes it. Query sends one statement with parameters, and
 * ExecuteScript sends several without. Both report failures through ResultError, which marks
 * unique violations so that storage code need not know PostgreSQL's codes.
 */
#include "server/cloud/storage/PostgresConnection.h"

#include <libpq-fe.h>

#include <cstring>

namespace cloud {

namespace {

// libpq's messages end with a line break; log lines should not.
std::string Trimmed(const char* message) {
  std::string text = message ? message : "unknown error";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// SQLSTATE 23505 is PostgreSQL's unique violation; its message gets the prefix that
// IsUniqueViolation relies on. The text is copied, so callers must build the error before they
// clear the result.
engine::Error ResultError(PGresult* result, pg_conn* connection) {
  const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
  std::string prefix = state && std::strcmp(state, "23505") == 0 ? std::string(kUniqueViolation) + ": " : "";
  return engine::Error{prefix + Trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(connection))};
}

}  // namespace

engine::Result<std::unique_ptr<PostgresConnection>> PostgresConnection::Open(const std::string& conninfo) {
  pg_conn* connection = PQconnectdb(conninfo.c_str());
  // PQconnectdb hands back an object for a failed attempt too, which holds the message and still
  // has to be finished.
  if (PQstatus(connection) != CONNECTION_OK) {
    engine::Error error{"cannot connect to PostgreSQL: " + Trimmed(PQerrorMessage(connection))};
    PQfinish(connection);
    return error;
  }
  // Notices ("relation already exists, skipping") are not errors and not worth a log line.
  PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
  return std::unique_ptr<PostgresConnection>(new PostgresConnection(connection));
}

PostgresConnection::~PostgresConnection() { PQfinish(connection_); }

engine::Result<SqlRows> PostgresConnection::Query(std::string_view sql, const std::vector<SqlValue>& params) {
  if (PQstatus(connection_) != CONNECTION_OK) PQreset(connection_);
  // Sized once up front, because values keeps pointers into these strings and a growing vector
  // would move them. A monostate parameter leaves its pointer null, which libpq sends as SQL NULL.
  std::vector<std::string> texts(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (const auto* text = std::get_if<std::string>(&params[i])) {
      texts[i] = *text;
      values[i] = texts[i].c_str();
    } else if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
      texts[i] = std::to_string(*number);
      values[i] = texts[i].c_str();
    }
  }
  const std::string text(sql);
  // Without parameter types the server infers them from the statement, which is why numbers can
  // travel as text. The final 0 asks for text results.
  PGresult* result = PQexecParams(connection_, text.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                  nullptr, nullptr, 0);
  const ExecStatusType status = PQresultStatus(result);
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    engine::Error error = ResultError(result, connection_);
    PQclear(result);
    return error;
  }
  SqlRows rows;
  const int count = PQntuples(result);
  const int columns = PQnfields(result);
  rows.reserve(static_cast<std::size_t>(count));
  for (int r = 0; r < count; ++r) {
    SqlRow row;
    for (int c = 0; c < columns; ++c) {
      if (PQgetisnull(result, r, c)) {
        row.emplace_back(std::nullopt);
      } else {
        row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
      }
    }
    rows.push_back(std::move(row));
  }
  PQclear(result);
  return rows;
}

// PQexec runs the whole script as one implicit transaction unless it contains transaction
// commands, so a transaction-level lock taken by its first statement lasts until the end.
engine::Status PostgresConnection::ExecuteScript(std::string_view script) {
  const std::string text(script);
  PGresult* result = PQexec(connection_, text.c_str());
  const ExecStatusType status = PQresultStatus(result);
  engine::Status outcome;
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) outcome = ResultError(result, connection_);
  PQclear(result);
  return outcome;
}

}  // namespace cloud
