#pragma once
// The social network stand-in's profile pictures: a head-and-shoulders silhouette on a colour
// taken from the user id, so each user keeps one recognisable picture. Encoded as PNG.
#include <string>
#include <string_view>

namespace cloud {

inline constexpr int kStandInPictureSize = 128;

std::string StandInPicturePng(std::string_view userId);

}  // namespace cloud
