#pragma once
// The storage on PostgreSQL: a pool of connections, and one more that LISTENs for the changes that
// any server on this database commits, so every server wakes its own listeners.
#include <atomic>
#include <string>
#include <thread>

#include "server/cloud/storage/SqlStorage.h"

namespace cloud {

class PostgresStorage final : public SqlStorage {
 public:
  static engine::Result<std::shared_ptr<PostgresStorage>> Open(const std::string& conninfo);
  ~PostgresStorage() override;

  void SetChangeCallback(ChangeCallback callback) override;

 private:
  PostgresStorage(std::string conninfo, std::unique_ptr<ConnectionPool> pool);
  void ListenLoop();

  std::string conninfo_;
  std::atomic<bool> stopping_{false};
  std::mutex listenerMutex_;
  ChangeCallback listenerCallback_;
  std::thread listener_;
};

}  // namespace cloud
