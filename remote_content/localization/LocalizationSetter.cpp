#include "remote_content/localization/LocalizationSetter.h"

#include <mutex>

#include "engine/core/GameObject.h"
#include "engine/ui/TemplateComponents.h"
#include "engine/ui/TemplateLibrary.h"
#include "remote_content/localization/LanguageTable.h"
#include "remote_content/localization/LocalizationController.h"

namespace quorrel {

void LocalizationSetter::Awake() {
  label_ = gameObject().GetComponent<engine::Text>();
  if (!label_) return;
  if (key.empty()) key = LanguageKeyOf(label_->text);  // a template's own setter names no key
  english_ = LabelTextOf(key);
  // A screen that set its own text before this woke owns the label; a copy of a followed label
  // (a list row) shows what its original's setter put there.
  following_ = label_->text == english_ || (!shown_.empty() && label_->text == shown_);
  shown_ = label_->text;
  Apply();
}

void LocalizationSetter::Update() {
  if (!label_ || !following_) return;
  if (label_->text != shown_) {
    following_ = false;
    return;
  }
  Apply();
}

void LocalizationSetter::Follow(std::string_view englishText) {
  key = LanguageKeyOf(englishText);
  english_ = std::string(englishText);
  following_ = label_ != nullptr;
  language.clear();  // apply now, whichever language is in force
  Apply();
}

void LocalizationSetter::Apply() {
  const LocalizationController* controller = LocalizationController::Instance();
  const std::string& current = controller ? controller->Language() : std::string("en");
  if (!label_ || !following_ || current == language) return;
  language = current;
  const auto translated = controller ? controller->TextFor(key) : std::nullopt;
  label_->text = translated ? prefix + *translated + suffix : english_;
  shown_ = label_->text;
}

void SetLocalizedText(engine::Text& label, std::string_view englishText) {
  auto* setter = label.gameObject().GetComponent<LocalizationSetter>();
  if (!setter) setter = &label.gameObject().AddComponent<LocalizationSetter>();
  label.text = std::string(englishText);
  setter->Follow(englishText);
}

namespace {

void GiveLabelsSetters(engine::GameObject& object) {
  const auto* label = object.GetComponent<engine::Text>();
  if (label && !label->text.empty() && !object.GetComponent<LocalizationSetter>()) {
    object.AddComponent<LocalizationSetter>().key = LanguageKeyOf(label->text);
  }
  for (const auto& child : object.Children()) GiveLabelsSetters(*child);
}

}  // namespace

void InstallLocalization(engine::Device& device) {
  // The component registry is process-wide; devices on other threads may be reading templates.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::TemplateComponents::Register<LocalizationSetter>(
        "LocalizationSetter", [](LocalizationSetter& setter, engine::TemplateFields& fields) {
          fields.Read("key", setter.key);
          fields.Read("prefix", setter.prefix);
          fields.Read("suffix", setter.suffix);
        });
  });
  engine::TemplateLibrary::Of(device).SetPrototypeFinisher(GiveLabelsSetters);
}

}  // namespace quorrel
