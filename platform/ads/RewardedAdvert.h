#pragma once
// The advertising service's rewarded video, as a stand-in of our own that behaves like a hosted
// one: an advert loads for a unit id (after a short wait, or fails with a message), is shown full
// screen for its length with a close button that appears only after a while, and reports loaded,
// failed to load, opening, user earned reward and closed, in that order, on the main thread. The
// reward comes only when the advert has played to its end; closing it earlier forfeits it.
//
// One advert object serves one show: after it closed it must be loaded again.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class Device;
class GameObject;
}  // namespace engine

namespace platform::ads {

struct AdvertRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

struct AdvertEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& message)> onFailedToLoad;
  std::function<void()> onOpening;
  std::function<void(const std::string& type, double amount)> onUserEarnedReward;
  std::function<void()> onClosed;
};

// How the stand-in behaves on a device (tests change it before loading).
struct AdvertBehaviour {
  double loadSeconds = 0.5;
  bool fills = true;             // false: every load fails with "No fill"
  double lengthSeconds = 15;     // the reward comes when it has played this long
  double closeAfterSeconds = 5;  // the close button appears then
  bool reportsClose = true;      // false: a broken service that never says it closed

  static AdvertBehaviour& Of(engine::Device& device);
};

// Unit ids this service issues start with this.
inline constexpr std::string_view kUnitIdPrefix = "quorrel-rewarded-";

class RewardedAdvert {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/Adverts/RewardedAdvert";

  RewardedAdvert(std::string unitId, AdvertEvents events);
  ~RewardedAdvert();
  RewardedAdvert(const RewardedAdvert&) = delete;
  RewardedAdvert& operator=(const RewardedAdvert&) = delete;

  // Starts loading; the result arrives as onLoaded or onFailedToLoad. Ignored while one is loading
  // or showing.
  void Load(const AdvertRequest& request);
  bool IsLoaded() const { return state_ == State::Loaded; }
  // Opens the advert full screen when it is loaded; nothing otherwise.
  void Show();
  bool IsShowing() const { return state_ == State::Showing; }
  // The background colour the last request asked for ("color_bg", six hex digits).
  const std::string& BackgroundColour() const { return background_; }

  // Advances the advert; its owner calls this once per frame.
  void Tick(double realDelta);

 private:
  enum class State { Empty, Loading, Loaded, Showing, Closed };
  void Open();
  void Close();
  void UpdateView();

  std::string unitId_;
  AdvertEvents events_;
  State state_ = State::Empty;
  double elapsed_ = 0;
  bool rewarded_ = false;
  bool closePressed_ = false;
  std::string background_ = "000000";
  std::string loadProblem_;
  engine::Ref<engine::GameObject> view_;
};

}  // namespace platform::ads
