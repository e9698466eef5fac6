#include "engine/ui/BuiltinTemplateComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
void ReadGraphic(Graphic& graphic, TemplateFields& fields) {
  fields.Read("color", graphic.color).Read("raycastTarget", graphic.raycastTarget);
}

void ReadUnitInterval(TemplateFields& fields, std::string_view key, float& out) {
  fields.Read(key, out);
  if (out < 0 || out > 1) fields.Fail(key, "must be between 0 and 1");
}
}  // namespace

void RegisterBuiltinTemplateComponents(const std::function<void(std::string, TemplateComponents::Factory)>& add) {
  using T = TemplateComponents;
  add("Canvas", T::FactoryOf<Canvas>([](Canvas& canvas, TemplateFields& fields) {
        fields.Read("referenceResolution", canvas.referenceResolution);
      }));
  add("Image", T::FactoryOf<Image>([](Image& image, TemplateFields& fields) {
        ReadGraphic(image, fields);
        fields.Read("sprite", image.sprite)
            .Read("fillMethod", image.fillMethod,
                  {{"None", Image::FillMethod::None}, {"Radial360", Image::FillMethod::Radial360}})
            .Read("preserveAspect", image.preserveAspect);
        ReadUnitInterval(fields, "fillAmount", image.fillAmount);
      }));
  add("Text", T::FactoryOf<Text>([](Text& text, TemplateFields& fields) {
        ReadGraphic(text, fields);
        fields.Read("text", text.text)
            .Read("fontSize", text.fontSize)
            .Read("alignment", text.alignment,
                  {{"TopLeft", TextAlignment::TopLeft},
                   {"Top", TextAlignment::Top},
                   {"TopRight", TextAlignment::TopRight},
                   {"Left", TextAlignment::Left},
                   {"Center", TextAlignment::Center},
                   {"Right", TextAlignment::Right},
                   {"BottomLeft", TextAlignment::BottomLeft},
                   {"Bottom", TextAlignment::Bottom},
                   {"BottomRight", TextAlignment::BottomRight}})
            .Read("richText", text.richText)
            .Read("bold", text.bold);
        if (text.fontSize <= 0) fields.Fail("fontSize", "must be above 0");
      }));
  add("Button", T::FactoryOf<Button>([](Button& button, TemplateFields& fields) {
        fields.Read("interactable", button.interactable);
      }));
  add("CanvasGroup", T::FactoryOf<CanvasGroup>([](CanvasGroup& group, TemplateFields& fields) {
        ReadUnitInterval(fields, "alpha", group.alpha);
        fields.Read("interactable", group.interactable).Read("blocksRaycasts", group.blocksRaycasts);
      }));
  add("RectMask", T::FactoryOf<RectMask>({}));
}

}  // namespace engine
