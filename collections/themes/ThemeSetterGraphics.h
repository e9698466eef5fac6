#pragma once
// A themed picture or label: under each theme it takes the picture and colour its mapper file
// gives (ThemeGraphicsMapper.h). In templates: "ThemeSetterGraphics": {"mapperObject": "Data/Themes/Felt"}.
#include <string>

#include "collections/themes/ThemeSetter.h"

namespace quorrel {

class ThemeSetterGraphics : public engine::Cloneable<ThemeSetterGraphics, ThemeSetter> {
 public:
  std::string mapperObject;  // resource path of the mapper file

  void SetTheme() override;

  ThemeSetterGraphics() = default;
  ThemeSetterGraphics(const ThemeSetterGraphics& other) = default;

 protected:
  void Awake() override;
};

// Makes "ThemeSetterGraphics" known to templates.
void RegisterThemeComponents();

}  // namespace quorrel
