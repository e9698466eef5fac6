/*
 * Turns a task's destination into the opening of a screen or a click on a main-menu button looked
 * up by name.
 */
#include "progression/tasks/TaskDestinations.h"

#include <string>

#include "economy/rewards/RewardMiniGame.h"
#include "engine/core/Device.h"
#include "engine/ui/Button.h"
#include "shell/menu/MainMenuUI.h"
#include "shell/menu/OptionsUI.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {

namespace {

// A missing menu, control or button component all end in the same logged error, and nothing is
// clicked.
void PressMenuButton(const std::string& name) {
  MainMenuUI* menu = MainMenuUI::Instance();
  engine::GameObject* control = menu ? menu->gameObject().FindDeep(name) : nullptr;
  engine::Button* button = control ? control->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::DeviceLog().Error("Daily tasks: the main menu has no button " + name);
    return;
  }
  button->Click();
}

}  // namespace

void GoTo(const TaskGoTo& place) {
  ScreenOpeners& openers = ScreenOpeners::Current();
  // There is no default case: a destination added to the enum does nothing here until it gets its
  // own case. The results of the openers are dropped, so a screen that fails to open is not
  // reported from here.
  switch (place.destination) {
    case TaskDestination::MenuButton: PressMenuButton(place.menuButton); break;
    case TaskDestination::AdvertForCoins: RewardMiniGame::Show({}, CurrencyType::Coins); break;
    case TaskDestination::AdvertForCash: RewardMiniGame::Show({}, CurrencyType::Cash); break;
    case TaskDestination::EventsScreen: (void)openers.Open(ScreenOpeners::kEvents); break;
    case TaskDestination::OptionsScreen: (void)OptionsUI::ShowUI(); break;
    case TaskDestination::SpinWheel: (void)openers.Open(ScreenOpeners::kSpinWheel); break;
  }
}

}  // namespace quorrel
