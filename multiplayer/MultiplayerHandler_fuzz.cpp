// Feeds arbitrary messages to a connection's dispatch: the bytes parsed as JSON when they are, and
// a structured envelope built from them, so that the payload checks are reached as well as the
// envelope checks. Dispatch must never crash, hang or throw.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/testing/FuzzDevice.h"
#include "multiplayer/MultiplayerHandler.h"

namespace {

using Json = nlohmann::json;

// A connection that sends nowhere; its kind flips between the chat service and the LAN.
class SilentConnection final : public engine::Cloneable<SilentConnection, quorrel::MultiplayerHandler> {
 public:
  bool lan = false;
  std::string MultiplayerType() const override { return lan ? "LAN" : "Chat"; }
  std::vector<std::string> PlayersInRoom() const override { return {"me", "ann"}; }
};

struct Fixture {
  engine::FuzzDevice fuzz{"multiplayer"};
  SilentConnection* connection = &fuzz.device().GetWorld().Create("Connection").AddComponent<SilentConnection>();
  Fixture() {
    connection->UserId = "me";
    // Subscribers that read the payloads the way receivers will.
    auto read = [](const std::string&, const Json& payload) { (void)payload.dump(); };
    auto& events = quorrel::MultiplayerHandler::Events();
    for (auto* event : {&events.OnGameDataEvent, &events.OnProfileDataEvent, &events.OnFullGameDataEvent,
                        &events.OnUserDetailsEvent, &events.OnLoadSceneEvent}) {
      event->Subscribe(read);
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto& connection = *fixture.connection;
  connection.lan = (data[0] & 1) != 0;
  connection.MasterUserId = (data[0] & 2) != 0 ? "me" : "";
  const std::string sender = (data[0] & 4) != 0 ? "me" : "ann";

  const Json parsed = Json::parse(bytes.substr(1), nullptr, /*allow_exceptions=*/false);
  if (!parsed.is_discarded()) {
    connection.HandleMessage(sender, parsed);
    // The same value as the payload of every command class and letter.
    static constexpr std::string_view kClasses = "QRG";
    static constexpr std::string_view kLetters = "DIECSOHJLFZMTPYXK";
    const char type = kClasses[(data[0] >> 3) % kClasses.size()];
    const char what = kLetters[(data[0] >> 5) % kLetters.size()];
    connection.HandleMessage(sender, Json{{"T", std::string(1, type)}, {"W", std::string(1, what)}, {"D", parsed}});
  }
  // Raw bytes as texts in the envelope: not necessarily UTF-8.
  connection.HandleMessage(std::string(bytes.substr(0, 8)), Json{{"T", "R"}, {"W", "Z"}, {"D", {{"M", std::string(bytes)}}}});
  return 0;
}
