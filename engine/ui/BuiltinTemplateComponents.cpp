/*
 * Maps template component names to factories that create an element and fill its fields from the
 * template. Each factory is built from a reader, which gets the element and the TemplateFields to
 * read from. Readers for elements with a shared base first call the helper for that base, then
 * read their own fields. Range checks come after the reads and report the key at fault through
 * Fail. State that an element sets through a method, such as a slider's value, is read into a
 * local and applied at the end.
 */
#include "engine/ui/BuiltinTemplateComponents.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {
void ReadGraphic(Graphic& graphic, TemplateFields& fields) {
  fields.Read("color", graphic.color).Read("raycastTarget", graphic.raycastTarget);
}

// Both ends are accepted: 0 and 1 pass, while 1.2 is reported under the given key. The check looks
// at the element's field after the read, so it tests the value the element will really have.
void ReadUnitInterval(TemplateFields& fields, std::string_view key, float& out) {
  fields.Read(key, out);
  if (out < 0 || out > 1) fields.Fail(key, "must be between 0 and 1");
}

void ReadSelectable(Selectable& selectable, TemplateFields& fields) { fields.Read("interactable", selectable.interactable); }

// Padding is one array in the template, in the order left, right, top, bottom: [10, 20, 0, 5]
// gives left 10, right 20, top 0 and bottom 5. The array starts from the group's current padding,
// so entries that the read leaves alone are written back unchanged.
void ReadLayoutGroup(LayoutGroup& group, TemplateFields& fields) {
  std::array<float, 4> padding{group.padding.left, group.padding.right, group.padding.top, group.padding.bottom};
  fields.Read("padding", padding)
      .Read("childAlignment", group.childAlignment,
            {{"TopLeft", ChildAlignment::TopLeft},
             {"Top", ChildAlignment::Top},
             {"TopRight", ChildAlignment::TopRight},
             {"Left", ChildAlignment::Left},
             {"Center", ChildAlignment::Center},
             {"Right", ChildAlignment::Right},
             {"BottomLeft", ChildAlignment::BottomLeft},
             {"Bottom", ChildAlignment::Bottom},
             {"BottomRight", ChildAlignment::BottomRight}})
      .Read("fitContent", group.fitContent);
  group.padding = {padding[0], padding[1], padding[2], padding[3]};
}

// Spacing is read here and not in ReadLayoutGroup, because the grid has a spacing member of its
// own and reads it under the same key.
void ReadLinearLayout(LinearLayoutGroup& group, TemplateFields& fields) {
  ReadLayoutGroup(group, fields);
  fields.Read("spacing", group.spacing)
      .Read("controlChildWidth", group.controlChildWidth)
      .Read("controlChildHeight", group.controlChildHeight);
}
}  // namespace

