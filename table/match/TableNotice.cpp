/*
 * Shows a title-only popup and waits on it, so an awaiting turn step resumes once the popup
 * closes.
 */
#include "table/match/TableNotice.h"

#include "shell/screens/PopupUI.h"

namespace quorrel {

engine::Routine ShowTableNotice(std::string title, std::string text, double seconds) {
  PopupUI* popup = PopupUI::ShowUI(PopupType::PopupTitleOnly);
  if (!popup) co_return;
  popup->SetData(title, text).DestroyAfter(seconds);
  co_await popup->WaitTillClose();
}

}  // namespace quorrel
