#pragma once
// A real quorrel-cloud process on a free loopback port, stopped by its pid when the guard goes,
// also when the test failed.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace cloud::testing {

class ServerProcess {
 public:
  // Starts quorrel-cloud with --listen 127.0.0.1:PORT (0: a free one) and the given arguments,
  // and waits until it listens. Throws when it does not start.
  explicit ServerProcess(std::vector<std::string> arguments, std::filesystem::path logFile = {}, std::uint16_t port = 0);
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  std::uint16_t Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // SIGKILL, and waits for the process to be gone.
  void Kill();
  static std::filesystem::path Binary();

 private:
  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
};

}  // namespace cloud::testing
