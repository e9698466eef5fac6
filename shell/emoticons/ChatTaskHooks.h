#pragma once
// What the daily tasks count of the in-match chat: each emoticon and each quick-chat message the
// local player sends. The tasks fill these in per device; empty hooks count nothing.
#include <functional>

namespace quorrel {

struct ChatTaskHooks {
  std::function<void()> EmoticonUsed;
  std::function<void()> ChatMessageUsed;

  static ChatTaskHooks& Current();
};

}  // namespace quorrel
