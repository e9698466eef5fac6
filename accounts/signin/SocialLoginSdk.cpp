/*
 * Holds the social network's login state in memory: a login fills the token and user id, a query
 * uses the token, and logging out clears both. Login goes from the prompt to the client and then
 * to the caller's callback. Replies that arrive after this object is destroyed are dropped without
 * running the callback.
 */
#include "accounts/signin/SocialLoginSdk.h"

namespace quorrel {

SocialLoginSdk::SocialLoginSdk(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt)
    : client_(std::move(client)), prompt_(std::move(prompt)) {}

void SocialLoginSdk::LogInWithReadPermissions(const std::vector<std::string>& /*permissions*/, Done done) {
  // The stand-in grants the three read permissions the game asks for to every login.
  if (!prompt_) {
    // With no prompt there is nobody to ask, so the caller sees the same answer as when the player
    // backs out.
    done({.cancelled = true});
    return;
  }
  std::weak_ptr<int> alive = alive_;
  prompt_("SOCIAL LOGIN", [this, alive, done](std::optional<StandInCredentials> credentials) {
    if (alive.expired()) return;
    if (!credentials) {
      done({.cancelled = true});
      return;
    }
    client_->StandInSocialLogin(credentials->login, credentials->password,
                                [this, alive, done](const platform::cloud::CloudAnswer& answer) {
                                  // Checked again because the object may have gone away between
                                  // the prompt's answer and the network's.
                                  if (alive.expired()) return;
                                  if (!answer.ok() || !answer.body.is_object()) {
                                    done({.error = answer.error.empty() ? "refused" : answer.error});
                                    return;
                                  }
                                  // Refusals have returned above, so a failed attempt leaves the
                                  // token of an earlier login in place.
                                  accessToken_ = answer.body.value("accessToken", "");
                                  userId_ = answer.body.value("userId", "");
                                  if (accessToken_.empty()) {
                                    done({.error = "no access token"});
                                    return;
                                  }
                                  done({.userId = userId_});
                                });
  });
}

void SocialLoginSdk::Query(const std::string& path, std::function<void(const nlohmann::json& result)> done) {
  constexpr std::string_view kFriends = "/friends";
  // Splits at the first slash: "123/friends" gives the id "123" and the rest "/friends", which
  // matches. "123/photos", "123/friends/x" or a path without a slash gets null at once, as does
  // any query without a token.
  const std::size_t slash = path.find('/');
  if (accessToken_.empty() || slash == std::string::npos || path.substr(slash) != kFriends) {
    done(nullptr);
    return;
  }
  std::weak_ptr<int> alive = alive_;
  client_->FetchSocialFriends(path.substr(0, slash), accessToken_,
                              [alive, done = std::move(done)](const platform::cloud::CloudAnswer& answer) {
                                if (alive.expired()) return;
                                // A default-constructed json is null, the same failure value as
                                // above.
                                done(answer.ok() ? answer.body : nlohmann::json());
                              });
}

// IsLoggedIn looks only at the token, so clearing it is what ends the login; no request is sent.
void SocialLoginSdk::LogOut() {
  accessToken_.clear();
  userId_.clear();
}

}  // namespace quorrel
