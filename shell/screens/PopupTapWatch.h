#pragma once
// Shows the end of each tap to the open popups before any other code of the frame sees it, and
// consumes the tap while a popup is up, so that a tap closing a popup never also reaches the
// table or the screens below.
namespace engine {
class Device;
}

namespace quorrel {

class PopupUI;

class PopupTapWatch {
 public:
  // Installs the watch on the device (once; after the pointer's delivery) and adds the popup.
  static void Watch(engine::Device& device, PopupUI& popup);
};

}  // namespace quorrel
