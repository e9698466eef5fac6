#pragma once
// A multicast event: handlers are called synchronously in subscription order. A handler removed
// while the event is being raised is not called any more; one added meanwhile waits for the next.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorrel {

template <class... Args>
class MultiplayerEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  // The id removes the handler again.
  int Subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::make_shared<Handler>(std::move(handler)));
    return nextId_++;
  }
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  std::size_t Count() const { return handlers_.size(); }

  void Raise(const Args&... args) const {
    const auto snapshot = handlers_;
    for (const auto& [id, handler] : snapshot) {
      const bool stillSubscribed = std::any_of(handlers_.begin(), handlers_.end(),
                                               [id = id](const auto& entry) { return entry.first == id; });
      if (stillSubscribed) (*handler)(args...);
    }
  }

 private:
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

}  // namespace quorrel
