/*
 * Queues typed text and editing keys together and hands them over in arrival order at the next
 * early phase. Install registers Deliver once per device, and Deliver routes each event to the
 * focused field or, for Escape without one, raises the back flag.
 */
#include "engine/ui/KeyboardInput.h"

#include "engine/core/Device.h"
#include "engine/ui/InputField.h"

namespace engine {

namespace {
struct KeyboardSlot {
  KeyboardInput input;
};
}  // namespace

KeyboardInput& KeyboardInput::Of(Device& device) { return device.Static<KeyboardSlot>().input; }

KeyboardInput& KeyboardInput::Install(Device& device) {
  KeyboardInput& input = Of(device);
  if (!input.installed_) {
    input.installed_ = true;
    device.AddFrameSystem(
        Device::Phase::Early, [&input] { input.Deliver(); },
        [&input](WakeUp& wake) {
          // A raised back flag needs another frame even with an empty queue, because Deliver is
          // what clears it.
          if (!input.queue_.empty() || input.backPressed_) wake.NextFrame();
        });
  }
  return input;
}

void KeyboardInput::QueueText(std::string_view utf8) { queue_.push_back({false, EditKey::Enter, std::string(utf8)}); }

void KeyboardInput::QueueKey(EditKey key) { queue_.push_back({true, key, {}}); }

void KeyboardInput::Deliver() {
  backPressed_ = false;
  enterPressed_ = false;
  while (!queue_.empty()) {
    const Event event = std::move(queue_.front());
    queue_.pop_front();
    if (event.isKey && event.key == EditKey::Enter) enterPressed_ = true;
    // Looked up again for each event, since handling the previous one can end the focus.
    InputField* field = focused_.get();
    if (!field) {
      // Typing with nothing focused goes nowhere; Escape then means "back".
      if (event.isKey && event.key == EditKey::Escape) backPressed_ = true;
      continue;
    }
    if (event.isKey) {
      field->HandleKey(event.key);
    } else {
      field->HandleText(event.text);
    }
  }
}

}  // namespace engine
