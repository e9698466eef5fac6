// Feeds arbitrary bytes, as a stored or downloaded block map, to every collection handler: it
// must load without crashing, keep its selections within their limits, and what it then saves
// must load back to the same saved form.
#include <cstdint>
#include <string_view>

#include "accounts/profile/UserData.h"
#include "collections/handlers/AvatarFrameHandler.h"
#include "collections/handlers/ChatMessageHandler.h"
#include "collections/handlers/DeckBackHandler.h"
#include "collections/handlers/EmoticonsHandler.h"
#include "collections/handlers/ProfileAvatarHandler.h"
#include "collections/handlers/ThemesHandler.h"
#include "engine/core/World.h"
#include "engine/testing/FuzzDevice.h"

namespace {

using engine::Require;

// One device carrying the handlers under test. fuzz must stay declared before services, because
// members are initialised in declaration order and services is created in the world of that
// device.
struct Phone {
  engine::FuzzDevice fuzz{"collections"};
  engine::GameObject& services = fuzz.device().GetWorld().Create("Services");
  Phone() {
    services.AddComponent<quorrel::ProfileAvatarHandler>();
    services.AddComponent<quorrel::ChatMessageHandler>();
    services.AddComponent<quorrel::EmoticonsHandler>();
    services.AddComponent<quorrel::DeckBackHandler>();
    services.AddComponent<quorrel::ThemesHandler>();
    services.AddComponent<quorrel::AvatarFrameHandler>();
  }
};

// Compares the second save with the first, not with the input, because loading may drop elements:
// an "ES" list of "6", "6" loads as one 6, and from then on the saved form must not change.
template <class Handler>
void RoundTrip(Handler& handler, const quorrel::UserData& data) {
  handler.SetPurchasedData(&data);
  const quorrel::UserData saved = handler.GetPurchasedData();
  handler.SetPurchasedData(&saved);
  Require(handler.GetPurchasedData() == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // Static, so the device is built on the first call only and the handlers carry over from one
  // input to the next.
  static Phone phone;
  const auto parsed = quorrel::ParseMap(std::string_view(reinterpret_cast<const char*>(bytes), size));
  // Bytes that do not parse as a block map are an expected input, not a failure.
  if (!parsed) return 0;
  const quorrel::UserData& data = parsed.value();
  RoundTrip(*quorrel::EmoticonsHandler::Instance(), data);
  // Checked on what the round trip left behind, which is the state loaded from the saved form.
  Require(quorrel::EmoticonsHandler::Instance()->choice.selected.size() <= quorrel::EmoticonsHandler::maxAllowed);
  RoundTrip(*quorrel::ChatMessageHandler::Instance(), data);
  Require(quorrel::ChatMessageHandler::Instance()->choice.selected.size() <= quorrel::ChatMessageHandler::maxAllowed);
  RoundTrip(*quorrel::DeckBackHandler::Instance(), data);
  RoundTrip(*quorrel::AvatarFrameHandler::Instance(), data);
  RoundTrip(*quorrel::ThemesHandler::Instance(), data);
  RoundTrip(*quorrel::ProfileAvatarHandler::Instance(), data);
  return 0;
}
