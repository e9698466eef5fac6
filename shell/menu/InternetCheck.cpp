/*
 * Answers without waiting: false is returned while the popup is still open, so the player has to
 * repeat the action.
 */
#include "shell/menu/InternetCheck.h"

#include "shell/menu/PlatformServices.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

bool CheckInternetOrShowPopup() {
  if (PlatformServices::Current().IsInternetReachable()) return true;
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) popup->SetData(kNoInternetTitle, kNoInternetMessage);
  return false;
}

}  // namespace quorrel
