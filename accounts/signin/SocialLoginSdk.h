#pragma once
// The social network's login SDK, served by the cloud backend's stand-in: a login asks the player
// for the network's own credentials and hands back an access token that the backend checks when
// the game signs in or links with it. The token lives only in memory for the run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/signin/StandInCredentials.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

struct SocialLoginAnswer {
  bool cancelled = false;
  std::string error;    // set when the network refused or could not be reached
  std::string userId;   // the answer's "user_id" entry; empty when it carried none
};

class SocialLoginSdk {
 public:
  using Done = std::function<void(const SocialLoginAnswer&)>;

  SocialLoginSdk(std::shared_ptr<platform::cloud::CloudClient> client, StandInPrompt prompt);

  bool IsLoggedIn() const { return !accessToken_.empty(); }
  const std::string& AccessToken() const { return accessToken_; }
  const std::string& UserId() const { return userId_; }

  // Asks the player, then the network; done runs once, on the main thread.
  void LogInWithReadPermissions(const std::vector<std::string>& permissions, Done done);
  void LogOut();
  // A query of the network's graph with the token in hand; done runs once, on the main thread,
  // with the answer's JSON, or null when it failed. The stand-in answers "{own id}/friends" only.
  void Query(const std::string& path, std::function<void(const nlohmann::json& result)> done);

 private:
  std::shared_ptr<platform::cloud::CloudClient> client_;
  StandInPrompt prompt_;
  std::string accessToken_;
  std::string userId_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace quorrel
