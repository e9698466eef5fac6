#pragma once
// One connection to a SQL engine, used by one thread at a time. Statements use $1..$n parameters
// on both engines, so the storage speaks one SQL text to SQLite and PostgreSQL.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

namespace cloud {

using SqlValue = std::variant<std::monostate, std::string, std::int64_t>;
using SqlRow = std::vector<std::optional<std::string>>;
using SqlRows = std::vector<SqlRow>;

// The message of an error that a unique constraint raised starts with this text.
inline constexpr std::string_view kUniqueViolation = "unique violation";
bool IsUniqueViolation(const engine::Error& error);

class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  // Runs one statement; the rows come back as texts (NULL as nullopt).
  virtual engine::Result<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // Runs a script of several statements without parameters.
  virtual engine::Status ExecuteScript(std::string_view script) = 0;
};

}  // namespace cloud
