#include "collections/themes/ThemeSetterGraphics.h"

#include "collections/themes/ThemeGraphicsMapper.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/Text.h"

namespace quorrel {

void ThemeSetterGraphics::Awake() {
  // An element made while the default theme is in force shows its template's own look; applying
  // the default record once still makes it right when the template and the record differ.
  SetTheme();
}

void ThemeSetterGraphics::SetTheme() {
  ThemeSetter::SetTheme();
  const auto& mappers = DeviceThemeMappers(mapperObject);
  if (!mappers) return;
  const ThemeGraphicsMapper& mapper = MapperFor(mappers.value(), type);
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    if (mapper.sprite) image->sprite = *mapper.sprite;
    if (mapper.color) image->color = *mapper.color;
  } else if (auto* text = gameObject().GetComponent<engine::Text>(); text && mapper.color) {
    text->color = *mapper.color;
  }
}

void RegisterThemeComponents() {
  engine::TemplateComponents::Register<ThemeSetterGraphics>(
      "ThemeSetterGraphics", [](ThemeSetterGraphics& setter, engine::TemplateFields& fields) {
        fields.Read("mapperObject", setter.mapperObject);
      });
}

}  // namespace quorrel
