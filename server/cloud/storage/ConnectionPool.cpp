/*
 * Lends connections through a Lease: Take removes one from free_, blocking while none is left, and
 * the Lease's destructor gives it back through Return, which wakes one waiting thread.
 */
#include "server/cloud/storage/ConnectionPool.h"

namespace cloud {

ConnectionPool::ConnectionPool(std::vector<std::unique_ptr<SqlConnection>> connections)
    : free_(std::move(connections)) {}

ConnectionPool::Lease ConnectionPool::Take() {
  std::unique_lock lock(mutex_);
  available_.wait(lock, [this] { return !free_.empty(); });
  auto connection = std::move(free_.back());
  free_.pop_back();
  return Lease(*this, std::move(connection));
}

void ConnectionPool::Return(std::unique_ptr<SqlConnection> connection) {
  {
    std::lock_guard lock(mutex_);
    free_.push_back(std::move(connection));
  }
  available_.notify_one();
}

}  // namespace cloud
