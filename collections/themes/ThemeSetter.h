#pragma once
// The table theme in force, one per device, and the base of every themed element: an element
// compares the theme it last applied with the one in force when it is created and on every frame,
// and restyles itself when they differ, so a change shows everywhere at once, open screens
// included.
#include <string_view>

#include "common/Enums.h"
#include "engine/core/Component.h"

namespace quorrel {

class ThemeSetter : public engine::Component {
 public:
  // The preferences key that holds the name of the theme in force.
  static constexpr std::string_view kSelectedThemeKey = "SelectedTheme";

  static ThemeType Theme();
  // Every themed element restyles itself at its next frame.
  static void Theme(ThemeType theme);
  // The theme in force from "SelectedTheme": exactly one of the theme names (case matters), else
  // Default. Sends "LoadedTheme_" + name for any other theme, and the themes handler's selection
  // follows.
  static void LoadSelectedTheme();

  // The theme this element last applied.
  ThemeType type = ThemeType::Default;

  // Applies the theme in force to this element; the base only records it.
  virtual void SetTheme() { type = Theme(); }

 protected:
  ThemeSetter() = default;
  ThemeSetter(const ThemeSetter& other) = default;
  void Awake() override { Update(); }
  void Update() override {
    if (type != Theme()) SetTheme();
  }
  void AddWakeUp(engine::WakeUp&) const override {}  // a theme only changes what is drawn
};

}  // namespace quorrel
