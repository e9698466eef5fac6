/*
 * Drives a text field with taps, typed text and editing keys, then checks its text, caret, focus
 * and listener calls. ShowField builds the form, records value changes and ends of editing in two
 * vectors, and keeps the label and placeholder for the tests to inspect. Input goes through the
 * device's keyboard, so it reaches the field while the field has the focus, gained by a tap or by
 * Focus().
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace engine {
namespace {

class InputFieldTest : public uitest::CanvasTest {
 protected:
  // A name field at the centre and a button-like image elsewhere to tap away to.
  InputField& ShowField(const std::string& fields) {
    GameObject& screen = Show(R"({"name": "Form", "rect": {"stretch": true}, "children": [
      {"name": "Name", "rect": {"sizeDelta": [300, 60]}, "components": {"Image": {}, "InputField": )" + fields + R"(},
       "children": [{"name": "Text", "components": {"Text": {}}},
                    {"name": "Placeholder", "components": {"Text": {"text": "Enter name..."}}}]},
      {"name": "Elsewhere", "rect": {"anchoredPosition": [0, 200]}, "components": {"Image": {}}}]})");
    InputField& field = uitest::ComponentAt<InputField>(screen, "Name");
    // Attached after the form is shown, so the vectors hold what the test's own input causes.
    field.AddValueChangedListener([this](const std::string& text) { changes.push_back(text); });
    field.AddEndEditListener([this](const std::string& text) { ended.push_back(text); });
    shown = &uitest::ComponentAt<Text>(screen, "Name/Text");
    placeholder = &uitest::ObjectAt(screen, "Name/Placeholder");
    return field;
  }

  Text* shown = nullptr;
  GameObject* placeholder = nullptr;
  std::vector<std::string> changes, ended;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusAndStopsAtTheMaximumLengthInCharacters) {
  InputField& field = ShowField(R"({"maxLength": 5})");
  EXPECT_TRUE(placeholder->ActiveSelf());
  harness.Type("ignored");  // nothing has the focus yet
  EXPECT_EQ(field.GetText(), "");

  harness.Tap(At(0, 0));
  EXPECT_TRUE(field.IsFocused());
  EXPECT_TRUE(KeyboardInput::Of(harness.device()).WantsText());
  harness.Type("Zoë");  // ë is two bytes, one character
  // The literal is split after \xff because a hex escape would otherwise swallow the following
  // "ab" as more digits. "Zoë" already counts three, so "a" and "b" reach the limit of five.
  harness.Type("\x01\n\xff" "ab" "cd");  // control characters and broken bytes are dropped; "d" is one too many
  EXPECT_EQ(field.GetText(), "Zoëab");
  EXPECT_EQ(shown->text, "Zoëab");
  EXPECT_FALSE(placeholder->ActiveSelf());
  // One entry per accepted Type call; the text typed without focus left none.
  EXPECT_EQ(changes, (std::vector<std::string>{"Zoë", "Zoëab"}));

  // Tapping elsewhere ends the editing.
  harness.Tap(At(0, 200));
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"Zoëab"});
  harness.Type("x");
  EXPECT_EQ(field.GetText(), "Zoëab");
}

TEST_F(InputFieldTest, EditingKeysMoveTheCaretByCharacters) {
  InputField& field = ShowField(R"({"text": "añb"})");
  field.Focus();
  // The caret counts characters: "añb" is four bytes but ends at 3.
  EXPECT_EQ(field.CaretPosition(), 3u);
  // The caret goes from 3 to 2, between ñ and b, and Backspace then takes it to 1.
  harness.Key(EditKey::Left);
  harness.Key(EditKey::Backspace);  // removes the two-byte ñ
  EXPECT_EQ(field.GetText(), "ab");
  EXPECT_EQ(field.CaretPosition(), 1u);
  harness.Type("é");
  EXPECT_EQ(field.GetText(), "aéb");
  harness.Key(EditKey::Home);
  harness.Key(EditKey::Delete);
  harness.Key(EditKey::Backspace);  // nothing before the caret
  EXPECT_EQ(field.GetText(), "éb");
  // End already puts the caret at 2, the length of "éb", so Right has nowhere to go and "!" is
  // appended.
  harness.Key(EditKey::End);
  harness.Key(EditKey::Right);
  harness.Key(EditKey::Delete);  // nothing after the caret
  harness.Type("!");
  EXPECT_EQ(field.GetText(), "éb!");
  harness.Key(EditKey::Enter);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended, std::vector<std::string>{"éb!"});
}

TEST_F(InputFieldTest, EscapeLeavesAFocusedFieldAndOtherwiseIsTheBackKeyForOneFrame) {
  InputField& field = ShowField(R"({"text": "ab"})");
  KeyboardInput& keyboard = KeyboardInput::Of(harness.device());
  field.Focus();
  harness.Key(EditKey::Escape);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_FALSE(keyboard.BackPressedThisFrame()) << "the first Escape only closes the keyboard";
  harness.Key(EditKey::Escape);
  EXPECT_TRUE(keyboard.BackPressedThisFrame());
  // A frame without new keys clears the back flag.
  harness.Step();
  EXPECT_FALSE(keyboard.BackPressedThisFrame());
}

TEST_F(InputFieldTest, APasswordShowsOneMaskPerCharacter) {
  InputField& field = ShowField(R"({"contentType": "Password", "maskCharacter": "•", "maxLength": 4})");
  field.Focus();
  // Eight characters are cut to four, which are five bytes, so a mask made per byte would show
  // five dots.
  harness.Type("pä55word");
  EXPECT_EQ(field.GetText(), "pä55");
  EXPECT_EQ(shown->text, "••••");
  // The limit holds for text set by code as well as for typing.
  field.SetText("longer than four");
  EXPECT_EQ(field.GetText(), "long");
  field.SetText("");
  EXPECT_EQ(shown->text, "");
  EXPECT_TRUE(placeholder->ActiveSelf());
}

}  // namespace
}  // namespace engine
