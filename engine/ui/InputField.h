#pragma once
// One line of typed text. The Text element at textPath shows the text, or in password mode one
// maskCharacter per character; the element at placeholderPath (both paths below the field) is
// shown only while the text is empty. maxLength counts characters, not bytes (0: no limit).
// Typed text is kept to printable characters. The renderer may draw a caret after character
// CaretPosition() of the shown text while IsFocused().
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/KeyboardInput.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Cloneable<InputField, Selectable>, public PointerHandler {
 public:
  using Listener = std::function<void(const std::string& text)>;
  enum class ContentType { Standard, Password };

  int maxLength = 0;
  ContentType contentType = ContentType::Standard;
  std::string maskCharacter = "*";
  std::string textPath = "Text";
  std::string placeholderPath = "Placeholder";

  const std::string& GetText() const { return text_; }
  // Cut to maxLength and to printable characters; the caret moves to the end.
  void SetText(std::string_view text) { Replace(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Replace(text, false); }
  std::size_t CaretPosition() const { return caret_; }
  // What the Text element shows: the text or its mask.
  std::string DisplayedText() const;

  bool IsFocused() const;
  void Focus();
  // Gives up the focus and tells the end-edit listeners.
  void EndEdit();

  // Every change of the text, typed or set.
  void AddValueChangedListener(Listener listener) { onValueChanged_.push_back(std::move(listener)); }
  // The focus was given up (Enter, Escape, a press elsewhere, EndEdit).
  void AddEndEditListener(Listener listener) { onEndEdit_.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    onValueChanged_.clear();
    onEndEdit_.clear();
  }

  void OnPointerClick(const PointerEvent&) override { Focus(); }

  InputField() = default;
  InputField(const InputField& other)
      : Cloneable<InputField, Selectable>(other),
        PointerHandler(),
        maxLength(other.maxLength),
        contentType(other.contentType),
        maskCharacter(other.maskCharacter),
        textPath(other.textPath),
        placeholderPath(other.placeholderPath),
        text_(other.text_) {}

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  friend class KeyboardInput;
  void HandleText(std::string_view typed);
  void HandleKey(EditKey key);
  void Replace(std::string_view text, bool notify);
  void Changed(bool notify);
  void Show();
  static void Notify(const std::vector<Listener>& listeners, const std::string& text);

  std::string text_;
  std::size_t caret_ = 0;  // in characters
  std::vector<Listener> onValueChanged_;
  std::vector<Listener> onEndEdit_;
};

}  // namespace engine
