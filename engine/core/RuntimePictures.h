#pragma once
// Pictures that arrive while the game runs (downloaded profile pictures, logos), kept in memory
// as their PNG bytes under resource paths of their own, "Runtime/<stem>/<n>", which an Image's
// sprite names like any other picture. Each Add gives a new path, so a replaced picture is drawn
// afresh. One set per device, for the run.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class RuntimePictures {
 public:
  static constexpr std::string_view kPrefix = "Runtime/";
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;

  static RuntimePictures& Current();

  // The path of the picture, or empty when the bytes are not a PNG or are too large.
  std::string Add(std::string_view stem, std::string png);
  // The bytes under a path, or none.
  const std::string* Find(std::string_view path) const;
  std::size_t Size() const { return pictures_.size(); }

  static bool LooksLikePng(std::string_view bytes);

 private:
  std::map<std::string, std::string, std::less<>> pictures_;
  std::size_t added_ = 0;
};

}  // namespace engine
