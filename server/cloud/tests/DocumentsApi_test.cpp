/*
 * Runs the document endpoints over HTTP as two anonymous accounts, on both database engines. SetUp
 * signs both in after the base fixture, and the tests then read, merge, delete and commit
 * documents under /v1/docs and /v1/commit with one account's token or the other's. Versions tie
 * the steps together: a successful write raises a document's version by one, so a later read shows
 * both what was stored and whether a refused request left a trace. The refusal tests are tables of
 * requests with their expected status, followed by reads that check the stored state.
 */
#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

class DocumentsApiTest : public ApiTest {
 protected:
  // A skip in the base SetUp returns from that function only, so it is checked again here before
  // the server is used.
  void SetUp() override {
    ApiTest::SetUp();
    if (IsSkipped()) return;
    me = server->Anonymous();
    other = server->Anonymous();
  }
  std::string Doc(const std::string& collection, const std::string& id) const { return "/v1/docs/" + collection + "/" + id; }
  // Signs as the first account whatever the path says, so it suits only that account's own
  // documents.
  HttpAnswer Merge(const std::string& path, const nlohmann::json& fields) const {
    return Call("PATCH", path, {{"merge", fields}}, me.idToken);
  }
  Session me;
  Session other;
};
QUORREL_ON_BOTH_ENGINES(DocumentsApiTest);

TEST_P(DocumentsApiTest, MergesReplaceTopLevelKeysWholeAndKeepValueTypes) {
  const std::string users = Doc("users", me.uid);
  // A document that was never written still reads as a full answer, with version 0 and empty
  // fields, so clients need no separate case for it.
  const auto missing = Call("GET", users, nullptr, me.idToken).Json();
  EXPECT_EQ(missing, (nlohmann::json{{"doc", "users/" + me.uid}, {"exists", false}, {"fields", nlohmann::json::object()},
                                     {"version", 0}}));
  EXPECT_EQ(Merge(users, {{"A", {{"I", "3"}, {"T", "1"}}}, {"W", 7}, {"L", {"1", "2"}}, {"N", "Ann"}}).Json()["version"], 1);
  // Writes A without T and L as an empty array. The read below then shows that T is gone, that L
  // is stored as empty and not dropped, and that W and N survive.
  EXPECT_EQ(Merge(users, {{"A", {{"I", "5"}}}, {"L", nlohmann::json::array()}}).Json()["version"], 2);
  const auto read = Call("GET", users, nullptr, me.idToken).Json();
  EXPECT_TRUE(read["exists"].get<bool>());
  EXPECT_EQ(read["version"], 2);
  EXPECT_EQ(read["fields"], (nlohmann::json{{"A", {{"I", "5"}}}, {"W", 7}, {"L", nlohmann::json::array()}, {"N", "Ann"}}))
      << "a nested map is replaced, not merged; untouched keys stay; numbers stay numbers";

  EXPECT_EQ(Call("DELETE", users, nullptr, me.idToken).Json()["version"], 3);
  // The repeated delete is still a write: two merges give versions 1 and 2, the first delete 3 and
  // this one 4, which the read below expects.
  EXPECT_EQ(Call("DELETE", users, nullptr, me.idToken).status, 200) << "deleting again is harmless";
  const auto gone = Call("GET", users, nullptr, me.idToken).Json();
  EXPECT_FALSE(gone["exists"].get<bool>());
  EXPECT_EQ(gone["version"], 4) << "a deletion has a version, so listeners see it";
}

