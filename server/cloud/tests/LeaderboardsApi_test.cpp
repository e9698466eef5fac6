/*
 * Checks that the server counts wins correctly, alone and under load, by posting them over HTTP
 * and reading the board documents back. Win posts under a player's token, and the server picks the
 * period; the tests compute the same period id from the UTC clock to find the board with Board. A
 * win id counts once per player and board, which makes resending after a lost or refused answer
 * harmless. The concurrent tests start many client threads, join them, and only then compare the
 * board's totals. The crowded fixture shrinks the server's threads and queue so that refusals
 * really happen.
 */
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "common/LeaderboardPeriods.h"
#include "server/cloud/storage/PostgresConnection.h"
#include "server/cloud/tests/ApiTest.h"

namespace cloud::testing {
namespace {

// Milliseconds since the Unix epoch from the wall clock. A steady clock would not do, since the
// period ids come from calendar dates.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

class LeaderboardsApiTest : public ApiTest {
 protected:
  // The profile's N is the player's uid, so a board entry can be checked against its owner without
  // keeping any other data.
  HttpAnswer Win(const std::string& collection, const std::string& winId, const Session& who) const {
    return Call("POST", "/v1/leaderboards/" + collection + "/wins", {{"winId", winId}, {"profile", {{"N", who.uid}}}},
                who.idToken);
  }
  // Sends no token, since boards can be read without one. For a period without wins the answer has
  // exists set to false.
  nlohmann::json Board(const std::string& collection, const std::string& period) const {
    return Call("GET", "/v1/docs/" + collection + "/" + period).Json();
  }
};
QUORREL_ON_BOTH_ENGINES(LeaderboardsApiTest);

TEST_P(LeaderboardsApiTest, TheServerPlacesEachWinOnceInItsOwnPeriod) {
  const Session me = server->Anonymous();
  const Session other = server->Anonymous();
  const std::string week = common::WeekPeriodId(common::UtcDate(NowMs()));
  const std::string day = common::DayPeriodId(common::UtcDate(NowMs()));

  // The game's own short profile, with the avatar as its map.
  const nlohmann::json profile = {{"N", "Player"}, {"A", {{"I", "0"}, {"T", "0"}}}, {"F", ""}, {"f", "0"}};
  EXPECT_EQ(Call("POST", "/v1/leaderboards/private_leaderboard/wins", {{"winId", "p"}, {"profile", profile}}, me.idToken).status, 200);
  const auto first = Win("leaderboard", "w1", me).Json();
  EXPECT_EQ(first["period"], week);
  EXPECT_EQ(first["wins"], 1);
  EXPECT_TRUE(first["counted"].get<bool>());
  EXPECT_EQ(Win("daily_leaderboard", "w1", me).Json()["period"], day) << "one win id counts on each board";
  // The other player uses the id w2 as well. Both wins count, so an id has to be unique only
  // within one player's wins on a board.
  Win("leaderboard", "w2", other);
  const auto second = Win("leaderboard", "w2", me).Json();
  EXPECT_EQ(second["wins"], 2);
  const auto replay = Win("leaderboard", "w2", me).Json();
  EXPECT_FALSE(replay["counted"].get<bool>()) << "a replayed win id changes nothing";
  EXPECT_EQ(replay["wins"], 2);

  const auto board = Board("leaderboard", week);
  // Arrays compare in order, so this also checks the ranking: two wins stand before one.
  EXPECT_EQ(board["fields"]["players"],
            (nlohmann::json{{{"I", me.uid}, {"P", {{"N", me.uid}}}, {"W", 2}}, {{"I", other.uid}, {"P", {{"N", other.uid}}}, {"W", 1}}}));
  EXPECT_EQ(board["fields"].size(), 1u) << "the document holds only \"players\"";
}

TEST_P(LeaderboardsApiTest, RefusesBadWinsAndChangesNothing) {
  const Session me = server->Anonymous();
  struct Case {
    std::string path;
    nlohmann::json body;
    std::string token;
    int status;
  };
  const std::string wins = "/v1/leaderboards/leaderboard/wins";
  // The client may send a win id and a short profile, nothing more. A count of its own (W), a
  // profile key outside the accepted set (E, or X inside A), a value nested too deep and a text of
  // 300 characters each give 400. An unknown board gives 404.
  const std::vector<Case> cases = {
      {wins, {{"winId", "w"}, {"profile", {{"N", "x"}}}}, "", 401},
      {wins, {{"winId", "w"}, {"profile", {{"N", "x"}}}}, "forged", 401},
      {"/v1/leaderboards/users/wins", {{"winId", "w"}, {"profile", nlohmann::json::object()}}, me.idToken, 404},
      {"/v1/leaderboards/wins", {{"winId", "w"}, {"profile", nlohmann::json::object()}}, me.idToken, 404},
      {wins, {{"winId", "../x"}, {"profile", {{"N", "x"}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"N", "x"}}}, {"W", 999}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"E", "mail@x.org"}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"N", std::string(300, 'a')}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"N", {{"deep", 1}}}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"A", {{"I", "1"}, {"X", "2"}}}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}, {"profile", {{"A", {{"I", {{"deep", 1}}}}}}}}, me.idToken, 400},
      {wins, {{"winId", "w"}}, me.idToken, 400},
  };
  for (const auto& c : cases) EXPECT_EQ(Call("POST", c.path, c.body, c.token).status, c.status) << c.path << " " << c.body.dump();
  EXPECT_EQ(Call("GET", wins, nullptr, me.idToken).status, 405);
  // Had one of the refused wins been stored, this week's board would exist.
  EXPECT_FALSE(Board("leaderboard", common::WeekPeriodId(common::UtcDate(NowMs())))["exists"].get<bool>());
}

