// The social network stand-in's friends: seeded by the operator's command, answered only to the
// user's own access token.
#include <algorithm>

#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

using SocialFriendsApiTest = ApiTest;
QUORREL_ON_BOTH_ENGINES(SocialFriendsApiTest);

// The id goes into the request's path and the token proves who asks; the tests mix them to ask for
// one user's friends as another.
struct SocialUser {
  std::string id;
  std::string token;
};

// Reads with at(), so an answer without an id or a token throws here instead of failing later in a
// request.
SocialUser LogIn(const CloudTestServer& server, const std::string& login) {
  const nlohmann::json answer = server.SocialLogin(login);
  return {answer.at("userId"), answer.at("accessToken")};
}

// Keeps the order of the answer, which lets the callers check the order as well. A refused answer
// without "data" throws.
std::vector<std::string> FriendIds(const HttpAnswer& answer) {
  const nlohmann::json body = answer.Json();
  std::vector<std::string> ids;
  for (const auto& entry : body.at("data")) ids.push_back(entry.at("id"));
  return ids;
}

TEST_P(SocialFriendsApiTest, SeededFriendsComeBackToEachSideAndToNobodyElse) {
  const SocialUser ann = LogIn(*server, "ann");
  const SocialUser bob = LogIn(*server, "bob");
  const SocialUser cat = LogIn(*server, "cat");
  const SocialUser dan = LogIn(*server, "dan");
  // A friendship is seeded from one side and has to show on both: bob gets ann, and ann gets cat
  // although cat is named first. The third call repeats the first pair in reverse and must not
  // list anyone twice.
  ASSERT_EQ(server->BefriendSocialUsers("ann", "bob"), 0);
  ASSERT_EQ(server->BefriendSocialUsers("cat", "ann"), 0);
  ASSERT_EQ(server->BefriendSocialUsers("bob", "ann"), 0) << "seeding a friendship again changes nothing";

  const HttpAnswer annFriends = Call("GET", "/social/" + ann.id + "/friends", nullptr, ann.token);
  ASSERT_EQ(annFriends.status, 200) << annFriends.body;
  // The friends are expected in ascending order of id. The ids are known only after login, so the
  // list is sorted here.
  std::vector<std::string> expected{bob.id, cat.id};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FriendIds(annFriends), expected);
  EXPECT_EQ(FriendIds(Call("GET", "/social/" + bob.id + "/friends", nullptr, bob.token)), std::vector<std::string>{ann.id});
  EXPECT_EQ(FriendIds(Call("GET", "/social/" + dan.id + "/friends", nullptr, dan.token)), std::vector<std::string>{});

  EXPECT_EQ(Call("GET", "/social/" + ann.id + "/friends", nullptr, bob.token).status, 403) << "a friend's friends";
  EXPECT_EQ(Call("GET", "/social/" + ann.id + "/friends", nullptr, dan.token).status, 403) << "a stranger's friends";

  EXPECT_EQ(server->BefriendSocialUsers("ann", "nobody"), 1) << "a login the network never saw";
  EXPECT_EQ(server->BefriendSocialUsers("ann", "ann"), 2);
  // Neither failed command may have changed ann's list.
  EXPECT_EQ(FriendIds(Call("GET", "/social/" + ann.id + "/friends", nullptr, ann.token)), expected);
}

TEST_P(SocialFriendsApiTest, OnlyAFriendsQueryWithALiveSocialTokenIsAnswered) {
  const SocialUser ann = LogIn(*server, "ann");
  const Session account = server->Anonymous();
  const std::string path = "/social/" + ann.id + "/friends";
  struct Case {
    const char* what;
    std::string method;
    std::string path;
    std::string token;
    int status;
  };
  // Each row breaks one thing. The bad paths and the write carry ann's valid token, so their 404
  // and 405 can't come from a failed login, while the 401 rows keep the right path and method.
  for (const Case& bad : std::vector<Case>{
           {"no token", "GET", path, "", 401},
           {"an unknown token", "GET", path, ann.token + "x", 401},
           {"a game session instead of the network's token", "GET", path, account.idToken, 401},
           {"an id that is not the network's", "GET", "/social/12ab/friends", ann.token, 404},
           {"a path that climbs", "GET", "/social/../friends", ann.token, 404},
           {"no id", "GET", "/social//friends", ann.token, 404},
           {"a write", "POST", path, ann.token, 405},
       }) {
    EXPECT_EQ(Call(bad.method, bad.path, nullptr, bad.token).status, bad.status) << bad.what;
  }
}

}  // namespace
}  // namespace cloud::testing
