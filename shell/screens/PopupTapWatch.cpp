#include "shell/screens/PopupTapWatch.h"

#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerInput.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {

namespace {

struct OpenPopups {
  std::vector<engine::Ref<PopupUI>> popups;
  bool installed = false;
};

void OnFrame(engine::Device& device, OpenPopups& open) {
  std::erase_if(open.popups, [](const engine::Ref<PopupUI>& popup) {
    const PopupUI* alive = popup.get();
    return !alive || alive->gameObject().IsDestroyed();
  });
  engine::PointerInput& input = engine::PointerInput::Of(device);
  if (!input.TapEndedThisFrame()) return;
  const double now = device.GetClock().RealTime();
  bool taken = false;
  const auto popups = open.popups;  // closing may open another popup
  for (const auto& popup : popups) {
    if (PopupUI* alive = popup.get(); alive && alive->OnTapEnded(now)) taken = true;
  }
  if (taken) input.ConsumeTap();
}

}  // namespace

void PopupTapWatch::Watch(engine::Device& device, PopupUI& popup) {
  OpenPopups& open = device.Static<OpenPopups>();
  if (!open.installed) {
    open.installed = true;
    engine::PointerInput::Install(device);  // so that the watch runs after this frame's delivery
    // Acts on taps alone, which come with frames of their own.
    device.AddFrameSystem(
        engine::Device::Phase::Early, [&device, &open] { OnFrame(device, open); }, [](engine::WakeUp&) {});
  }
  open.popups.emplace_back(&popup);
}

}  // namespace quorrel
