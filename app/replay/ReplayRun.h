#pragma once
// `quorrel --headless --replay FILE`: rebuilds a recorded match through the real match logic and
// prints it in the autoplay format ("1 T S CODE", "1 T S WIN P"); a record that does not reproduce
// its stored result is reported, so a replay that cannot be trusted is never shown as true.
#include <filesystem>
#include <iosfwd>
#include <string>

namespace quorrel {

struct ReplayRunResult {
  enum class Kind { Reproduced, Differs, Damaged, Unreadable };
  Kind kind = Kind::Unreadable;
  std::string reason;
  std::string finalTable;  // the cards at the end (DescribeTableCards)
  int exitCode() const { return kind == Kind::Reproduced ? 0 : kind == Kind::Unreadable ? 2 : 1; }
};

ReplayRunResult RunReplay(const std::filesystem::path& file, std::ostream& out);

}  // namespace quorrel
