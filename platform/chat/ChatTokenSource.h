#pragma once
// Where a chat client gets the login token for its user id before it connects. Asking is
// asynchronous: the answer arrives through the callback on the main thread, never inside
// RequestToken itself, from a later Service call (or the source's own main-thread pump).
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace platform::chat {

class ChatTokenSource {
 public:
  using Callback = std::function<void(engine::Result<std::string> token)>;

  virtual ~ChatTokenSource() = default;

  virtual void RequestToken(std::string_view userId, Callback done) = 0;
  // Called by the chat client once per frame on the main thread; delivers finished requests.
  virtual void Service() {}
};

}  // namespace platform::chat
