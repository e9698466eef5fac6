#pragma once
// The run's one cloud client, on the object that holds the player's services: it polls the client
// every frame and asks the server's time once (the server clock of the run). The client is the HTTP
// kind when the engine setting "CloudServer" names a server ("host:port" or a full address), and
// otherwise the embedded kind on "Cloud.sqlite" in the data directory, so a fresh install works
// offline with no set-up. Usage events go to a configured server only (see CloudAnalytics).
#include <filesystem>
#include <memory>
#include <string>

#include "accounts/time/ServerDataTimeHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Result.h"
#include "engine/core/Singleton.h"
#include "platform/cloud/CloudClient.h"

namespace quorrel {

inline constexpr const char* kCloudServerSetting = "CloudServer";
// The embedded backend's remote configuration values, a JSON object the operator may put in the
// data directory; read at every fetch, the in-app defaults without it.
inline constexpr const char* kEmbeddedRemoteConfigFile = "RemoteConfig.json";

// The base address of a configured server ("http://" added to a bare "host:port"), or empty.
std::string CloudServerAddress(const std::string& setting);
// The client for this run as the comment above says.
engine::Result<std::unique_ptr<platform::cloud::CloudClient>> OpenCloudClient(const std::string& serverSetting,
                                                                            const std::filesystem::path& dataDir);

// A clone shares the run's client: there is one per run.
class CloudConnection final : public engine::Cloneable<CloudConnection>, public engine::DeviceSingleton<CloudConnection> {
 public:
  CloudConnection(std::unique_ptr<platform::cloud::CloudClient> client, bool serverConfigured);

  platform::cloud::CloudClient& Client() { return *client_; }
  const std::shared_ptr<platform::cloud::CloudClient>& SharedClient() const { return client_; }
  const std::shared_ptr<ServerDataTimeHandler>& Time() const { return time_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<platform::cloud::CloudClient> client_;
  std::shared_ptr<ServerDataTimeHandler> time_;
  bool sendsEvents_;
};

}  // namespace quorrel
