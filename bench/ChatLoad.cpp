// How many four-player matches one machine carries through the chat servers. Every match is a
// room of four clients in which one message of about 100 bytes is published every --interval
// seconds, from each member in turn; the latency of each copy is measured at the three others.
// The clients live in several load processes (a libstrophe process stops at descriptor 1024), and
// the matches are spread over several Prosody processes by region (the server's address), or go
// to the servers named with --server (for example the two ejabberd nodes of a cluster).
//
//   chat_load [--matches N] [--servers K] [--per-process M] [--seconds S] [--interval I]
//   chat_load --server HOST:PORT[,HOST:PORT...] --key FILE [...]
//
// Prints the latencies (median, 99th percentile, largest), what share arrived, and the servers'
// and clients' resident memory per connection. Every loop is bounded by count and time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/chat/SelfHostedTokenSource.h"
#include "platform/chat/xmpp/XmppChatClient.h"
#include "platform/testing/LocalChatServer.h"

namespace {

using namespace platform::chat;
using Clock = std::chrono::steady_clock;

// Filled by ParseArguments, which also checks the ranges. With no --server, main adds the
// addresses of the servers it starts, so addresses is not empty by the time a worker divides its
// matches over it.
struct Settings {
  int matches = 250;
  int servers = 1;
  int perProcess = 60;
  double seconds = 20;
  double interval = 2;
  std::vector<std::string> addresses;
  std::string keyFile;
};

// Steady time, so a clock correction during the run cannot bend a latency. A stamp is compared
// only with one taken in the same process, because all four members of a match live in one worker.
long long NowNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The kernel gives the figure in kB, hence the factor 1024. A process that is gone or cannot be
// read counts as 0.
double ResidentBytes(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  }
  return 0;
}

