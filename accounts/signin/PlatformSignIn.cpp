/*
 * Runs one platform login from prompt to identity token. Login asks for credentials, makes a
 * nonce, sends its hash with them and keeps the outcome in answer_ before passing it on. Each
 * outcome, including a missing prompt or a cancelled one, goes through the same finish step.
 * Callbacks hold a weak reference to alive_, which expires with the object, so a late reply is
 * dropped.
 */
#include "accounts/signin/PlatformSignIn.h"

#include <sodium.h>

#include <array>
#include <cstdio>

namespace quorrel {

namespace {

// The buffer holds two digits and the terminator. The 02 keeps the leading zero, so byte 10
// becomes "0a" and the text is exactly twice the input's length.
std::string Hex(const unsigned char* bytes, std::size_t size) {
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

// 16 random bytes give 32 hex characters.
std::string NewRawNonce() {
  std::array<unsigned char, 16> bytes{};
  randombytes_buf(bytes.data(), bytes.size());
  return Hex(bytes.data(), bytes.size());
}

}  // namespace

// Hashes the nonce's hex text, not the bytes behind it, and returns 64 characters.
std::string NonceHash(const std::string& rawNonce) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(rawNonce.data()), rawNonce.size());
  return Hex(digest.data(), digest.size());
}

PlatformSignIn::PlatformSignIn(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt)
    : client_(std::move(client)), prompt_(std::move(prompt)) {}

void PlatformSignIn::Login(std::function<void(const PlatformSignInAnswer&)> done) {
  std::weak_ptr<int> alive = alive_;
  auto finish = [this, alive, done](PlatformSignInAnswer answer) {
    // Must come before any member is touched, since this may be dangling by now.
    if (alive.expired()) return;
    answer_ = std::move(answer);
    answered_ = true;
    if (done) done(answer_);
  };
  if (!prompt_ || !client_) {
    finish({.error = "no platform sign-in"});
    return;
  }
  prompt_("PLATFORM SIGN-IN", [this, alive, finish](std::optional<StandInCredentials> credentials) {
    if (alive.expired()) return;
    if (!credentials) {
      finish({.error = "cancelled"});
      return;
    }
    // Only the hash goes out with the request; the raw nonce stays captured here and is handed
    // over together with the token.
    const std::string nonce = NewRawNonce();
    client_->StandInPlatformLogin(credentials->login, credentials->password, NonceHash(nonce),
                                  [finish, nonce](const platform::cloud::CloudAnswer& answer) {
                                    // A failed reply, a body that isn't an object and a missing
                                    // token all end as an empty string, so one check covers them.
                                    const std::string token =
                                        answer.ok() && answer.body.is_object() ? answer.body.value("idToken", "") : "";
                                    if (token.empty()) {
                                      finish({.error = answer.error.empty() ? "refused" : answer.error});
                                    } else {
                                      finish({.identityToken = token, .rawNonce = nonce});
                                    }
                                  });
  });
}

}  // namespace quorrel
