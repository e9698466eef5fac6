/*
 * Holds the helpers that account screens use to show notices, read their fields and check a typed
 * name. A name passes from FieldText through CleanName to NameRefusal, which returns the message
 * to show or an empty string. The word filter behind that check is kept per device and loaded at
 * first use.
 */
#include "accounts/screens/AccountPopups.h"

#include <optional>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "platform/filter/TextFilter.h"
#include "shell/menu/PlatformServices.h"
#include "shell/screens/PopupUI.h"
#include "shell/screens/ScreenManager.h"

namespace quorrel {

namespace {

// The device's filter, read once; a list that cannot be read is logged and filters nothing.
struct LoadedFilter {
  bool tried = false;
  std::optional<platform::filter::TextFilter> filter;
};

// The attempt is marked before loading, so a failed read is logged once and not repeated. Null
// then means that no filter is available.
const platform::filter::TextFilter* DeviceFilter() {
  LoadedFilter& loaded = engine::Device::Current().Static<LoadedFilter>();
  if (!loaded.tried) {
    loaded.tried = true;
    auto filter = platform::filter::TextFilter::Load(engine::Device::Current().GetResources());
    if (filter) loaded.filter = std::move(filter).value();
    else engine::DeviceLog().Error("The name filter's word list could not be read: " + filter.error().message);
  }
  return loaded.filter ? &*loaded.filter : nullptr;
}

// Compares ASCII characters only, so the bytes of a multi-byte UTF-8 character never match and
// trimming cannot cut into one.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

// If no popup can be shown, onOk is dropped without being run.
void ShowAccountNotice(std::string_view title, std::string_view message, std::function<void()> onOk) {
  if (PopupUI* popup = PopupUI::ShowUI(PopupType::PopupWithOneButton)) popup->SetData(title, message, std::move(onOk));
}

bool CheckAccountConnection() {
  if (PlatformServices::Current().IsInternetReachable()) return true;
  ShowAccountNotice(kNoConnectionTitle, kNoConnectionMessage);
  return false;
}

void GoToMainMenu() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->RemoveAllScreen();
}

// Call it once per screen: every call takes the height off the panel again.
void HidePlatformSignIn(engine::GameObject& screen) {
  for (const char* path : {"Panel/AppleLogin", "Panel/AppleSeparator"}) {
    if (engine::GameObject* object = screen.Find(path)) object->SetActive(false);
  }
  if (engine::GameObject* panel = screen.Find("Panel")) panel->Rect().sizeDelta.y -= kPlatformSignInHeight;
}

std::string FieldText(engine::GameObject& screen, const char* path) {
  engine::GameObject* object = screen.Find(path);
  const auto* field = object ? object->GetComponent<engine::InputField>() : nullptr;
  return field ? field->GetText() : std::string();
}

std::string Trimmed(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is C3 A9, and only C3
  // counts.
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Control characters go first, so blanks hidden behind one are still trimmed. A line break inside
// the name vanishes: "A\nB" becomes "AB".
std::string CleanName(std::string_view typed) {
  std::string kept;
  for (const char c : typed) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) kept += c;
  }
  kept = Trimmed(kept);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < kept.size(); ++at) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(kept[at]) & 0xC0) != 0x80 && ++characters > kMaxNameLength) {
      // The cut falls on the first byte of character 21, so no character is split.
      kept.resize(at);
      break;
    }
  }
  // The cut can leave a blank at the end: 19 letters, a blank and more text end up as 19 letters.
  return Trimmed(kept);
}

bool ContainsFilteredWord(std::string_view name) {
  const platform::filter::TextFilter* filter = DeviceFilter();
  return filter && filter->ContainsBadWord(name);
}

// Expects the result of CleanName; a name of blanks alone would not count as empty here.
std::string NameRefusal(std::string_view cleanName) {
  if (cleanName.empty()) return kBlankNameMessage;
  if (ContainsFilteredWord(cleanName)) return kFilteredNameMessage;
  return {};
}

}  // namespace quorrel
