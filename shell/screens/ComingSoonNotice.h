#pragma once
// The short notice a control shows while the screen it leads to does not exist yet, so that no
// tap goes unanswered. One at a time: tapping again while it is up leaves it as it is.
namespace quorrel {

inline constexpr const char* kComingSoonTitle = "COMING SOON";
inline constexpr const char* kComingSoonPhrase = "This is not available yet.";
inline constexpr double kComingSoonSeconds = 2;

void ShowComingSoonNotice();

}  // namespace quorrel
