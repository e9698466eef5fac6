#pragma once
// A fixed set of connections handed out one thread at a time; a thread waits for a free one.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "server/cloud/storage/SqlConnection.h"

namespace cloud {

class ConnectionPool {
 public:
  explicit ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections);

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqlConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.Return(std::move(connection_)); }
    SqlConnection& operator*() { return *connection_; }
    SqlConnection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqlConnection> connection_;
  };

  Lease Take();

 private:
  void Return(std::unique_ptr<SqlConnection> connection);

  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<SqlConnection>> free_;
};

}  // namespace cloud