double Percentile(std::vector<double>& values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// One seat of one match. The latencies and received pointers lead to totals shared by all members
// of the worker; its single thread runs every callback from its own loop, so they need no lock.
class Member final : public ChatListener {
 public:
  std::string userId;
  std::unique_ptr<XmppChatClient> client;
  bool connected = false;
  bool subscribed = false;
  SubscribeResult result = SubscribeResult::Failed;
  // Tells a subscription still without a reply from one that was refused, which the report of an
  // unready worker needs.
  bool answered = false;
  std::vector<double>* latencies = nullptr;
  long long* received = nullptr;

  void OnConnected() override { connected = true; }
  void OnDisconnected() override { connected = false; }
  void OnSubscribed(const std::string&, SubscribeResult answer) override {
    subscribed = answer == SubscribeResult::Subscribed;
    result = answer;
    answered = true;
  }
  void OnPublicMessage(const std::string&, const std::string& sender, const nlohmann::json& message) override {
    // The sender's own copy is not a delivery: each message counts as three copies, and the sent
    // total is raised by three to match.
    if (sender == userId || !message.contains("t")) return;
    // Nanoseconds to milliseconds: a difference of 2,500,000 is stored as 2.5.
    latencies->push_back(static_cast<double>(NowNanos() - message["t"].get<long long>()) / 1e6);
    ++*received;
  }
};

// Crosses the pipe as raw bytes, so it must stay free of pointers, strings and containers. Both
// ends come from one fork and agree on the layout.
struct WorkerResult {
  long long sent = 0;  // copies expected at the receivers
  long long received = 0;
  double resident = 0;
  int clients = 0;
};

// A pipe may hand over fewer bytes than asked for, so this reads on until the block is whole.
// False means an error or that the writing end closed early, as when a worker dies; a size of 0
// succeeds at once.
bool ReadAll(int fd, void* data, std::size_t size) {
  auto* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void WriteAll(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = ::write(fd, bytes, size);
    if (put <= 0) return;
    bytes += put;
    size -= static_cast<std::size_t>(put);
  }
}

// One load process: its matches, ready, then the measured run; results go up the pipe.
int RunWorker(const Settings& settings, const std::shared_ptr<ChatTokenSource>& tokens, int first, int count,
              int readyPipe, int goPipe, int resultPipe) {
  // Declared before the members, which hold pointers to both totals, so the totals outlive them.
  std::vector<double> latencies;
  long long received = 0;
  std::vector<std::unique_ptr<Member>> members;
  for (int match = first; match < first + count; ++match) {
    // Picked per match, not per client, so all four seats meet on one server. With two addresses,
    // matches 0, 2 and 4 use the first and 1, 3 and 5 the second.
    const std::string& address = settings.addresses[static_cast<std::size_t>(match) % settings.addresses.size()];
    for (int seat = 0; seat < 4; ++seat) {
      auto member = std::make_unique<Member>();
      // The room name is later cut out of this id: in "load12-3" the text between position 4 and
      // the dash is "12", giving room "load-12". A change of this format must be made there too.
      // Match numbers run across all workers, so no two share a room.
      member->userId = "load" + std::to_string(match) + "-" + std::to_string(seat);
      member->latencies = &latencies;
      member->received = &received;
      member->client = std::make_unique<XmppChatClient>(XmppClientOptions{.defaultServer = address, .connectTimeout = 60}, tokens);
      // The listener is a raw pointer. It stays valid when the owning pointer moves into the
      // vector, because the Member itself stays put on the heap.
      member->client->SetListener(member.get());
      members.push_back(std::move(member));
    }
  }
  const auto serviceAll = [&] {
    for (auto& member : members) member->client->Service();
  };
  // Services every client until the condition holds or the time is up, and tests it once more at
  // the end, so the result is the state at return.
  const auto waitFor = [&](auto done, double seconds) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < end) {
      serviceAll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  // Logins in batches, so the servers are not asked for thousands at once.
  for (std::size_t k = 0; k < members.size(); ++k) {
    (void)members[k]->client->Connect({"quorrel", "1.0.2", members[k]->userId, ""});
    // Runs after the 40th, 80th and so on, and waits for everyone started so far. A timeout here
    // is not an error yet; the check after the loop decides.
    if (k % 40 == 39) waitFor([&] { return std::all_of(members.begin(), members.begin() + static_cast<long>(k) + 1, [](const auto& m) { return m->connected; }); }, 30);
  }
  bool ready = waitFor([&] { return std::all_of(members.begin(), members.end(), [](const auto& m) { return m->connected; }); }, 60);
  for (auto& member : members) member->client->Subscribe("load-" + member->userId.substr(4, member->userId.find('-') - 4), 4);
  // Skipped when logins already failed, so such a worker reports at once instead of waiting
  // another minute.
  ready = ready && waitFor([&] { return std::all_of(members.begin(), members.end(), [](const auto& m) { return m->subscribed; }); }, 60);
  if (!ready) {
    int offline = 0, full = 0, failed = 0, unanswered = 0;
    // Each member lands in at most one count, and being offline takes precedence over whatever its
    // subscription said.
    for (const auto& member : members) {
      if (!member->connected) ++offline;
      else if (!member->answered) ++unanswered;
      else if (member->result == SubscribeResult::Full) ++full;
      else if (member->result == SubscribeResult::Failed) ++failed;
    }
    std::fprintf(stderr, "chat_load: matches %d-%d not ready: %d offline, %d unanswered, %d full, %d failed\n", first,
                 first + count - 1, offline, unanswered, full, failed);
  }
  const char state = ready ? 'R' : 'F';
  WriteAll(readyPipe, &state, 1);
  char go = 0;
  // Blocks until the parent has heard from all workers, so they start the measured run together
  // and the parent can weigh the servers while they are idle. A closed pipe ends the worker
  // without results.
  if (!ReadAll(goPipe, &go, 1) || go != 'G') return 1;

  WorkerResult result;
  // Seeded from the first match number, so workers draw different start times but each run draws
  // the same ones.
  std::mt19937 random(static_cast<unsigned>(first) + 7);
  std::vector<Clock::time_point> nextSend;
  const auto start = Clock::now();
  for (int match = 0; match < count; ++match) {
    // First sends are spread evenly over one interval; otherwise every room would publish in the
    // same instant and the latency would show that burst.
    nextSend.push_back(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                                   std::uniform_real_distribution<double>(0, settings.interval)(random))));
  }
  std::vector<int> turn(static_cast<std::size_t>(count), 0);
  const std::string padding(60, 'x');
  latencies.clear();
  received = 0;
  const auto end = start + std::chrono::duration<double>(settings.seconds);
  // Only clients with something to read are serviced, and all of them now and then.
  std::vector<pollfd> sockets;
  // Parallel to sockets: owners[k] is the member whose descriptor is sockets[k], so both are
  // cleared and filled together.
  std::vector<Member*> owners;
  auto lastSweep = start;
  while (Clock::now() < end) {
    sockets.clear();
    owners.clear();
    for (auto& member : members) {
      // The list is rebuilt each round because a client's socket can come and go. One without a
      // socket is left out of the poll.
      if (const int socket = member->client->Socket(); socket >= 0) {
        sockets.push_back({socket, POLLIN, 0});
        owners.push_back(member.get());
      }
    }
    // The timeout of one millisecond keeps an idle poll from holding up sends that fall due.
    if (::poll(sockets.data(), sockets.size(), 1) > 0) {
      for (std::size_t k = 0; k < sockets.size(); ++k) {
        // Any event counts, errors and hang-ups included, so that the client gets to handle a
        // broken connection as well.
        if (sockets[k].revents != 0) owners[k]->client->Service();
      }
    }
    // Reaches the clients the poll passes over, such as those with no socket at the moment.
    if (Clock::now() - lastSweep > std::chrono::milliseconds(50)) {
      serviceAll();
      lastSweep = Clock::now();
    }
    const auto now = Clock::now();
    for (int match = 0; match < count; ++match) {
      auto& due = nextSend[static_cast<std::size_t>(match)];
      if (now < due) continue;
      // Counted from the planned time, not from now, so a late send does not shift the later ones:
      // with an interval of 2, a match first due at 1.3 s is due again at 3.3 and 5.3.
      due += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(settings.interval));
      // Members lie four to a match in seat order, and match counts from 0 within this worker. The
      // third send of match 2 finds turn at 2 and takes index 2 * 4 + 2 = 10.
      Member& sender = *members[static_cast<std::size_t>(match * 4 + turn[static_cast<std::size_t>(match)]++ % 4)];
      const std::string room = "load-" + sender.userId.substr(4, sender.userId.find('-') - 4);
      // The stamp is taken before the publish, so the latency includes the sending itself. A
      // refused publish adds nothing to the expected copies.
      if (sender.client->Publish(room, {{"t", NowNanos()}, {"p", padding}}).ok()) result.sent += 3;
      sender.client->Service();  // what the send read on the way is handed on now
    }
  }
  // What is still on its way gets a moment to arrive.
  const auto drain = Clock::now() + std::chrono::seconds(2);
  while (received < result.sent && Clock::now() < drain) serviceAll();
  result.received = received;
  result.resident = ResidentBytes(::getpid());
  result.clients = static_cast<int>(members.size());
  // The parent reads in this same order: totals, number of samples, samples. The samples can
  // exceed what a pipe holds, in which case the write blocks until the parent gets to this worker.
  WriteAll(resultPipe, &result, sizeof result);
  const std::size_t samples = latencies.size();
  WriteAll(resultPipe, &samples, sizeof samples);
  WriteAll(resultPipe, latencies.data(), samples * sizeof(double));
  return 0;
}

