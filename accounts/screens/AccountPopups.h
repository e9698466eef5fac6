#pragma once
// What the account screens share: their one-button notices, the network check that refuses
// account actions up front, the way back to the main menu, and the checks of a typed name.
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace quorrel {

inline constexpr const char* kNoConnectionTitle = "NO INTERNET CONNECTION!";
inline constexpr const char* kNoConnectionMessage = "Please check your internet connection and then try again.";
inline constexpr const char* kInvalidNameTitle = "INVALID NAME";
inline constexpr const char* kBlankNameMessage = "Please enter a valid name.";
inline constexpr const char* kFilteredNameMessage = "Entered name is not valid. Please use a valid name.";
// Names are kept to this many characters (code points) after trimming, in the field and here.
inline constexpr std::size_t kMaxNameLength = 20;

// A one-button popup; onOk runs when it is answered.
void ShowAccountNotice(std::string_view title, std::string_view message, std::function<void()> onOk = {});
// False, with the "NO INTERNET CONNECTION!" notice, when the device is offline.
bool CheckAccountConnection();
// Shows the main menu with its title bar and removes every other screen.
void GoToMainMenu();

// The platform sign-in stays hidden: its button and separator go, and the panel is shorter by
// kPlatformSignInHeight.
inline constexpr float kPlatformSignInHeight = 240;
void HidePlatformSignIn(engine::GameObject& screen);
// The text of the input field at a path below the screen, or empty.
std::string FieldText(engine::GameObject& screen, const char* path);

// Blanks and line breaks trimmed from both ends.
std::string Trimmed(std::string_view text);
// Characters (UTF-8 code points) of a text.
std::size_t CharacterCount(std::string_view text);
// A name as it is stored: trimmed, control characters removed, at most kMaxNameLength characters.
std::string CleanName(std::string_view typed);
// Whether the name holds a word of the offensive-word filter (every language of its list).
bool ContainsFilteredWord(std::string_view name);
// The refusal of a typed name ("INVALID NAME" with its message), or empty when it may be used.
std::string NameRefusal(std::string_view cleanName);

}  // namespace quorrel
