/*
 * Lowers only A to Z, whatever the locale, so bytes of UTF-8 letters stay unchanged.
 */
#include "platform/chat/ChatClient.h"

namespace platform::chat {

std::string CanonicalName(std::string_view name) {
  std::string canonical(name);
  for (char& c : canonical) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return canonical;
}

}  // namespace platform::chat
