/*
 * Runs one private PostgreSQL server for the whole test process. On first use initdb fills a data
 * directory, postgres is started on it, and probe connections wait until it answers; the outcome,
 * good or bad, is then kept. Tests are separated by databases with different names, not by
 * clusters. The destructor stops the server before its directory is removed.
 */
#include "server/cloud/testing/PostgresCluster.h"

#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace cloud::testing {

namespace {

// Start looks only here, so a PostgreSQL in another place counts as not installed.
const std::filesystem::path kBin = "/usr/lib/postgresql/15/bin";

// PostgreSQL refuses to run as root: as root, its programs run as the postgres user. The child
// changes user itself, so the pid it answers is the server's own and a signal reaches it.
pid_t Spawn(std::vector<std::string> command, const passwd* user) {
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    // The group goes first: after setuid the process would no longer have the right to change it.
    if (user && (setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0)) _exit(126);
    prctl(PR_SET_PDEATHSIG, SIGINT);  // set after the user change, which clears it: dies with the tests
    std::vector<char*> argv;
    for (auto& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv failed. _exit skips the exit handlers inherited from the test
    // process.
    _exit(127);
  }
  return pid;
}

}  // namespace

// The initializer runs once, so after a failed start later calls get nullptr and the same reason
// without another try.
PostgresCluster* PostgresCluster::Shared(std::string* whyNot) {
  static std::string reason;
  static std::unique_ptr<PostgresCluster> cluster = [] {
    std::unique_ptr<PostgresCluster> made(new PostgresCluster());
    if (!made->Start(reason)) made.reset();
    return made;
  }();
  if (whyNot) *whyNot = reason;
  return cluster.get();
}

bool PostgresCluster::Start(std::string& whyNot) {
  if (!std::filesystem::exists(kBin / "initdb")) {
    whyNot = "PostgreSQL 15 is not installed";
    return false;
  }
  const std::string data = (dir_.Path() / "data").string();
  const passwd* user = nullptr;
  if (geteuid() == 0) {
    user = getpwnam("postgres");
    // mkdtemp makes the directory for its creator alone, so it has to be handed to the user that
    // initdb and postgres run as.
    if (!user || chown(dir_.Path().c_str(), user->pw_uid, user->pw_gid) != 0) {
      whyNot = "no postgres user to run the server as";
      return false;
    }
  }
  int status = 0;
  // -N skips flushing to disk, and -A trust lets the conninfo strings do without a password.
  const pid_t init = Spawn({(kBin / "initdb").string(), "-D", data, "-N", "-A", "trust", "-U", "postgres"}, user);
  waitpid(init, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    whyNot = "initdb failed";
    return false;
  }
  pid_ = Spawn({(kBin / "postgres").string(), "-D", data, "-k", dir_.Path().string(), "-c", "listen_addresses=", "-c",
               "max_connections=300"},
              user);
  // 200 tries with 25 ms between them: about five seconds, plus the time the probes take. A failed
  // connection needs PQfinish as well.
  for (int i = 0; i < 200; ++i) {
    PGconn* probe = PQconnectdb(("host=" + dir_.Path().string() + " user=postgres dbname=postgres").c_str());
    const bool up = PQstatus(probe) == CONNECTION_OK;
    PQfinish(probe);
    if (up) return true;
    usleep(25'000);
  }
  // pid_ stays set, so the destructor, run when Shared drops this object, still stops the process.
  whyNot = "the PostgreSQL server did not start";
  return false;
}

PostgresCluster::~PostgresCluster() {
  // Start may have given up before there was a server, and kill with -1 would signal every process
  // it may reach.
  if (pid_ <= 0) return;
  kill(pid_, SIGINT);  // fast shutdown
  waitpid(pid_, nullptr, 0);
}

std::string PostgresCluster::NewDatabase() {
  // For process 4711 the names are test4711_1, test4711_2 and so on.
  const std::string name = "test" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  const std::string host = "host=" + dir_.Path().string() + " user=postgres";
  PGconn* admin = PQconnectdb((host + " dbname=postgres").c_str());
  PGresult* made = PQexec(admin, ("CREATE DATABASE " + name).c_str());
  const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
  PQclear(made);
  PQfinish(admin);
  if (!ok) throw std::runtime_error("cannot create database " + name);
  return host + " dbname=" + name;
}

}  // namespace cloud::testing
