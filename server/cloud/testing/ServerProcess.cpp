/*
 * Starts the server binary as a child, learns its port from the line it prints, and stops it when
 * the object goes. The constructor reads the child's standard output through a pipe until a line
 * is complete, the output ends or 20 seconds pass. The destructor asks with SIGTERM first and
 * falls back to Kill.
 */
#include "server/cloud/testing/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace cloud::testing {

std::filesystem::path ServerProcess::Binary() { return QUORREL_CLOUD_BINARY; }

ServerProcess::ServerProcess(std::vector<std::string> arguments, std::filesystem::path logFile, std::uint16_t port) {
  arguments.insert(arguments.begin(), {Binary().string(), "--listen", "127.0.0.1:" + std::to_string(port)});
  int out[2];
  // Both ends close on exec, so children started later do not hold them; the copy that dup2 makes
  // stays open.
  if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that crashed
    dup2(out[1], STDOUT_FILENO);
    if (!logFile.empty()) {
      // Appending keeps the earlier log when a restarted or second process writes to the same
      // file.
      const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
      if (log >= 0) dup2(log, STDERR_FILENO);
    }
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With this end closed here, a child that dies early causes an end of file, and the loop stops
  // without waiting for the deadline.
  close(out[1]);
  // The server prints "... listening on http://127.0.0.1:PORT" once it accepts connections.
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd watched{.fd = out[0], .events = POLLIN, .revents = 0};
    if (poll(&watched, 1, 100) <= 0) continue;
    char buffer[256];
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    if (got <= 0) break;
    line.append(buffer, static_cast<std::size_t>(got));
  }
  close(out[0]);
  const std::size_t colon = line.rfind(':');
  if (line.find("listening") == std::string::npos || colon == std::string::npos) {
    // A constructor that throws gets no destructor call, so the child is ended here.
    Kill();
    throw std::runtime_error("quorrel-cloud did not start: " + line);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  // 100 looks, 20 ms apart, give the server about two seconds to shut down.
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
    usleep(20'000);
  }
  Kill();
}

void ServerProcess::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace cloud::testing
