/*
 * Keeps waiters in one mutex-guarded map under rising ids, copies the matching ones under the lock
 * and calls the copies after releasing it.
 */
#include "server/cloud/api/ChangeHub.h"

#include <vector>

namespace cloud {

std::uint64_t ChangeHub::Subscribe(const std::string& docKey, Waiter waiter) {
  std::lock_guard lock(mutex_);
  const std::uint64_t id = nextId_++;
  entries_.emplace(id, Entry{docKey, std::move(waiter)});
  return id;
}

void ChangeHub::Unsubscribe(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  entries_.erase(id);
}

void ChangeHub::Notify(const std::string& docKey) {
  std::vector<Waiter> woken;
  {
    std::lock_guard lock(mutex_);
    // The map is ordered by id, not by document, so each notification scans all entries.
    for (const auto& [id, entry] : entries_) {
      if (docKey == kEverything || entry.docKey == docKey) woken.push_back(entry.waiter);
    }
  }
  // Outside the lock, so a waiter may subscribe or unsubscribe.
  for (const auto& waiter : woken) waiter();
}

}  // namespace cloud
