/*
 * Fills one row of the room list from a host's announcement and passes a tap on "Join" to onJoin.
 * SetData runs for the first announcement and again for later ones: the first fixes the room, name
 * and avatar, while the rules are written anew on each successful read. Child objects are looked
 * up by name, and a missing one is skipped.
 */
#include "lan/screens/HostedRoomElement.h"

#include <string>

#include "common/StringFormatMethods.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "multiplayer/seats/SeatProfileLook.h"
#include "multiplayer/RoomType.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

constexpr int kShownNameLength = 16;

// Gives an empty string for a missing key or a value of another type, where a plain get would
// throw on data that came from the network.
std::string TextField(const nlohmann::json& map, const char* key) {
  const auto found = map.find(key);
  return found != map.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void HostedRoomElement::Awake() {
  engine::BindButtons(
      gameObject(),
      [this](const engine::GameObject& control) {
        if (control.Name() == "Join" && onJoin) onJoin(*this);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

engine::Text* HostedRoomElement::TextAt(const char* name) const {
  engine::GameObject* object = gameObject().Find(name);
  return object ? object->GetComponent<engine::Text>() : nullptr;
}

bool HostedRoomElement::SetData(const NetworkBroadcastResult& result) {
  auto parsed = engine::ParseBoundedJson(result.broadcastData, engine::kReceivedJsonLimits);
  // Returns before anything is changed, so a bad announcement leaves the row as it was.
  if (!parsed || !parsed.value().is_object()) return false;
  Announcement = std::move(parsed.value());
  if (!hasRoom_) {
    hasRoom_ = true;
    Room = result;
    const SeatProfileLook look = ReadSeatProfile(Announcement);
    if (engine::Text* name = TextAt("HostName")) name->text = StringFormatMethods::GetShortString(look.name, kShownNameLength);
    if (engine::GameObject* avatar = gameObject().Find("Avatar")) {
      if (auto* picture = avatar->GetComponent<engine::Image>()) picture->sprite = look.avatarSprite;
    }
  }
  const std::string type = TextField(Announcement, "T");
  if (engine::Text* gameType = TextAt("GameType")) gameType->text = std::string(GetGameType(type));
  if (engine::Text* teamType = TextAt("TeamType")) teamType->text = std::string(GetTeamType(type));
  return true;
}

}  // namespace quorrel
