#pragma once
// A collection handler's saved form as a feature block of the profile, under its preferences key,
// for as long as the handler lives.
#include <functional>
#include <string>
#include <string_view>

#include "accounts/profile/UserData.h"

namespace quorrel {

class CollectionBlock {
 public:
  using Get = std::function<UserData(UserData)>;
  using Set = std::function<void(const UserData*)>;

  // Logs when the key is taken already; the handler then works unsaved.
  void Register(std::string_view prefsKey, Get get, Set set);
  void Unregister();

 private:
  std::string prefsKey_;
  bool owned_ = false;
};

}  // namespace quorrel
