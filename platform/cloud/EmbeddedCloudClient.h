#pragma once
// The client kind that runs the backend's own handlers in process, on a SQLite file in the game's
// data directory: sign-in, documents and listeners work with no server and no network. Requests
// run on one worker thread; a waiting listen holds no thread.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Result.h"
#include "platform/cloud/CloudClient.h"
#include "server/cloud/api/CloudApi.h"

namespace platform::cloud {

class EmbeddedCloudClient final : public CloudClient {
 public:
  static engine::Result<std::unique_ptr<EmbeddedCloudClient>> Open(const std::filesystem::path& databaseFile,
                                                                    ::cloud::ServerSettings settings = {});
  ~EmbeddedCloudClient() override;

 protected:
  void Start(Call call, std::function<void(CloudAnswer)> finished) override;

 private:
  explicit EmbeddedCloudClient(std::unique_ptr<::cloud::CloudApi> api);
  struct Pending;
  void Work();

  std::unique_ptr<::cloud::CloudApi> api_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::unique_ptr<Pending>> queued_;
  bool changed_ = false;  // a listened document changed since the worker last looked
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace platform::cloud
