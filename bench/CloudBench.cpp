// quorrel-cloud under load, over real HTTP on loopback: sign-in latency with 500 clients at once
// (argon2id at its default cost), merge writes per second on one hot document and on distinct
// documents (SQLite and PostgreSQL), leaderboard wins per second on one period's board with 100
// players at once and the latency of reading that board, and how soon a waiting listener hears
// of a write.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "server/cloud/testing/CloudTestServer.h"
#include "server/cloud/testing/TempDir.h"

namespace {

using cloud::testing::CloudTestServer;
using cloud::testing::Engine;
using cloud::testing::Session;
using Clock = std::chrono::steady_clock;

// One keep-alive connection, as a game client holds it.
class Connection {
 public:
  Connection() : curl_(curl_easy_init()) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { curl_easy_cleanup(curl_); }

  long Call(const char* method, const std::string& url, const std::string& body, const std::string& token) {
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!token.empty()) headers = curl_slist_append(headers, ("Authorization: Bearer " + token).c_str());
    response_.clear();
    curl_easy_setopt(curl_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, method);
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, body.empty() ? nullptr : body.c_str());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) {
      return size * count;
    });
    long status = 0;
    if (curl_easy_perform(curl_) == CURLE_OK) curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    return status;
  }

 private:
  CURL* curl_;
  std::string response_;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SignInWith500Clients(benchmark::State& state) {
  constexpr int kClients = 500;
  // The default argon2id cost (19 MiB, two passes), as in production; no attempt limits in the way.
  CloudTestServer server(Engine::Sqlite, {"--attempts-per-address", "1000000", "--attempts-per-account", "1000"}, false);
  for (int i = 0; i < kClients; ++i) server.SignUp("player" + std::to_string(i) + "@example.com", "secret1");
  for (auto _ : state) {
    std::vector<double> latencies(kClients);
    std::atomic<int> failures = 0;
    std::vector<std::thread> clients;
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    for (int i = 0; i < kClients; ++i) {
      clients.emplace_back([&, i] {
        Connection connection;
        const std::string body = R"({"email":"player)" + std::to_string(i) + R"(@example.com","password":"secret1"})";
        start.wait();
        const auto begun = Clock::now();
        if (connection.Call("POST", server.Url("/v1/auth/signin"), body, "") != 200) ++failures;
        latencies[static_cast<std::size_t>(i)] = MillisecondsSince(begun);
      });
    }
    go.set_value();
    for (auto& client : clients) client.join();
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
    state.counters["failures"] = failures.load();
  }
}
BENCHMARK(SignInWith500Clients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// range(0): engine; range(1): 1 = every writer on one document, 0 = each writer its own.
void MergeWrites(benchmark::State& state) {
  const Engine engine = state.range(0) == 0 ? Engine::Sqlite : Engine::Postgres;
  if (auto why = CloudTestServer::Unavailable(engine)) {
    state.SkipWithError(why->c_str());
    return;
  }
  const bool oneDocument = state.range(1) == 1;
  constexpr int kWriters = 16;
  constexpr int kWritesEach = 300;
  CloudTestServer server(engine, {"--workers", "16"});
  std::vector<Session> sessions;
  for (int i = 0; i < kWriters; ++i) sessions.push_back(server.Anonymous());
  for (auto _ : state) {
    const auto begun = Clock::now();
    std::vector<std::thread> writers;
    std::atomic<int> failures = 0;
    for (int w = 0; w < kWriters; ++w) {
      writers.emplace_back([&, w] {
        // One hot document: every writer merges into the first account's "users" document.
        const Session& owner = sessions[oneDocument ? 0 : static_cast<std::size_t>(w)];
        Connection connection;
        for (int i = 0; i < kWritesEach; ++i) {
          const std::string body = R"({"merge":{"K)" + std::to_string(w) + R"(":")" + std::to_string(i) + R"("}})";
          if (connection.Call("PATCH", server.Url("/v1/docs/users/" + owner.uid), body, owner.idToken) != 200) ++failures;
        }
      });
    }
    for (auto& writer : writers) writer.join();
    const double seconds = MillisecondsSince(begun) / 1000;
    state.counters["writes_per_s"] = kWriters * kWritesEach / seconds;
    state.counters["failures"] = failures.load();
  }
}
BENCHMARK(MergeWrites)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->ArgNames({"postgres", "one_doc"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// range(0): engine; range(1): handler threads. 100 players, each on its own connection, add wins
// to one weekly board at once; afterwards the board must hold every win (none lost, none doubled).
// One reader times its reads of the board while the players add their wins. A win waiting for
// its board's commit holds no handler thread, so a batch may hold every waiting win.
void LeaderboardWins(benchmark::State& state) {
  const Engine engine = state.range(0) == 0 ? Engine::Sqlite : Engine::Postgres;
  if (auto why = CloudTestServer::Unavailable(engine)) {
    state.SkipWithError(why->c_str());
    return;
  }
  constexpr int kPlayers = 100;
  constexpr int kWinsEach = 20;
  // A board as long as the players, so that it shows every player's count.
  cloud::testing::TempDir configDir;
  const auto config = configDir.Path() / "config.json";
  std::ofstream(config) << R"({"MaxLeaderboardPlayers": 100})";
  CloudTestServer server(engine, {"--workers", std::to_string(state.range(1)), "--config-file", config.string()});
  std::vector<Session> sessions;
  for (int i = 0; i < kPlayers; ++i) sessions.push_back(server.Anonymous());
  for (auto _ : state) {
    // One win first, so the board's period is known and its document exists before the load.
    const std::string period = server.Call("POST", "/v1/leaderboards/leaderboard/wins",
                                           {{"winId", "probe"}, {"profile", {{"N", "P0"}}}}, sessions[0].idToken)
                                   .Json()["period"];
    const std::string boardUrl = server.Url("/v1/docs/leaderboard/" + period);
    std::atomic<bool> loaded = false;
    std::atomic<int> failures = 0;
    std::vector<double> latencies;
    std::thread reader([&] {
      Connection connection;
      while (!loaded) {
        const auto start = Clock::now();
        if (connection.Call("GET", boardUrl, "", "") != 200) ++failures;
        latencies.push_back(MillisecondsSince(start));
      }
    });
    const auto begun = Clock::now();
    std::vector<std::thread> players;
    for (int p = 0; p < kPlayers; ++p) {
      players.emplace_back([&, p] {
        Connection connection;
        const Session& who = sessions[static_cast<std::size_t>(p)];
        for (int i = 0; i < kWinsEach; ++i) {
          const std::string body = R"({"winId":"w)" + std::to_string(i) + R"(","profile":{"N":"P)" + std::to_string(p) + R"("}})";
          if (connection.Call("POST", server.Url("/v1/leaderboards/leaderboard/wins"), body, who.idToken) != 200) ++failures;
        }
      });
    }
    for (auto& player : players) player.join();
    const double seconds = MillisecondsSince(begun) / 1000;
    loaded = true;
    reader.join();
    state.counters["wins_per_s"] = kPlayers * kWinsEach / seconds;
    state.counters["failures"] = failures.load();
    state.counters["read_p50_ms"] = Percentile(latencies, 0.5);
    state.counters["read_p99_ms"] = Percentile(latencies, 0.99);
    state.counters["reads"] = static_cast<double>(latencies.size());

    const auto board = server.Call("GET", "/v1/docs/leaderboard/" + period).Json()["fields"]["players"];
    std::int64_t total = 0;
    for (const auto& entry : board) total += entry["W"].get<std::int64_t>();
    state.counters["lost_or_doubled"] = static_cast<double>(total - (kPlayers * kWinsEach + 1));
  }
}
BENCHMARK(LeaderboardWins)
    ->ArgsProduct({{0, 1}, {16, 128}})
    ->ArgNames({"postgres", "workers"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// range(0): 0 SQLite, 1 PostgreSQL with the listener on a second server.
void ListenerWakeUp(benchmark::State& state) {
  const Engine engine = state.range(0) == 0 ? Engine::Sqlite : Engine::Postgres;
  if (auto why = CloudTestServer::Unavailable(engine)) {
    state.SkipWithError(why->c_str());
    return;
  }
  CloudTestServer server(engine);
  std::unique_ptr<cloud::testing::ServerProcess> second;
  std::string listenBase = server.Url("");
  if (engine == Engine::Postgres) {
    second = server.StartProcess();
    listenBase = second->BaseUrl();
  }
  const Session me = server.Anonymous();
  constexpr int kRounds = 200;
  for (auto _ : state) {
    std::vector<double> latencies;
    Connection writer;
    for (int round = 0; round < kRounds; ++round) {
      std::promise<void> listening;
      auto heard = std::async(std::launch::async, [&] {
        Connection listener;
        listening.set_value();
        listener.Call("GET", listenBase + "/v1/listen?doc=devices/" + me.uid + "&since=" + std::to_string(round) + "&wait=10000",
                      "", me.idToken);
        return Clock::now();
      });
      listening.get_future().wait();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));  // the listener is waiting by now
      const auto written = Clock::now();
      writer.Call("PATCH", server.Url("/v1/docs/devices/" + me.uid), R"({"merge":{"D":")" + std::to_string(round) + R"("}})",
                  me.idToken);
      latencies.push_back(std::chrono::duration<double, std::milli>(heard.get() - written).count());
    }
    state.counters["p50_ms"] = Percentile(latencies, 0.5);
    state.counters["p99_ms"] = Percentile(latencies, 0.99);
  }
}
BENCHMARK(ListenerWakeUp)->Arg(0)->Arg(1)->ArgName("postgres")->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
