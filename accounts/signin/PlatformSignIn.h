#pragma once
// The platform sign-in component, served by the cloud backend's stand-in. A login makes a fresh raw
// nonce, asks the player for the platform's own credentials and hands back an identity token that
// the platform signed over the nonce's SHA-256; the backend checks both when the game signs in.
#include <functional>
#include <memory>
#include <string>

#include "accounts/signin/StandInCredentials.h"
#include "engine/core/Component.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

struct PlatformSignInAnswer {
  std::string identityToken;  // both empty when the answer carries an error or the player backed out
  std::string rawNonce;
  std::string error;
};

class PlatformSignIn : public engine::Cloneable<PlatformSignIn> {
 public:
  static constexpr const char* kObjectName = "AppleLoginObject";

  PlatformSignIn(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt);
  // A copy starts with no login of its own.
  PlatformSignIn(const PlatformSignIn& other)
      : engine::Cloneable<PlatformSignIn>(other), client_(other.client_), prompt_(other.prompt_) {}

  // Starts the login; done runs once, on the main thread, unless the object is destroyed first.
  void Login(std::function<void(const PlatformSignInAnswer&)> done);
  bool HasAnswer() const { return answered_; }
  const PlatformSignInAnswer& Answer() const { return answer_; }

 private:
  std::shared_ptr<platform::cloud::CloudClient> client_;
  StandInPrompt prompt_;
  PlatformSignInAnswer answer_;
  bool answered_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Hex SHA-256 of the nonce, as the platform expects it.
std::string NonceHash(const std::string& rawNonce);

}  // namespace quorrel