// Hands over one name and factory per call, in the order below. The name is what a template writes
// under "components", so renaming one breaks the templates that use it.
void RegisterBuiltinTemplateComponents(const std::function<void(std::string, TemplateComponents::Factory)>& add) {
  using T = TemplateComponents;
  add("Canvas", T::FactoryOf<Canvas>([](Canvas& canvas, TemplateFields& fields) {
        fields.Read("referenceResolution", canvas.referenceResolution);
      }));
  // Takes only the shared graphic fields; a template sets nothing else on a RawImage.
  add("RawImage", T::FactoryOf<RawImage>([](RawImage& image, TemplateFields& fields) { ReadGraphic(image, fields); }));
  add("Image", T::FactoryOf<Image>([](Image& image, TemplateFields& fields) {
        ReadGraphic(image, fields);
        fields.Read("sprite", image.sprite)
            .Read("fillMethod", image.fillMethod,
                  {{"None", Image::FillMethod::None}, {"Radial360", Image::FillMethod::Radial360}})
            .Read("preserveAspect", image.preserveAspect);
        // Checked whatever the fillMethod is, so an out-of-range amount is reported even with
        // "None".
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
        // Zero is refused as well as negative sizes.
        if (text.fontSize <= 0) fields.Fail("fontSize", "must be above 0");
      }));
  // The shared reader fits as it stands, because Button derives from Selectable. It leaves
  // dimsOutOfReach at its default.
  add("Button", T::FactoryOf<Button>(ReadSelectable));
  add("Toggle", T::FactoryOf<Toggle>([](Toggle& toggle, TemplateFields& fields) {
        ReadSelectable(toggle, fields);
        // The state has no public field to read into, so it passes through a local that starts as
        // off.
        bool isOn = false;
        fields.Read("isOn", isOn).Read("graphic", toggle.graphicPath);
        toggle.SetIsOnWithoutNotify(isOn);
      }));
  add("ToggleGroup", T::FactoryOf<ToggleGroup>([](ToggleGroup& group, TemplateFields& fields) {
        fields.Read("allowSwitchOff", group.allowSwitchOff);
      }));
  add("Slider", T::FactoryOf<Slider>([](Slider& slider, TemplateFields& fields) {
        ReadSelectable(slider, fields);
        // Held back until the range and wholeNumbers are read, so that the setter works with the
        // template's settings and not the defaults. It starts at 0 even when minValue is higher.
        float value = 0;
        fields.Read("minValue", slider.minValue)
            .Read("maxValue", slider.maxValue)
            .Read("wholeNumbers", slider.wholeNumbers)
            .Read("value", value)
            .Read("fill", slider.fillPath)
            .Read("handle", slider.handlePath);
        // Equal bounds pass: 5 and 5 is accepted, a maxValue of 4 with a minValue of 5 is not.
        if (slider.maxValue < slider.minValue) fields.Fail("maxValue", "must not be below minValue");
        slider.SetValueWithoutNotify(value);
      }));
  add("InputField", T::FactoryOf<InputField>([](InputField& field, TemplateFields& fields) {
        ReadSelectable(field, fields);
        // The setter cuts to maxLength and fills the Text element by contentType, so the text must
        // wait for those fields. With maxLength 3, "hello" becomes "hel"; set any earlier, it
        // would be kept whole.
        std::string text;
        fields.Read("text", text)
            .Read("maxLength", field.maxLength)
            .Read("contentType", field.contentType,
                  {{"Standard", InputField::ContentType::Standard}, {"Password", InputField::ContentType::Password}})
            .Read("maskCharacter", field.maskCharacter)
            .Read("textComponent", field.textPath)
            .Read("placeholder", field.placeholderPath);
        // Zero passes, since it means no limit.
        if (field.maxLength < 0) fields.Fail("maxLength", "must not be negative");
        field.SetTextWithoutNotify(text);
      }));
  add("ScrollView", T::FactoryOf<ScrollView>([](ScrollView& view, TemplateFields& fields) {
        fields.Read("content", view.contentPath)
            .Read("viewport", view.viewportPath)
            .Read("horizontal", view.horizontal)
            .Read("vertical", view.vertical)
            .Read("scrollSensitivity", view.scrollSensitivity);
      }));
  // Both directions use one reader, which works on their common base, LinearLayoutGroup.
  add("HorizontalLayoutGroup", T::FactoryOf<HorizontalLayoutGroup>(ReadLinearLayout));
  add("VerticalLayoutGroup", T::FactoryOf<VerticalLayoutGroup>(ReadLinearLayout));
  add("GridLayoutGroup", T::FactoryOf<GridLayoutGroup>([](GridLayoutGroup& grid, TemplateFields& fields) {
        ReadLayoutGroup(grid, fields);
        fields.Read("cellSize", grid.cellSize).Read("spacing", grid.spacing).Read("columnCount", grid.columnCount);
        if (grid.columnCount < 0) fields.Fail("columnCount", "must not be negative");
      }));
  // The reader is empty, because the element takes no fields from a template; the same goes for
  // RectMask.
  add("SafeArea", T::FactoryOf<SafeArea>({}));
  add("CanvasGroup", T::FactoryOf<CanvasGroup>([](CanvasGroup& group, TemplateFields& fields) {
        // GroupAlpha multiplies the alphas up the tree, so a factor above 1 would undo an outer
        // fade: 0.5 times 2 is 1 again.
        ReadUnitInterval(fields, "alpha", group.alpha);
        fields.Read("interactable", group.interactable).Read("blocksRaycasts", group.blocksRaycasts);
      }));
  add("RectMask", T::FactoryOf<RectMask>({}));
}

}  // namespace engine
