// Feeds arbitrary bytes to the preferences loader, both as a whole file and as the unscrambled text,
// and checks that whatever loads saves and loads again to the same thing.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "accounts/prefs/PrefsRecord.h"
#include "accounts/prefs/PrefsText.h"
#include "accounts/prefs/Utf16Text.h"
#include "engine/core/Log.h"

namespace {

engine::Log& QuietLog() {
  static engine::Log log = [] {
    engine::Log quiet("fuzz");
    quiet.SetEcho(false);
    return quiet;
  }();
  return log;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

// Loading what was saved gives the same text again (texts, not tables, so NaN compares equal).
void CheckTextRoundTrip(std::string_view text) {
  auto& log = QuietLog();
  const std::string saved = quorrel::Serialize(quorrel::Deserialize(text, log), log);
  Require(quorrel::Serialize(quorrel::Deserialize(saved, log), log) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto units = quorrel::DecodeRecord(bytes)) {
    const auto record = quorrel::EncodeRecord(units.value());
    Require(record.ok() && quorrel::DecodeRecord(record.value()).value() == units.value());
    CheckTextRoundTrip(quorrel::CodeUnitsToUtf8(units.value()));
  }
  CheckTextRoundTrip(quorrel::ValidUtf8(bytes));
  return 0;
}