TEST_P(LeaderboardsApiTest, ConcurrentWinsOnOneBoardAreAllCounted) {
  constexpr int kClients = 8;
  constexpr int kWinsEach = 6;
  std::vector<Session> players;
  // Eight clients share four players, so both the board and each player's own count are contended.
  for (int i = 0; i < kClients / 2; ++i) players.push_back(server->Anonymous());
  // On PostgreSQL the odd devices talk to a second server on the same database: its batches race
  // this one's on the board's row.
  std::unique_ptr<ServerProcess> second;
  if (GetParam() == Engine::Postgres) second = server->StartProcess();
  const std::string path = "/v1/leaderboards/vip_leaderboard/wins";
  std::vector<std::thread> clients;
  std::atomic<int> failures{0};
  for (int client = 0; client < kClients; ++client) {
    // Two devices per player, racing each other too.
    clients.emplace_back([&, client] {
      // Integer division pairs the clients: 0 and 1 play as player 0, 6 and 7 as player 3. The odd
      // one of each pair uses the second server when there is one, so a player's two devices then
      // race across servers.
      const Session& who = players[static_cast<std::size_t>(client / 2)];
      const std::string base = second && client % 2 == 1 ? second->BaseUrl() : server->Process().BaseUrl();
      for (int win = 0; win < kWinsEach; ++win) {
        // Ids such as c3w5 name both client and win, so no two sends are replays of each other and
        // each must count.
        const nlohmann::json body = {{"winId", "c" + std::to_string(client) + "w" + std::to_string(win)}, {"profile", {{"N", who.uid}}}};
        if (HttpCall("POST", base + path, body.dump(), who.idToken).status != 200) ++failures;
      }
    });
  }
  for (auto& client : clients) client.join();
  EXPECT_EQ(failures.load(), 0);
  const auto board = Board("vip_leaderboard", common::WeekPeriodId(common::UtcDate(NowMs())))["fields"]["players"];
  ASSERT_EQ(board.size(), players.size());
  // Two devices with six wins each make 12; a lower number means that one update overwrote
  // another.
  for (const auto& entry : board) EXPECT_EQ(entry["W"], 2 * kWinsEach) << entry["I"];
}

// Wins wait for their board's commit without a request thread each: far more wins at once than
// the server has threads still count once each, and a replay in the crowd counts nothing.
class CrowdedLeaderboardTest : public LeaderboardsApiTest {
 protected:
  // Two request threads and a waiting bound of 4 are far below the 40 and 12 clients used below,
  // so the queue does fill.
  std::vector<std::string> ExtraArguments() const override { return {"--workers", "2", "--waiting-wins", "4"}; }
};
QUORREL_ON_BOTH_ENGINES(CrowdedLeaderboardTest);

