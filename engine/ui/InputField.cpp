/*
 * Edits one line of text and mirrors it into the Text and placeholder elements. Typed text and
 * keys arrive through HandleText and HandleKey, set text through Replace; changes then pass
 * through Changed, which refreshes the elements before it tells the listeners. The focus is held
 * by KeyboardInput, not by the field, so one field at a time has it. The caret counts characters
 * and is turned into a byte offset only when the string is edited.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {
// The root counts as within itself. A null object gives false, so a press on nothing is a press
// outside.
bool IsWithin(const GameObject* object, const GameObject& root) {
  for (; object; object = object->Parent()) {
    if (object == &root) return true;
  }
  return false;
}

std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  return text.substr(0, utf8::Offset(text, count));
}
}  // namespace

// Shows the starting text and puts the caret at its end, which a copied field needs because
// copying takes the text but not the caret.
void InputField::Awake() {
  Replace(text_, false);
}

std::string InputField::DisplayedText() const {
  if (contentType == ContentType::Standard) return text_;
  std::string masked;
  for (std::size_t i = utf8::Length(text_); i > 0; --i) masked += maskCharacter;
  return masked;
}

bool InputField::IsFocused() const { return KeyboardInput::Of(Device::Current()).Focused() == this; }

void InputField::Focus() {
  if (!IsInteractable() || IsFocused()) return;
  KeyboardInput& keyboard = KeyboardInput::Of(Device::Current());
  // Must come before the focus moves, because EndEdit does nothing for a field that is no longer
  // focused.
  if (InputField* previous = keyboard.Focused()) previous->EndEdit();
  keyboard.focused_ = this;
  caret_ = utf8::Length(text_);
}

void InputField::EndEdit() {
  if (!IsFocused()) return;
  // Cleared before the listeners run, so that one calling EndEdit again returns at once instead of
  // looping.
  KeyboardInput::Of(Device::Current()).focused_ = {};
  Notify(onEndEdit_, text_);
}

void InputField::Update() {
  // A press anywhere outside the field ends the editing.
  const PointerInput& pointer = PointerInput::Of(Device::Current());
  if (IsFocused() && pointer.PressBeganThisFrame() && !IsWithin(pointer.PressedObject(), gameObject())) EndEdit();
}

// Drops the focus without telling the end-edit listeners.
void InputField::OnDisable() {
  if (IsFocused()) KeyboardInput::Of(Device::Current()).focused_ = {};
}

void InputField::HandleText(std::string_view typed) {
  const std::string clean = utf8::Printable(typed);
  std::string_view accepted = clean;
  if (maxLength > 0) {
    const auto limit = static_cast<std::size_t>(maxLength);
    const std::size_t length = utf8::Length(text_);
    // With maxLength 5 and "abc" in the field, typing "xyz" adds only "xy". The comparison keeps
    // the unsigned subtraction from wrapping when the text is already over the limit.
    accepted = FirstCharacters(clean, length >= limit ? 0 : limit - length);
  }
  if (accepted.empty()) return;
  text_.insert(utf8::Offset(text_, caret_), accepted);
  caret_ += utf8::Length(accepted);
  Changed(true);
}

void InputField::HandleKey(EditKey key) {
  const std::size_t length = utf8::Length(text_);
  switch (key) {
    case EditKey::Backspace:
      if (caret_ == 0) return;
      // Stepping back turns Backspace into Delete: in "abc" with the caret at 2, it moves to 1 and
      // "b" is erased.
      --caret_;
      [[fallthrough]];
    case EditKey::Delete: {
      if (caret_ >= length) return;
      const std::size_t from = utf8::Offset(text_, caret_);
      text_.erase(from, utf8::Offset(text_, caret_ + 1) - from);
      Changed(true);
      return;
    }
    case EditKey::Left:
      if (caret_ > 0) --caret_;
      return;
    case EditKey::Right:
      if (caret_ < length) ++caret_;
      return;
    case EditKey::Home:
      caret_ = 0;
      return;
    case EditKey::End:
      caret_ = length;
      return;
    case EditKey::Enter:
    case EditKey::Escape:
      EndEdit();
      return;
  }
}

// Listeners hear only of a real difference after cleaning and cutting: setting "abcdef" over "abc"
// with maxLength 3 notifies nobody. The elements are refreshed either way.
void InputField::Replace(std::string_view text, bool notify) {
  std::string clean = utf8::Printable(text);
  if (maxLength > 0) clean = FirstCharacters(clean, static_cast<std::size_t>(maxLength));
  const bool changed = clean != text_;
  text_ = std::move(clean);
  caret_ = utf8::Length(text_);
  Changed(notify && changed);
}

void InputField::Changed(bool notify) {
  Show();
  if (notify) Notify(onValueChanged_, text_);
}

// An empty path or one that finds no object is skipped, so a field works without either element.
void InputField::Show() {
  if (GameObject* shown = textPath.empty() ? nullptr : gameObject().Find(textPath)) {
    if (auto* label = shown->GetComponent<Text>()) label->text = DisplayedText();
  }
  if (GameObject* placeholder = placeholderPath.empty() ? nullptr : gameObject().Find(placeholderPath)) {
    placeholder->SetActive(text_.empty());
  }
}

void InputField::Notify(const std::vector<Listener>& listeners, const std::string& text) {
  // A copy, so that a listener may add or remove listeners during the loop.
  const auto copy = listeners;
  for (const auto& listener : copy) listener(text);
}

}  // namespace engine