// Every option takes a value, so a name left alone at the end is refused. A repeated option
// overrides the earlier one, except --server, which adds to the list.
bool ParseArguments(int argc, char** argv, Settings& settings) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    if (name == "--matches") settings.matches = std::stoi(value);
    else if (name == "--servers") settings.servers = std::stoi(value);
    else if (name == "--per-process") settings.perProcess = std::stoi(value);
    else if (name == "--seconds") settings.seconds = std::stod(value);
    else if (name == "--interval") settings.interval = std::stod(value);
    else if (name == "--key") settings.keyFile = value;
    else if (name == "--server") {
      std::stringstream list(value);
      for (std::string address; std::getline(list, address, ',');) settings.addresses.push_back(address);
    } else {
      return false;
    }
  }
  // 240 matches are 960 sockets, which leaves room below 1024 descriptors for pipes and other
  // files. Named servers need a key file, since their key cannot be read from a server started
  // here.
  return settings.matches >= 1 && settings.matches <= 5000 && settings.servers >= 1 && settings.servers <= 16 &&
         settings.perProcess >= 1 && settings.perProcess <= 240 && settings.seconds > 0 && settings.seconds <= 600 &&
         settings.interval > 0 && (settings.addresses.empty() || !settings.keyFile.empty());
}

}  // namespace

