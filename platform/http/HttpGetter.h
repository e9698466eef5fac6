#pragma once
// HTTP GET of a web address (http or https only), for the content the game shows but does not
// own: lists and pictures. libcurl on one worker thread; each request's completion runs exactly
// once inside Poll, on the thread that calls Poll (the game's main thread, once per frame).
// Completions still pending when the getter is destroyed never run.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::http {

struct HttpAnswer {
  bool ok = false;      // a 2xx status with the whole body
  int status = 0;       // 0: no answer
  std::string body;
  std::string error;    // why it failed, for the log ("HTTP 404", "timed out", "body over 1048576 bytes")
};
using HttpCompletion = std::function<void(const HttpAnswer& answer)>;

class HttpGetter {
 public:
  struct Limits {
    std::size_t maxBodyBytes = 1024 * 1024;
    long connectTimeoutMs = 5000;
    long timeoutMs = 15000;
  };

  HttpGetter();
  explicit HttpGetter(Limits limits);
  HttpGetter(const HttpGetter&) = delete;
  HttpGetter& operator=(const HttpGetter&) = delete;
  ~HttpGetter();

  void Get(std::string url, HttpCompletion done);
  // Runs the completions whose answers arrived.
  void Poll();

 private:
  struct Request {
    std::string url;
    HttpCompletion done;
  };
  struct Finished {
    HttpAnswer answer;
    HttpCompletion done;
  };
  void Work();

  Limits limits_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Request> queued_;
  std::vector<Finished> finished_;
  bool stopping_ = false;
  std::atomic<bool> abandon_{false};  // read by a running transfer
  std::thread worker_;
};

}  // namespace platform::http
