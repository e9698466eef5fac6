#pragma once
// The four profile displays of a lobby or play-again screen, by seat on this device. Each seat
// element "SeatK" holds "Avatar" (its picture), "Avatar/Frame", a name and a level label; a seat nobody
// holds yet shows the waiting look. Profiles come from other devices and are checked before they
// are drawn (SeatProfileLook).
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "table/match/OnlinePlayerData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace quorrel {

// Where a seat element keeps its name and level labels.
struct SeatDisplayPaths {
  const char* name = "Name";
  const char* level = "Level";
};

class SeatProfilesView {
 public:
  static constexpr const char* kWaitingName = "Waiting...";
  static constexpr int kNameLength = 12;

  // Finds the seat elements under seatsRoot (none: nothing is drawn).
  void Bind(engine::GameObject* seatsRoot, SeatDisplayPaths paths = {});
  // A null profile shows the waiting look.
  void Show(int seat, const nlohmann::json& profile);
  // Each seat at its seat on this device; bot seats keep the waiting look when botsWaiting is set.
  void ShowSeats(const std::vector<OnlinePlayerData>& seats, bool botsWaiting);
  void Clear();

 private:
  struct Display {
    engine::Image* avatar = nullptr;
    engine::Image* frame = nullptr;
    engine::Text* name = nullptr;
    engine::Text* level = nullptr;
  };
  std::array<Display, 4> displays_{};
};

}  // namespace quorrel
