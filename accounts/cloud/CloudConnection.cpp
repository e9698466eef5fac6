/*
 * Chooses the cloud client for a run and ties it to a component's life. An empty setting opens the
 * embedded client on a database file, any other an HTTP client. The component then polls the
 * client each frame, asks for the time once at start, and connects usage events only when it was
 * told that a server is configured.
 */
#include "accounts/cloud/CloudConnection.h"

#include "accounts/cloud/CloudAnalytics.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "platform/cloud/EmbeddedCloudClient.h"
#include "platform/cloud/HttpCloudClient.h"

namespace quorrel {

std::string CloudServerAddress(const std::string& setting) {
  if (setting.empty()) return {};
  if (setting.starts_with("http://") || setting.starts_with("https://")) return setting;
  return "http://" + setting;
}

engine::Result<std::unique_ptr<platform::cloud::CloudClient>> OpenCloudClient(const std::string& serverSetting,
                                                                            const std::filesystem::path& dataDir) {
  const std::string address = CloudServerAddress(serverSetting);
  if (!address.empty()) return std::unique_ptr<platform::cloud::CloudClient>(
                            std::make_unique<platform::cloud::HttpCloudClient>(address));
  ::cloud::ServerSettings settings;
  settings.remoteConfigFile = dataDir / kEmbeddedRemoteConfigFile;
  auto embedded = platform::cloud::EmbeddedCloudClient::Open(dataDir / "Cloud.sqlite", std::move(settings));
  if (!embedded) return embedded.error();
  return std::unique_ptr<platform::cloud::CloudClient>(std::move(embedded).value());
}

// The time handler's clock function looks up the current device at each call, so a device must be
// current whenever it runs.
CloudConnection::CloudConnection(std::unique_ptr<platform::cloud::CloudClient> client, bool serverConfigured)
    : client_(std::move(client)),
      time_(std::make_shared<ServerDataTimeHandler>([] { return engine::Device::Current().GetClock().RealTime(); })),
      sendsEvents_(serverConfigured) {}

void CloudConnection::Awake() {
  RegisterInstance(this);
  if (sendsEvents_) ConnectAnalyticsToCloud(*client_);
}

// The callback holds its own share of the time handler and does not capture this, so it does not
// depend on the component still existing when the answer comes.
void CloudConnection::Start() {
  // One time request per run; without an answer the server date stays unknown for the run.
  client_->FetchTime([time = time_](const platform::cloud::CloudAnswer& answer) {
    auto& log = engine::Device::Current().GetLog();
    if (answer.failed) {
      log.Error("The server time could not be fetched: " + answer.error);
    } else if (!time->TakeAnswerDate(answer.date)) {
      log.Error("The server's answer has no readable date: " + engine::QuoteForLog(answer.date));
    }
  });
}

void CloudConnection::Update() { client_->Poll(); }

void CloudConnection::OnDestroy() {
  // The event sender must not outlive the client it sends through.
  if (sendsEvents_) DisconnectAnalyticsFromCloud();
  ClearInstance(this);
}

}  // namespace quorrel
