/*
 * Ties the component names used in templates to the account screen classes.
 */
#include "accounts/screens/AccountScreens.h"

#include "accounts/screens/EditNameUI.h"
#include "accounts/screens/LoginUI.h"
#include "accounts/screens/ProfileDisplayUI.h"
#include "accounts/screens/ProfileUI.h"
#include "accounts/screens/RegistrationUI.h"
#include "accounts/screens/StatsUI.h"
#include "engine/ui/TemplateComponents.h"

namespace quorrel {

// The strings are looked up by name, so they must match the templates exactly. A new account
// screen needs its own line here before its template is created.
void RegisterAccountComponents() {
  engine::TemplateComponents::Register<ProfileUI>("ProfileUI");
  engine::TemplateComponents::Register<ProfileDisplayUI>("ProfileDisplayUI");
  engine::TemplateComponents::Register<StatsUI>("StatsUI");
  engine::TemplateComponents::Register<LoginUI>("LoginUI");
  engine::TemplateComponents::Register<RegistrationUI>("RegistrationUI");
  engine::TemplateComponents::Register<EditNameUI>("EditNameUI");
}

}  // namespace quorrel