TEST_P(DocumentsApiTest, NobodyReachesAnotherAccountsDocumentsOrWritesTheBoards) {
  // Gives the other account a real document, so the refusals below are not about a missing one,
  // and its N shows at the end whether a refused write got through.
  Call("PATCH", Doc("users", other.uid), {{"merge", {{"N", "Other"}}}}, other.idToken);
  struct Case {
    std::string method;
    std::string path;
    std::string token;
    nlohmann::json body;
    int status;
  };
  const nlohmann::json merge = {{"merge", {{"N", "x"}}}};
  // 401 means the token proves no account, and a refresh token counts as none; 403 means the
  // account may not touch that document. The two-write commit puts the permitted write first, so a
  // server that applied writes one by one would leave a trace. Collection names that are not
  // served, such as weekly_leaderboard, answer 404 where a real board answers 403. Ids are checked
  // for shape even on a board read without a token.
  const std::vector<Case> cases = {
      {"GET", Doc("users", other.uid), me.idToken, nullptr, 403},
      {"PATCH", Doc("users", other.uid), me.idToken, merge, 403},
      {"DELETE", Doc("users", other.uid), me.idToken, nullptr, 403},
      {"GET", Doc("devices", other.uid), me.idToken, nullptr, 403},
      {"PATCH", Doc("devices", other.uid), me.idToken, {{"merge", {{"D", "mine now"}}}}, 403},
      {"GET", "/v1/listen?doc=users/" + other.uid, me.idToken, nullptr, 403},
      {"POST", "/v1/commit", me.idToken, {{"writes", {{{"doc", "users/" + me.uid}, {"merge", {{"N", "a"}}}},
                                                      {{"doc", "users/" + other.uid}, {"merge", {{"N", "b"}}}}}}}, 403},
      {"GET", Doc("users", me.uid), "", nullptr, 401},
      {"GET", Doc("users", me.uid), "forged-token", nullptr, 401},
      {"GET", Doc("users", me.uid), me.refreshToken, nullptr, 401},
      {"PATCH", Doc("daily_leaderboard", "20261224"), me.idToken, {{"merge", {{"players", nlohmann::json::array()}}}}, 403},
      {"DELETE", Doc("weekly_leaderboard", "202652"), me.idToken, nullptr, 404},
      {"DELETE", Doc("leaderboard", "202652"), me.idToken, nullptr, 403},
      {"POST", "/v1/commit", me.idToken, {{"writes", {{{"doc", "vip_leaderboard/202652"}, {"merge", {{"players", 1}}}}}}}, 403},
      {"GET", Doc("secrets", "platform_signin"), me.idToken, nullptr, 404},
      {"GET", Doc("users", "..%2Fx"), me.idToken, nullptr, 400},
      {"GET", Doc("users", std::string(65, 'a')), me.idToken, nullptr, 400},
      {"GET", Doc("daily_leaderboard", "2026-12-24"), "", nullptr, 400},
      {"GET", "/v1/docs/users", me.idToken, nullptr, 404},
      {"GET", "/v1/docs/users/a/b", me.idToken, nullptr, 404},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Call(c.method, c.path, c.body, c.token).status, c.status) << c.method << " " << c.path;
  }
  // Each account reads its own document here, since the other's token would only get 403.
  EXPECT_EQ(Call("GET", Doc("users", other.uid), nullptr, other.idToken).Json()["fields"]["N"], "Other");
  EXPECT_FALSE(Call("GET", Doc("users", me.uid), nullptr, me.idToken).Json()["exists"].get<bool>())
      << "the refused commit wrote nothing";
  EXPECT_EQ(Call("GET", Doc("daily_leaderboard", "20261224")).status, 200) << "boards are public to read";
}

