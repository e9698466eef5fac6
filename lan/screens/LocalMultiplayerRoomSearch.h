#pragma once
// The rooms hosted nearby, as their announcements are heard: the host's name and the rules, live,
// a host not heard for 5 s dropped. Join connects to the host; once connected the list closes and
// the invited lobby shows the host, in LAN mode, until the host gives this player a slot; that
// lobby loads the match. Closed without joining, the device leaves the local network.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "lan/NetworkBroadcastResult.h"
#include "shell/screens/FadingUI.h"

namespace engine {
class Text;
}

namespace quorrel {

class HostedRoomElement;

class LocalMultiplayerRoomSearch
    : public engine::Cloneable<LocalMultiplayerRoomSearch, FadingUI<LocalMultiplayerRoomSearch>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/Multiplayer/LAN/LanSearch";
  static constexpr const char* kSearchingText = "Searching hosted games ";
  static constexpr const char* kNoNetworkText = "The local network cannot be used on this device.";
  static constexpr const char* kJoinFailedText = "Could not join that room. Try again.";
  static constexpr double kStatusStepSeconds = 0.5;
  // A host heard longer ago than this is not listed.
  static constexpr double kListedHostSeconds = 5;

  static LocalMultiplayerRoomSearch* ShowUI();

  LocalMultiplayerRoomSearch() = default;
  LocalMultiplayerRoomSearch(const LocalMultiplayerRoomSearch& other)
      : engine::Cloneable<LocalMultiplayerRoomSearch, FadingUI<LocalMultiplayerRoomSearch>>(other) {}

  void OnButtonPressed(const engine::GameObject& control);
  // Lists the hosts heard (every announcement, and every status step with the last map).
  void OnBroadcastEvent(const HeardHosts& map);
  void OnJoinButtonPressed(HostedRoomElement& element);

  // Listed hosts by sender address.
  std::map<std::string, HostedRoomElement*> rooms;
  HeardHosts lastData;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine StatusSteps();
  void OnJoined(bool joined, const nlohmann::json& announcement);
  void ShowStatus();
  void Close(std::function<void()> action);

  engine::Text* statusText_ = nullptr;
  engine::Text* noticeText_ = nullptr;
  engine::GameObject* hostRef_ = nullptr;
  int broadcastSubscription_ = 0;
  int dots_ = 1;
  bool listening_ = false;
  bool joining_ = false;
  bool joined_ = false;
  bool closing_ = false;
};

}  // namespace quorrel
