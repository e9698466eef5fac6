#pragma once
// How a themed element looks under each theme: an authored list of records, one data file per
// kind of element ("Data/Themes/..."). A record gives, for one theme, the element's picture and
// colour; a part left out is not changed.
//
//   [{"theme": "Default", "sprite": "Table/Felt"}, {"theme": "Dark", "sprite": "Table/Felt_Dark"}]
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Enums.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace quorrel {

struct ThemeGraphicsMapper {
  ThemeType theme = ThemeType::Default;
  std::optional<std::string> sprite;
  std::optional<engine::Color> color;
};

// At least one record; colours as "#RRGGBB" or "#RRGGBBAA".
engine::Result<std::vector<ThemeGraphicsMapper>> ParseThemeMappers(std::string_view json, std::string_view path);
// A mapper file of this device's resources, read once.
const engine::Result<std::vector<ThemeGraphicsMapper>>& DeviceThemeMappers(std::string_view path);
// The first record for the theme, or the first record when none is for it.
const ThemeGraphicsMapper& MapperFor(const std::vector<ThemeGraphicsMapper>& mappers, ThemeType theme);

}  // namespace quorrel
