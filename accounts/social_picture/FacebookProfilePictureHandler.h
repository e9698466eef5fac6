#pragma once
// The social network's profile pictures that stand in for an avatar (avatar id -1): fetched from
// the network's stand-in through the run's cloud client and kept for the whole run, never evicted
// nor saved. A picture is handed out as the path an Image's sprite takes (engine RuntimePictures).
// A failed download calls nothing back and caches nothing, so the next load tries again; callers
// check that an answer still belongs to what they show.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace quorrel {

class FacebookProfilePictureHandler : public engine::Cloneable<FacebookProfilePictureHandler>,
                                      public engine::DeviceSingleton<FacebookProfilePictureHandler> {
 public:
  using Completion = std::function<void(const std::string& userId, const std::string& picture)>;

  // The social network's ids are digits; anything else (it may come from other players) is never
  // put into an address.
  static bool IsValidUserId(std::string_view userId);

  // At once with the cached picture, else after a download.
  void LoadFBPicture(const std::string& userId, Completion done);
  // Downloads; a success replaces the cached picture and calls back.
  void FetchFBPicture(const std::string& userId, Completion done);
  // The cached picture's path, or empty.
  std::string Cached(const std::string& userId) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::map<std::string, std::string> fbPictures;
};

}  // namespace quorrel
