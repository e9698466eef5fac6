#pragma once
// Wakes the waiting listeners of a document when a change of it was committed. Thread-safe; a
// waiter runs on the thread that reports the change, so it must only hand the news on (post to its
// own executor, set a flag) and may still run once just after it was unsubscribed.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

namespace cloud {

class ChangeHub {
 public:
  using Waiter = std::function<void()>;
  // Reported by a storage whose news of changes may have been lost: every waiter looks again.
  static constexpr const char* kEverything = "*";

  std::uint64_t Subscribe(const std::string& docKey, Waiter waiter);
  void Unsubscribe(std::uint64_t id);
  void Notify(const std::string& docKey);

 private:
  struct Entry {
    std::string docKey;
    Waiter waiter;
  };
  std::mutex mutex_;
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, Entry> entries_;
};

}  // namespace cloud