TEST_P(CrowdedLeaderboardTest, ManyMoreWinsAtOnceThanThreadsCountOnceEach) {
  constexpr int kClients = 40;
  constexpr int kWinsEach = 4;
  std::vector<Session> players;
  for (int i = 0; i < kClients; ++i) players.push_back(server->Anonymous());
  std::vector<std::thread> clients;
  std::atomic<int> failures{0};
  std::atomic<int> counted{0};
  std::promise<void> go;
  // Each thread waits on this shared future, so the requests start together and not as the threads
  // happen to be created.
  std::shared_future<void> start = go.get_future().share();
  for (int client = 0; client < kClients; ++client) {
    clients.emplace_back([&, client] {
      const Session& who = players[static_cast<std::size_t>(client)];
      start.wait();
      // The first win twice: the second send is a replay.
      for (int win = 0; win <= kWinsEach; ++win) {
        // With four wins each, the loop runs from 0 to 4 and sends w0, w1, w2, w3 and w0 again:
        // five requests, four counted wins.
        const nlohmann::json body = {{"winId", "w" + std::to_string(win % kWinsEach)}, {"profile", {{"N", who.uid}}}};
        HttpAnswer answer;
        // A queue that is full now is full for a moment only: asked again as the answer says.
        for (int attempt = 0; attempt < 200 && (answer = HttpCall("POST", server->Url("/v1/leaderboards/leaderboard/wins"),
                                                                    body.dump(), who.idToken)).status == 503; ++attempt) {
          EXPECT_EQ(answer.headers["retry-after"], "1");
          // With 200 attempts and 5 ms between them, a client sleeps for about a second at most
          // per win. A queue that stays full longer shows up as a failure instead of a hang.
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (answer.status != 200) ++failures;
        // Counts what the server says it counted, so the total must be 40 times 4, or 160,
        // although 200 wins are sent.
        if (answer.Json().value("counted", false)) ++counted;
      }
    });
  }
  go.set_value();
  for (auto& client : clients) client.join();
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(counted.load(), kClients * kWinsEach);
  const auto board = Board("leaderboard", common::WeekPeriodId(common::UtcDate(NowMs())))["fields"]["players"];
  ASSERT_EQ(board.size(), static_cast<std::size_t>(kClients));
  for (const auto& entry : board) EXPECT_EQ(entry["W"], kWinsEach) << entry["I"];
}

// The test holds the board's row locked, so the server's commit stalls in the database: the wins
// beyond the queue's bound are refused at once, nothing waits on a request thread meanwhile, and
// every accepted win counts once the commit goes through.
TEST_P(CrowdedLeaderboardTest, AFullQueueRefusesAtOnceAndLosesNothingAccepted) {
  if (GetParam() != Engine::Postgres) GTEST_SKIP() << "row locks of another connection: PostgreSQL";
  constexpr int kClients = 12;
  std::vector<Session> players;
  for (int i = 0; i < kClients; ++i) players.push_back(server->Anonymous());
  const std::string week = common::WeekPeriodId(common::UtcDate(NowMs()));
  // This win creates the board's row. Without it the SELECT ... FOR UPDATE below would match
  // nothing and lock nothing.
  ASSERT_EQ(Win("leaderboard", "first", players[0]).status, 200);

  // The server's database setting has the engine's name in front, which is cut off to leave the
  // connection string.
  auto locker = PostgresConnection::Open(server->DatabaseUrl().substr(std::string_view("postgresql:").size()));
  ASSERT_TRUE(locker) << locker.error().message;
  SqlConnection& lock = *locker.value();
  ASSERT_TRUE(lock.Query("BEGIN"));
  // The row lock lasts until this transaction ends. It holds up writers but not plain reads in
  // PostgreSQL, so the board can still be fetched below.
  ASSERT_TRUE(lock.Query("SELECT 1 FROM docs WHERE collection = 'leaderboard' AND id = $1 FOR UPDATE", {week}));

  std::vector<std::future<HttpAnswer>> sent;
  // The async policy is needed: a deferred call would not send until get, and the polling below
  // would never see it ready. The captured reference stays valid because players no longer grows.
  for (const Session& who : players) sent.push_back(std::async(std::launch::async, [this, &who] { return Win("leaderboard", "w", who); }));
  // At most one batch of the bound in the stalled commit and the bound waiting: the rest come back now.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // A wait of zero seconds only asks for the state, so counting does not block on wins that are
  // still held back.
  auto answered = [&] {
    return std::count_if(sent.begin(), sent.end(), [](auto& f) { return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
  };
  while (answered() < kClients - 8 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Of 12 wins, up to 4 can sit in the stalled commit and 4 more in the queue, so at least 4 must
  // already have been refused.
  ASSERT_GE(answered(), kClients - 8);
  EXPECT_EQ(Call("GET", "/v1/docs/leaderboard/" + week).status, 200) << "the request threads are free while wins wait";
  // Releases the row. This has to come before the get calls below, because the accepted wins are
  // answered only once the server's commit goes through.
  ASSERT_TRUE(lock.Query("COMMIT"));

  std::vector<const Session*> refused;
  for (std::size_t i = 0; i < sent.size(); ++i) {
    HttpAnswer answer = sent[i].get();
    if (answer.status == 503) {
      EXPECT_EQ(answer.Error(), "busy");
      EXPECT_EQ(answer.headers["retry-after"], "1");
      refused.push_back(&players[i]);
    } else {
      EXPECT_EQ(answer.status, 200);
      EXPECT_TRUE(answer.Json()["counted"].get<bool>());
    }
  }
  EXPECT_GE(refused.size(), static_cast<std::size_t>(kClients - 8));
  // The same id w is sent again. It would come back as a replay if the refused attempt had left
  // anything behind.
  for (const Session* who : refused) EXPECT_TRUE(Win("leaderboard", "w", *who).Json()["counted"].get<bool>()) << "a refused win was not kept";
  const auto board = Board("leaderboard", week)["fields"]["players"];
  ASSERT_EQ(board.size(), static_cast<std::size_t>(kClients));
  // Player 0 has the win that created the row besides w, hence 2; the others have w alone.
  for (const auto& entry : board) EXPECT_EQ(entry["W"], entry["I"] == players[0].uid ? 2 : 1) << entry["I"];
}

TEST_P(LeaderboardsApiTest, PrizesAreForFinishedPeriodsOnly) {
  const Session me = server->Anonymous();
  // Puts the player on today's board, so the refusal for today below is about the unfinished
  // period and not about a missing entry.
  ASSERT_EQ(Win("daily_leaderboard", "w1", me).status, 200);
  const std::string today = common::DayPeriodId(common::UtcDate(NowMs()));
  const std::string prizes = "/v1/leaderboards/daily_leaderboard/prizes";
  struct Case {
    nlohmann::json body;
    std::string token;
    int status;
  };
  // 409 is for a well-formed period that has not ended, 400 for a malformed request. The period
  // must be a string that fits the board's kind, and a rank sent by the client is refused as an
  // extra key.
  const std::vector<Case> cases = {
      {{{"period", today}}, me.idToken, 409},           // a period from a client clock that runs ahead
      {{{"period", "99991231"}}, me.idToken, 409},
      {{{"period", "202651"}}, me.idToken, 400},        // a week id on a daily board
      {{{"period", "2026121x"}}, me.idToken, 400},
      {{{"period", 20261201}}, me.idToken, 400},
      {{{"period", "20261201"}, {"rank", 1}}, me.idToken, 400},
      {{{"period", "20261201"}}, "", 401},
  };
  for (const auto& c : cases) EXPECT_EQ(Call("POST", prizes, c.body, c.token).status, c.status) << c.body.dump();
  EXPECT_EQ(Call("POST", "/v1/leaderboards/users/prizes", {{"period", "20261201"}}, me.idToken).status, 404);
  // A finished day without this player is a normal answer and not an error: rank 0 and nothing
  // claimed.
  const auto none = Call("POST", prizes, {{"period", "20000101"}}, me.idToken).Json();
  EXPECT_EQ(none["rank"], 0) << "not on that board";
  EXPECT_FALSE(none["claimed"].get<bool>());
}

}  // namespace
}  // namespace cloud::testing
