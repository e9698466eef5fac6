#pragma once
// Keeps a label in the language in force. Every template label with a text gets one whose key is
// that English text; code that builds a label's text calls SetLocalizedText. When the language
// changes, the label shows prefix + the table's text + suffix, or its English text when the table
// lacks the key (never a blank or a key). Once code writes something else into the label (a
// count, a name), the setter leaves that label alone until SetLocalizedText gives it a new text.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {
class Device;
class GameObject;
}  // namespace engine

namespace quorrel {

class LocalizationSetter final : public engine::Cloneable<LocalizationSetter> {
 public:
  std::string key;
  std::string prefix;
  std::string suffix;
  std::string language{"en"};  // the language last applied

  // Code gives the label a new English text, shown at once in the language in force.
  void Follow(std::string_view englishText);

  void Awake() override;
  void Update() override;

 private:
  void Apply();

  engine::Text* label_ = nullptr;
  std::string english_;  // what the label shows where the table has no entry
  std::string shown_;    // what this setter last put into the label
  bool following_ = false;
};

void SetLocalizedText(engine::Text& label, std::string_view englishText);

// Registers "LocalizationSetter" as a template component and makes every template of the device
// give its labels one. Call before the device reads its first template.
void InstallLocalization(engine::Device& device);

}  // namespace quorrel
