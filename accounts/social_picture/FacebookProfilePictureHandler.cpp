/*
 * Fetches profile pictures by social user id and remembers the name each was registered under.
 * LoadFBPicture tries that cache first and falls back to FetchFBPicture, which asks the cloud
 * client, registers the returned PNG and fills the cache. The completion runs only when there is a
 * picture; failures end without calling it.
 */
#include "accounts/social_picture/FacebookProfilePictureHandler.h"

#include <algorithm>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimePictures.h"

namespace quorrel {

namespace {
constexpr std::size_t kMaxUserIdDigits = 20;
}

// Requires 1 to 20 characters, all from 0 to 9; a sign, space or slash fails. The id becomes part
// of the picture's name further down.
bool FacebookProfilePictureHandler::IsValidUserId(std::string_view userId) {
  return !userId.empty() && userId.size() <= kMaxUserIdDigits &&
         std::all_of(userId.begin(), userId.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void FacebookProfilePictureHandler::Awake() { RegisterInstance(this); }

void FacebookProfilePictureHandler::OnDestroy() { ClearInstance(this); }

// An empty string means not cached, which is unambiguous because empty names are never stored.
std::string FacebookProfilePictureHandler::Cached(const std::string& userId) const {
  const auto found = fbPictures.find(userId);
  return found == fbPictures.end() ? std::string() : found->second;
}

// On a cache hit done runs before this returns, so callers must be ready for it at once.
void FacebookProfilePictureHandler::LoadFBPicture(const std::string& userId, Completion done) {
  if (const std::string cached = Cached(userId); !cached.empty()) {
    if (done) done(userId, cached);
    return;
  }
  FetchFBPicture(userId, std::move(done));
}

void FacebookProfilePictureHandler::FetchFBPicture(const std::string& userId, Completion done) {
  if (!IsValidUserId(userId)) {
    engine::DeviceLog().Warning("Social picture: not a user id of the social network");
    return;
  }
  CloudConnection* connection = CloudConnection::Instance();
  if (!connection) return;
  // The reply may come after the handler is destroyed; the reference then yields null and the
  // reply is ignored.
  engine::Ref<FacebookProfilePictureHandler> self = this;
  connection->Client().FetchSocialPicture(userId, [self, userId, done = std::move(done)](const platform::cloud::CloudAnswer& answer) {
    FacebookProfilePictureHandler* handler = self.get();
    if (!handler) return;
    if (!answer.ok() || answer.png.empty()) {
      engine::DeviceLog().Warning("Social picture of " + userId + " not received: " +
                                  (answer.failed ? std::string("no answer") : "status " + std::to_string(answer.status)));
      return;
    }
    const std::string picture = engine::RuntimePictures::Current().Add("Social/" + userId, answer.png);
    if (picture.empty()) {
      engine::DeviceLog().Warning("Social picture of " + userId + " is not a picture");
      return;
    }
    // Stored before done runs, so a load from inside the callback hits the cache. A direct fetch
    // for a known id replaces its entry.
    handler->fbPictures[userId] = picture;
    if (done) done(userId, picture);
  });
}

}  // namespace quorrel
