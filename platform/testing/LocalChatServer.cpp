/*
 * Runs the chat server as a child process and ties its life to the object. The constructor makes
 * the folder, Start picks a port, forks and polls until a connection succeeds, and Stop ends and
 * reaps the child. The pid is the shared state: above zero means there is a child to stop, -1
 * means none.
 */
#include "platform/testing/LocalChatServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace platform::chat {

namespace {

int FreeLoopbackPort() {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for an unused port; getsockname then reads back which one it chose. A
  // failure at either step leaves the result 0, which Start reports as an error.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(sock);
  return port;
}

bool Accepts(int port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  if (sock < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  const bool ok = ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(sock);
  return ok;
}

}  // namespace

LocalChatServer::LocalChatServer() {
  // mkdtemp writes the final name into this array, so it must be writable. On failure dir_ stays
  // empty, and Start refuses to run.
  char pattern[] = "/tmp/quorrel-chat-XXXXXX";
  if (const char* made = ::mkdtemp(pattern)) dir_ = made;
}

LocalChatServer::~LocalChatServer() {
  // The server must be gone before its folder is removed, or it could still be writing there.
  Stop();
  if (!dir_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
}

bool LocalChatServer::Installed() { return ::access("/usr/bin/prosody", X_OK) == 0; }

std::string LocalChatServer::Address() const { return "127.0.0.1:" + std::to_string(port_); }

engine::Status LocalChatServer::Start() {
  if (pid_ > 0) return {};
  if (dir_.empty()) return engine::Error{"no temporary folder"};
  if (!Installed()) return engine::Error{"prosody is not installed"};
  // The port is chosen once and kept, so the address stays the same after a Stop and a new Start.
  if (port_ == 0) port_ = FreeLoopbackPort();
  if (port_ == 0) return engine::Error{"no free loopback port"};
  const std::string script = std::string(QUORREL_SOURCE_DIR) + "/scripts/chat-server.sh";
  // These strings are built before the fork so that the child only has to make plain system calls
  // before exec.
  const std::string dir = dir_.string();
  const std::string port = std::to_string(port_);
  const std::string output = (dir_ / "server.out").string();
  const pid_t child = ::fork();
  if (child < 0) return engine::Error{"cannot start the chat server"};
  if (child == 0) {
    const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out >= 0) {
      ::dup2(out, STDOUT_FILENO);
      ::dup2(out, STDERR_FILENO);
    }
    ::execl("/bin/bash", "bash", script.c_str(), dir.c_str(), port.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  pid_ = child;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(port_)) return {};
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      // waitpid has already reaped the child here, so the pid may be reused by another process and
      // must not be signalled by a later Stop.
      pid_ = -1;
      return engine::Error{"the chat server stopped at once; see " + output};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  Stop();
  return engine::Error{"the chat server did not listen on port " + port};
}

void LocalChatServer::Stop() {
  // This guard also matters for kill itself, which treats -1 as every process it may signal.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  int status = 0;
  // Zero means the child still runs. It gets five seconds to end after SIGTERM, then SIGKILL and a
  // blocking wait, so no zombie is left.
  while (::waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
}

}  // namespace platform::chat