TEST_P(DocumentsApiTest, BadBodiesAndFieldsAreRefusedWithJsonErrors) {
  const std::string users = Doc("users", me.uid);
  struct Case {
    std::string body;
    int status;
    std::string error;
  };
  // Bodies are raw text because some are not valid JSON. The 40 nested arrays are well formed, so
  // only their depth can refuse them. The last body is nothing but spaces, and its 413 instead of
  // invalid_json shows that size is judged before parsing.
  const std::vector<Case> cases = {
      {"{\"merge\": ", 400, "invalid_json"},
      {"[1, 2]", 400, "invalid_request"},
      {std::string(40, '[') + std::string(40, ']'), 400, "too_deep"},
      {R"({"merge": {"N": "a"}, "extra": 1})", 400, "invalid_request"},
      {R"({"fields": {"N": "a"}})", 400, "invalid_request"},
      {R"({"merge": {}})", 400, "invalid_field"},
      {R"({"merge": {"N": null}})", 400, "invalid_field"},
      {R"({"merge": {"bad key": "1"}})", 400, "invalid_field"},
      {R"({"merge": ["N"]})", 400, "invalid_field"},
      {"{\"merge\": {\"N\": \"" + std::string(70 * 1024, 'n') + "\"}}", 413, "too_large"},
      {std::string(1024 * 1024 + 10, ' '), 413, "too_large"},
  };
  for (const auto& c : cases) {
    const HttpAnswer answer = HttpCall("PATCH", server->Url(users), c.body, me.idToken);
    // The body is cut to 60 characters so that a failure does not print a megabyte.
    EXPECT_EQ(answer.status, c.status) << c.body.substr(0, 60);
    EXPECT_EQ(answer.Error(), c.error) << c.body.substr(0, 60);
    EXPECT_EQ(answer.headers.at("content-type"), "application/json");
  }
  // Device documents have a stricter shape than user documents: D must be a string, 129 characters
  // are too many, and a second key is refused.
  const std::string devices = Doc("devices", me.uid);
  EXPECT_EQ(Call("PATCH", devices, {{"merge", {{"D", 5}}}}, me.idToken).status, 400);
  EXPECT_EQ(Call("PATCH", devices, {{"merge", {{"D", "phone"}, {"X", "1"}}}}, me.idToken).status, 400);
  EXPECT_EQ(Call("PATCH", devices, {{"merge", {{"D", std::string(129, 'd')}}}}, me.idToken).status, 400);
  // A document grows to its cap through several merges, and no further.
  EXPECT_EQ(Merge(users, {{"A", std::string(40 * 1024, 'a')}}).status, 200);
  // 40 KiB passed on its own just above, so this refusal is about the sum: 80 KiB in one document
  // is over the cap.
  EXPECT_EQ(Merge(users, {{"B", std::string(40 * 1024, 'b')}}).Error(), "too_large");
  // Version 1 counts only the accepted 40 KiB merge. Neither the refused bodies in the table nor
  // the merge over the cap moved it.
  EXPECT_EQ(Call("GET", users, nullptr, me.idToken).Json()["version"], 1);
}

TEST_P(DocumentsApiTest, CommitsWriteAllOrNothingUnderTheirPreconditions) {
  const std::string users = "users/" + me.uid;
  const std::string devices = "devices/" + me.uid;
  const auto commit = [&](const nlohmann::json& writes) { return Call("POST", "/v1/commit", {{"writes", writes}}, me.idToken); };
  // Two ways to demand that a document is not there yet: ifExists false, and ifVersion 0, the
  // version a missing document reads as.
  const HttpAnswer first = commit({{{"doc", users}, {"merge", {{"N", "a"}}}, {"ifExists", false}},
                                   {{"doc", devices}, {"merge", {{"D", "phone"}}}, {"ifVersion", 0}}});
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.Json()["versions"], nlohmann::json::array({1, 1}));

  // The first write's condition holds, as users is at version 1. The second fails because devices
  // is also at 1, not 0, and that must undo the first.
  const HttpAnswer stale = commit({{{"doc", users}, {"merge", {{"N", "b"}}}, {"ifVersion", 1}},
                                   {{"doc", devices}, {"merge", {{"D", "tablet"}}}, {"ifVersion", 0}}});
  EXPECT_EQ(stale.status, 409);
  EXPECT_EQ(stale.Error(), "precondition_failed");
  EXPECT_EQ(Call("GET", Doc("users", me.uid), nullptr, me.idToken).Json()["fields"]["N"], "a") << "nothing written";

  // A delete and a merge can share a commit, and a write without a condition applies at any
  // version. Both documents go from 1 to 2, and the versions come back in the order of the writes.
  EXPECT_EQ(commit({{{"doc", users}, {"delete", true}, {"ifVersion", 1}}, {{"doc", devices}, {"merge", {{"D", "tablet"}}}}})
                .Json()["versions"],
            nlohmann::json::array({2, 2}));
  // Refused for their form: no writes, a write that neither merges nor deletes, one that does
  // both, a delete set to false, a version sent as a string, the same document twice, and a
  // document name that is not a string.
  for (const auto& bad : std::vector<nlohmann::json>{
           nlohmann::json::array(), {{{"doc", users}}}, {{{"doc", users}, {"delete", true}, {"merge", {{"N", "a"}}}}},
           {{{"doc", users}, {"delete", false}}}, {{{"doc", users}, {"delete", true}, {"ifVersion", "1"}}},
           {{{"doc", users}, {"delete", true}}, {{"doc", users}, {"delete", true}}}, {{{"doc", 5}, {"delete", true}}}}) {
    EXPECT_EQ(commit(bad).status, 400) << bad.dump();
  }
}

}  // namespace
}  // namespace cloud::testing
