#pragma once
// The client kind that speaks HTTP to a quorrel-cloud server: libcurl on one worker thread, many
// requests at once (a waiting listen blocks nothing else), connections kept alive.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/cloud/CloudClient.h"

namespace platform::cloud {

class HttpCloudClient final : public CloudClient {
 public:
  // baseUrl: "http://127.0.0.1:8080", without a trailing slash.
  explicit HttpCloudClient(std::string baseUrl);
  ~HttpCloudClient() override;

 protected:
  void Start(Call call, std::function<void(CloudAnswer)> finished) override;

 private:
  struct Pending {
    Call call;
    std::function<void(CloudAnswer)> finished;
  };
  void Work();

  std::string baseUrl_;
  std::mutex mutex_;
  std::deque<Pending> queued_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // the worker's CURLM
  std::thread worker_;
};

}  // namespace platform::cloud
