/*
 * Registers five component types with the engine's templates, each under a fixed name and three of
 * them with a reader that copies template fields into the component's members.
 */
#include "shell/screens/ScreenComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "shell/screens/ButtonExtraEvents.h"
#include "shell/screens/ButtonToggler.h"
#include "shell/screens/CountAnimation.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/UIScaler.h"

namespace quorrel {

void RegisterScreenComponents() {
  static std::once_flag once;
  // Threads that arrive together wait here until the one registration has finished, so none of
  // them returns with only some of the names known.
  std::call_once(once, [] {
    using engine::TemplateComponents;
    using engine::TemplateFields;
    TemplateComponents::Register<PopupUI>("PopupUI", [](PopupUI& popup, TemplateFields& fields) {
      fields.Read("shouldDestroyOnAnyButton", popup.shouldDestroyOnAnyButton);
    });
    TemplateComponents::Register<CountAnimation>("CountAnimation", [](CountAnimation& count, TemplateFields& fields) {
      fields.Read("prefix", count.prefix).Read("postfix", count.postfix);
    });
    TemplateComponents::Register<UIScaler>("UIScaler", [](UIScaler& scaler, TemplateFields& fields) {
      fields.Read("baseWidth", scaler.baseWidth);
    });
    // These two pass no reader, so no template field is read for them here.
    TemplateComponents::Register<ButtonExtraEvents>("ButtonExtraEvents");
    TemplateComponents::Register<ButtonToggler>("ButtonToggler");
  });
}

}  // namespace quorrel
