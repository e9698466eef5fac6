#pragma once
// The device's keyboard for text entry: typed text (UTF-8, as the window's text-input events give
// it) and editing keys are queued, from the window or from tests, and delivered at the start of
// the next frame to the input field that has the focus. A tap on an input field gives it the
// focus; a press anywhere else, Enter or Escape takes it away. Escape (a desktop's Escape, a
// phone's back key) with no field focused is the back key: the screens read it once a frame.
#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

namespace engine {

class Device;
class InputField;

enum class EditKey { Backspace, Delete, Left, Right, Home, End, Enter, Escape };

class KeyboardInput {
 public:
  static KeyboardInput& Install(Device& device);
  static KeyboardInput& Of(Device& device);

  void QueueText(std::string_view utf8);
  void QueueKey(EditKey key);

  InputField* Focused() const { return focused_.get(); }
  // The back key went down during this frame with no input field focused.
  bool BackPressedThisFrame() const { return backPressed_; }
  // Enter went down during this frame (an input field's end of editing by Enter, not by a tap away).
  bool EnterPressedThisFrame() const { return enterPressed_; }
  // The window should collect text (and a phone show its keyboard) while this holds.
  bool WantsText() const { return focused_.get() != nullptr; }

 private:
  friend class InputField;
  struct Event {
    bool isKey;
    EditKey key;
    std::string text;
  };
  void Deliver();

  std::deque<Event> queue_;
  Ref<InputField> focused_;
  bool backPressed_ = false;
  bool enterPressed_ = false;
  bool installed_ = false;
};

}  // namespace engine
