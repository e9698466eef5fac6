#pragma once
// Passwords as argon2id strings (salt and cost inside the string).
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace cloud {

struct PasswordCost {
  unsigned long long passes = 2;
  std::size_t memoryBytes = std::size_t{19} * 1024 * 1024;
};

engine::Result<std::string> HashPassword(std::string_view password, const PasswordCost& cost);
bool VerifyPassword(std::string_view password, const std::string& hash);

}  // namespace cloud
