// The e-mail check of the account screens: a local part of runs of allowed characters joined by
// single dots, an at sign, then dot-separated labels of letters, digits and inner hyphens, at
// least two of them. Letters are ASCII in either case; one trailing line feed is tolerated.
#include <algorithm>
#include <string_view>

#include "accounts/profile/ProfileHandler.h"

namespace quorrel {

namespace {

bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsLocalChar(char c) { return IsAsciiAlnum(c) || std::string_view("!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos; }

// Pieces between dots, each non-empty and each accepted by the test.
template <class PieceTest>
bool DotSeparated(std::string_view text, PieceTest accept, std::size_t minPieces) {
  std::size_t pieces = 0;
  while (true) {
    const std::size_t dot = text.find('.');
    const std::string_view piece = text.substr(0, dot);
    if (piece.empty() || !accept(piece)) return false;
    ++pieces;
    if (dot == std::string_view::npos) return pieces >= minPieces;
    text.remove_prefix(dot + 1);
  }
}

bool IsLocalRun(std::string_view run) { return std::all_of(run.begin(), run.end(), IsLocalChar); }

bool IsLabel(std::string_view label) {
  return IsAsciiAlnum(label.front()) && IsAsciiAlnum(label.back()) &&
         std::all_of(label.begin(), label.end(), [](char c) { return IsAsciiAlnum(c) || c == '-'; });
}

}  // namespace

bool ProfileHandler::IsValidEmail(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  const std::size_t at = text.find('@');
  if (at == std::string_view::npos) return false;
  return DotSeparated(text.substr(0, at), IsLocalRun, 1) && DotSeparated(text.substr(at + 1), IsLabel, 2);
}

}  // namespace quorrel
