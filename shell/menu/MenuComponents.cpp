/*
 * Registers the menu's screen components together with the mode and sound components, once per
 * process however often and from whichever thread it is called.
 */
#include "shell/menu/MenuComponents.h"

#include <mutex>

#include "engine/ui/TemplateComponents.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/OptionsUI.h"
#include "shell/menu/TitleBarUI.h"
#include "shell/modes/ModeComponents.h"
#include "shell/sound/SoundComponents.h"

namespace quorrel {

void RegisterMenuComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterModeComponents();
    RegisterSoundComponents();  // the options screen holds the audio settings
    using engine::TemplateComponents;
    // The reader only copies the paths; finding the loader objects is left to the menu.
    TemplateComponents::Register<MainMenuUI>("MainMenuUI", [](MainMenuUI& menu, engine::TemplateFields& fields) {
      fields.Read("loaders", menu.loaderPaths);
    });
    TemplateComponents::Register<TitleBarUI>("TitleBarUI");
    TemplateComponents::Register<OptionsUI>("OptionsUI");
  });
}

}  // namespace quorrel
