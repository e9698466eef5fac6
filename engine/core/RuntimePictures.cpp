/*
 * Stores PNG bytes under numbered paths for the current device, checking only their size and
 * header, not whether they decode.
 */
#include "engine/core/RuntimePictures.h"

#include "engine/core/Device.h"

namespace engine {

RuntimePictures& RuntimePictures::Current() { return Device::Current().Static<RuntimePictures>(); }

bool RuntimePictures::LooksLikePng(std::string_view bytes) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
  // The 8-byte signature is followed by a 25-byte IHDR chunk, so a picture needs more than 33
  // bytes. The chunk's type comes after its 4-byte length, at offset 12.
  return bytes.size() > kSignature.size() + 25 && bytes.starts_with(kSignature) && bytes.substr(12, 4) == "IHDR";
}

std::string RuntimePictures::Add(std::string_view stem, std::string png) {
  if (png.size() > kMaxBytes || !LooksLikePng(png)) return {};
  // The counter is shared by all stems, so paths never repeat: "Runtime/a/1" may be followed by
  // "Runtime/b/2".
  std::string path = std::string(kPrefix) + std::string(stem) + "/" + std::to_string(++added_);
  pictures_.insert_or_assign(path, std::move(png));
  return path;
}

const std::string* RuntimePictures::Find(std::string_view path) const {
  const auto found = pictures_.find(path);
  return found == pictures_.end() ? nullptr : &found->second;
}

}  // namespace engine