// Servers and tokens are set up before the fork, so every worker inherits them. The parent then
// gathers the ready reports, weighs the servers, starts the run and collects the results.
int main(int argc, char** argv) {
  Settings settings;
  if (!ParseArguments(argc, argv, settings)) {
    std::fprintf(stderr, "usage: %s [--matches N] [--servers K | --server A,B --key FILE] [--per-process M<=240] [--seconds S] [--interval I]\n", argv[0]);
    return 2;
  }
  std::vector<std::unique_ptr<LocalChatServer>> servers;
  std::string key;
  if (settings.addresses.empty()) {
    for (int k = 0; k < settings.servers; ++k) {
      auto server = std::make_unique<LocalChatServer>();
      if (auto started = server->Start(); !started) {
        std::fprintf(stderr, "chat_load: %s\n", started.error().message.c_str());
        return 1;
      }
      settings.addresses.push_back(server->Address());
      servers.push_back(std::move(server));
    }
    // One key for every server, so one token source serves them all.
    key = LoadTokenKey(servers.front()->KeyFile()).value();
    // The first server keeps running with its own key; the others are stopped, given that key and
    // started again.
    for (std::size_t k = 1; k < servers.size(); ++k) {
      servers[k]->Stop();
      std::ofstream(servers[k]->KeyFile()) << key << '\n';
      (void)servers[k]->Start();
    }
  } else {
    auto loaded = LoadTokenKey(settings.keyFile);
    if (!loaded) {
      std::fprintf(stderr, "chat_load: %s\n", loaded.error().message.c_str());
      return 1;
    }
    key = loaded.value();
  }
  auto tokens = std::make_shared<SelfHostedTokenSource>(key);
  // Taken before any client connects, so the later difference is what the connections cost. With
  // named servers the list is empty and no server memory is printed.
  double serversBefore = 0;
  for (const auto& server : servers) serversBefore += ResidentBytes(server->Pid());

  struct Worker {
    pid_t pid = -1;
    int ready = -1, go = -1, result = -1;
  };
  std::vector<Worker> workers;
  // 250 matches at 60 per process make five workers, starting at 0, 60, 120, 180 and 240, the last
  // with 10 matches.
  for (int first = 0; first < settings.matches; first += settings.perProcess) {
    const int count = std::min(settings.perProcess, settings.matches - first);
    int ready[2], go[2], result[2];
    if (::pipe(ready) || ::pipe(go) || ::pipe(result)) return 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The servers are the parent's: the child ends with _exit, so nothing of it stops them.
      ::close(ready[0]);
      ::close(go[1]);
      ::close(result[0]);
      rlimit files{};
      ::getrlimit(RLIMIT_NOFILE, &files);
      // The soft limit becomes 1024, or the hard limit where that is lower.
      files.rlim_cur = std::min<rlim_t>(files.rlim_max, 1024);
      ::setrlimit(RLIMIT_NOFILE, &files);
      ::_exit(RunWorker(settings, tokens, first, count, ready[1], go[0], result[1]));
    }
    ::close(ready[1]);
    ::close(go[0]);
    ::close(result[1]);
    // Only the parent's ends are kept. With its copies of the writing ends closed, the death of a
    // worker shows up as end of file instead of an endless wait.
    workers.push_back({pid, ready[0], go[1], result[0]});
  }
  int readyCount = 0;
  for (const Worker& worker : workers) {
    char state = 0;
    // A worker that died before reporting counts as not ready.
    if (ReadAll(worker.ready, &state, 1) && state == 'R') ++readyCount;
  }
  const int connections = settings.matches * 4;
  double serversLoaded = 0;
  for (const auto& server : servers) serversLoaded += ResidentBytes(server->Pid());
  // Workers that reported failure are started too: their results still count, and the exit code
  // tells of the failure.
  for (const Worker& worker : workers) WriteAll(worker.go, "G", 1);

  std::vector<double> latencies;
  WorkerResult total;
  for (const Worker& worker : workers) {
    WorkerResult result;
    std::size_t samples = 0;
    // The pipe is emptied before waitpid, because a worker blocked on a full pipe would never
    // exit. A worker that sent no totals adds nothing but is still reaped.
    if (ReadAll(worker.result, &result, sizeof result) && ReadAll(worker.result, &samples, sizeof samples)) {
      std::vector<double> part(samples);
      if (ReadAll(worker.result, part.data(), samples * sizeof(double))) latencies.insert(latencies.end(), part.begin(), part.end());
      total.sent += result.sent;
      total.received += result.received;
      total.resident += result.resident;
      total.clients += result.clients;
    }
    int status = 0;
    ::waitpid(worker.pid, &status, 0);
  }
  std::printf("matches %d (%d connections) on %zu server(s), %zu load processes, %d ready, %.0f s at one message per room every %.1f s\n",
              settings.matches, connections, settings.addresses.size(), workers.size(), readyCount, settings.seconds,
              settings.interval);
  std::printf("latency ms: p50 %.2f  p99 %.2f  max %.2f  (%zu copies)\n", Percentile(latencies, 0.5),
              Percentile(latencies, 0.99), Percentile(latencies, 1.0), latencies.size());
  std::printf("delivered %lld of %lld (%.3f%%)\n", total.received, total.sent,
              total.sent ? 100.0 * static_cast<double>(total.received) / static_cast<double>(total.sent) : 0.0);
  if (!servers.empty()) {
    // Growth since the baseline, shared over all connections: from 20 MB to 60 MB with 1000
    // connections is 40.0 KB each.
    std::printf("server memory: %.1f MB in all, %.1f KB per connection\n", serversLoaded / 1e6,
                (serversLoaded - serversBefore) / connections / 1e3);
  }
  // The whole resident size of the workers, with no baseline taken off, so it includes the program
  // itself and the stored samples.
  if (total.clients > 0) std::printf("client memory: %.1f KB per connection\n", total.resident / total.clients / 1e3);
  // Success means that every worker got its rooms filled; lost copies show only in the printed
  // share.
  return readyCount == static_cast<int>(workers.size()) ? 0 : 1;
}
