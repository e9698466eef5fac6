#pragma once
// quorrel-cloud's HTTP/1.1 front: Boost.Beast on one Asio thread with coroutines, so a waiting
// listener or a win waiting for its board's commit costs no thread; the handlers (which block on
// the database) run on a worker pool.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "server/cloud/api/CloudApi.h"

namespace cloud {

struct HttpServerOptions {
  std::string host = "127.0.0.1";
  std::uint16_t port = 8080;  // 0: any free port
  int workers = 8;
};

class HttpServer {
 public:
  using LogLine = std::function<void(const std::string& line)>;
  HttpServer(HttpServerOptions options, LogLine log);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Binds and listens; the port actually bound.
  engine::Result<std::uint16_t> Listen();
  // Serves api's requests until Stop (from any thread) or SIGINT / SIGTERM.
  void Run(CloudApi& api);
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace cloud
