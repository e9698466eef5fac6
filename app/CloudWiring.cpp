#include "app/CloudWiring.h"

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "shell/menu/ServerClock.h"

namespace quorrel {

namespace {

// The menu's view of the run's server time. The menu's once-a-day check passes false: the
// preferences are wiped at sign-out, and true would hand out a bonus at every new sign-in.
class CloudServerClock final : public ServerClock {
 public:
  explicit CloudServerClock(std::shared_ptr<ServerDataTimeHandler> time) : time_(std::move(time)) {}
  bool IsDateFetched() const override { return time_->IsDateFetched(); }
  std::chrono::sys_seconds Now() const override { return time_->Now(); }
  bool IsNewDay() const override { return time_->IsNewDay(false); }

 private:
  std::shared_ptr<ServerDataTimeHandler> time_;
};

}  // namespace

void ConnectCloud(engine::GameObject& services) {
  const std::string setting = engine::Device::Current().Settings().GetString(kCloudServerSetting);
  auto client = OpenCloudClient(setting, engine::Device::Current().DataDir());
  if (!client) {
    engine::DeviceLog().Error("The cloud client could not be opened: " + client.error().message);
    return;
  }
  auto& connection = services.AddComponent<CloudConnection>(std::move(client).value(), !setting.empty());
  ServerClock::Install(std::make_shared<CloudServerClock>(connection.Time()));
}

}  // namespace quorrel
