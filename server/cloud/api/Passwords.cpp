/*
 * Hashes passwords with libsodium and verifies them at the cost recorded in the stored string, so
 * changing PasswordCost leaves existing hashes usable.
 */
#include "server/cloud/api/Passwords.h"

#include <sodium.h>

namespace cloud {

engine::Result<std::string> HashPassword(std::string_view password, const PasswordCost& cost) {
  char hash[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), cost.passes, cost.memoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return engine::Error{"password hashing ran out of memory"};
  }
  return std::string(hash);
}

bool VerifyPassword(std::string_view password, const std::string& hash) {
  // An empty hash matches no password, and libsodium is not asked.
  return !hash.empty() && crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace cloud
