/*
 * Turns the catalogue's JSON text into two lists of links. LoadSoundCatalogue reads the asset and
 * passes it to ParseSoundCatalogue, which runs ParseList once for each list. Only text that does
 * not parse, or whose root is not an object, fails as a whole; lesser faults are collected as
 * messages and the remaining entries are kept.
 */
#include "shell/sound/SoundCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Device.h"
#include "shell/sound/Volume.h"

namespace quorrel {

namespace {

std::vector<SoundLink> ParseList(const nlohmann::json& document, const char* key, std::vector<std::string>& problems) {
  std::vector<SoundLink> links;
  const auto list = document.find(key);
  // A missing list is simply empty and not reported, unlike one of the wrong type.
  if (list == document.end()) return links;
  if (!list->is_array()) {
    problems.push_back(std::string("\"") + key + "\" is not a list");
    return links;
  }
  for (std::size_t i = 0; i < list->size(); ++i) {
    const auto& entry = (*list)[i];
    const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      problems.push_back(where + " is not an entry");
      continue;
    }
    const auto name = entry.find("name");
    const auto clip = entry.find("clip");
    // The order matters: get_ref throws on a value that is not a string, so is_string is tested
    // before it.
    if (name == entry.end() || !name->is_string() || name->get_ref<const std::string&>().empty() ||
        clip == entry.end() || !clip->is_string() || clip->get_ref<const std::string&>().empty()) {
      problems.push_back(where + " has no name or no clip");
      continue;
    }
    // The 1 stays when the volume is absent or not a number; a number is clamped, so 4 becomes 1.
    SoundLink link{name->get<std::string>(), clip->get<std::string>(), 1};
    if (const auto volume = entry.find("volume"); volume != entry.end()) {
      if (volume->is_number()) {
        link.volume = ClampVolume(volume->get<float>());
      } else {
        problems.push_back(where + " (\"" + link.name + "\") has a volume that is not a number");
      }
    }
    links.push_back(std::move(link));
  }
  return links;
}

}  // namespace

engine::Result<SoundCatalogue> ParseSoundCatalogue(std::string_view json, std::vector<std::string>& problems) {
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value.
  const auto document = nlohmann::json::parse(json, nullptr, false);
  if (document.is_discarded() || !document.is_object()) return engine::Error{"the sound catalogue is not a JSON object"};
  // Braces evaluate left to right, so problems in the sounds are listed before those in the
  // musics.
  return SoundCatalogue{ParseList(document, "sounds", problems), ParseList(document, "musics", problems)};
}

engine::Result<SoundCatalogue> LoadSoundCatalogue() {
  auto& log = engine::DeviceLog();
  auto text = engine::CurrentDevice().GetResources().ReadText("Data/SoundCatalogue", ".json");
  if (!text) {
    log.Error("sound: " + text.error().message);
    return text.error();
  }
  std::vector<std::string> problems;
  auto catalogue = ParseSoundCatalogue(text.value(), problems);
  if (!catalogue) log.Error("sound: " + catalogue.error().message);
  for (const auto& problem : problems) log.Warning("sound catalogue: " + problem);
  return catalogue;
}

}  // namespace quorrel
