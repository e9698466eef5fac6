/*
 * Passes one link between two starts of the game through a file in the data directory.
 * HandOverLink checks the text and writes it atomically, so a reader does not meet a half-written
 * link; TakeHandedOverLink reads, removes and checks it again, since the file may hold anything by
 * then.
 */
#include "social/invitations/LinkHandOver.h"

#include <algorithm>
#include <system_error>

#include "engine/core/AtomicFile.h"
#include "engine/core/Device.h"

namespace quorrel {

namespace {

// Spaces, control characters and bytes outside ASCII fail, and so does a line break inside the
// text.
bool IsLinkText(std::string_view text) {
  return !text.empty() && text.size() <= kMaxLinkLength &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

engine::Status HandOverLink(const std::filesystem::path& dataDir, std::string_view url) {
  if (!IsLinkText(url)) return engine::Error{"the link must be one line of at most 2048 visible characters"};
  return engine::WriteFileAtomically(dataDir / kHandedOverLinkFile, std::string(url) + "\n");
}

std::optional<std::string> TakeHandedOverLink(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kHandedOverLinkFile;
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  // A file far too big for a link is not read at all.
  const bool small = std::filesystem::file_size(file, error) <= kMaxLinkLength + 2 && !error;
  // The limit of 2050 bytes leaves room for "\r\n" after a link of 2048. A size that cannot be
  // read counts as too big.
  auto content = small ? engine::ReadWholeFile(file) : engine::Result<std::string>(engine::Error{"too big"});
  // Removed before the text is judged, so a bad file is not met again on the next call.
  std::filesystem::remove(file, error);
  std::string text = content ? std::move(content).value() : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!IsLinkText(text)) {
    engine::DeviceLog().Warning("A link handed over by another start of the game is not a link; it is ignored");
    return std::nullopt;
  }
  return text;
}

}  // namespace quorrel
