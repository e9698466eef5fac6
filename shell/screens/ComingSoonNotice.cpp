/*
 * Shows a timed popup and remembers it per device, so that a second call returns early while the
 * first is still up.
 */
#include "shell/screens/ComingSoonNotice.h"

#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

namespace {
struct OpenNotice {
  engine::Ref<PopupUI> popup;
};
}  // namespace

void ShowComingSoonNotice() {
  OpenNotice& open = engine::CurrentDevice().Static<OpenNotice>();
  // A popup already sliding out does not count as shown, so a call then opens a new one.
  if (const PopupUI* shown = open.popup.get(); shown && !shown->IsClosing() && !shown->gameObject().IsDestroyed()) {
    return;
  }
  PopupUI* popup = PopupUI::ShowUI(PopupType::PopupTitleAndPhrase);
  if (!popup) return;
  popup->SetData(kComingSoonTitle, kComingSoonPhrase).DestroyAfter(kComingSoonSeconds);
  open.popup = popup;
}

}  // namespace quorrel
