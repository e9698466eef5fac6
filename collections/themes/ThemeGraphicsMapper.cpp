/*
 * Reads lists of per-theme sprites and colours from JSON and finds the record for a theme.
 * DeviceThemeMappers loads a file once per device and keeps the outcome, and ParseThemeMappers
 * rejects the whole file at its first fault. It also refuses an empty list, which MapperFor
 * depends on.
 */
#include "collections/themes/ThemeGraphicsMapper.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "accounts/profile/UserData.h"
#include "common/EnumText.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

std::optional<engine::Color> ParseColour(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // The digits are checked first because stoi would throw on "GG" and accept "+1".
  if (!std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    return std::nullopt;
  }
  // "#FF8000" gives 1, 128/255 (about 0.5) and 0, with alpha 1 as there are no eighth and ninth
  // characters.
  const auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
  return engine::Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

}  // namespace

engine::Result<std::vector<ThemeGraphicsMapper>> ParseThemeMappers(std::string_view json, std::string_view path) {
  const auto fault = [&](const std::string& what) { return engine::Error{std::string(path) + ": " + what}; };
  // With false as the last argument, malformed JSON yields a value that is no array instead of an
  // exception, so the next check reports it.
  const UserData document = UserData::parse(json, nullptr, false);
  if (!document.is_array() || document.empty()) return fault("must be a JSON list of at least one record");
  std::vector<ThemeGraphicsMapper> mappers;
  for (std::size_t i = 0; i < document.size(); ++i) {
    const UserData& record = document[i];
    const std::string where = "record " + std::to_string(i) + ": ";
    if (!record.is_object()) return fault(where + "must be an object");
    for (const auto& [key, value] : record.items()) {
      if (key != "theme" && key != "sprite" && key != "color") return fault(where + "unknown key \"" + key + "\"");
    }
    ThemeGraphicsMapper mapper;
    const auto theme = ReadText(record, "theme");
    const auto parsed = theme ? ParseEnum<ThemeType>(*theme) : std::nullopt;
    if (!parsed) return fault(where + "needs a \"theme\" naming a theme");
    mapper.theme = *parsed;
    // An absent key is allowed and leaves the field unset; a key with a wrong value is a fault.
    if (record.contains("sprite")) {
      mapper.sprite = ReadText(record, "sprite");
      if (!mapper.sprite) return fault(where + "\"sprite\" must be a text");
    }
    if (record.contains("color")) {
      const auto text = ReadText(record, "color");
      mapper.color = text ? ParseColour(*text) : std::nullopt;
      if (!mapper.color) return fault(where + "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    mappers.push_back(std::move(mapper));
  }
  return mappers;
}

const engine::Result<std::vector<ThemeGraphicsMapper>>& DeviceThemeMappers(std::string_view path) {
  struct Cache {
    std::map<std::string, engine::Result<std::vector<ThemeGraphicsMapper>>, std::less<>> files;
  };
  engine::Device& device = engine::Device::Current();
  auto& files = device.Static<Cache>().files;
  if (const auto found = files.find(path); found != files.end()) return found->second;
  auto text = device.GetResources().ReadText(path, ".json");
  auto parsed = text ? ParseThemeMappers(text.value(), path) : engine::Result<std::vector<ThemeGraphicsMapper>>(text.error());
  if (!parsed) device.GetLog().Error("Themes: " + parsed.error().message);
  // Failures are stored too, so a bad file is read and logged once. Map entries do not move on
  // later inserts, so returned references stay valid.
  return files.emplace(std::string(path), std::move(parsed)).first->second;
}

// A theme without a record gets the first one, so the list must not be empty.
const ThemeGraphicsMapper& MapperFor(const std::vector<ThemeGraphicsMapper>& mappers, ThemeType theme) {
  const auto it = std::find_if(mappers.begin(), mappers.end(), [theme](const ThemeGraphicsMapper& m) { return m.theme == theme; });
  return it == mappers.end() ? mappers.front() : *it;
}

}  // namespace quorrel
