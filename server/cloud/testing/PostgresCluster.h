#pragma once
// A private PostgreSQL cluster in a temporary directory, listening only on a unix socket there;
// one per test binary (initdb takes most of a second), a fresh database per test.
#include <memory>
#include <optional>
#include <string>

#include "server/cloud/testing/TempDir.h"

namespace cloud::testing {

class PostgresCluster {
 public:
  // The binary's cluster, started on first use; nullptr (with the reason) when this machine has
  // no PostgreSQL server.
  static PostgresCluster* Shared(std::string* whyNot = nullptr);
  ~PostgresCluster();

  // A new empty database; answers its conninfo.
  std::string NewDatabase();

 private:
  PostgresCluster() = default;
  bool Start(std::string& whyNot);

  TempDir dir_;
  int pid_ = -1;
  int databases_ = 0;
};

}  // namespace cloud::testing
