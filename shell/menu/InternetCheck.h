#pragma once
// Actions that need the internet ask first: without a network the player sees the one-button
// "NO INTERNET" popup and the action does not happen.
namespace quorrel {

inline constexpr const char* kNoInternetTitle = "NO INTERNET";
inline constexpr const char* kNoInternetMessage = "Internet connection is not available. Please check your internet.";

// True when the internet is reachable; otherwise shows the popup and returns false.
bool CheckInternetOrShowPopup();

}  // namespace quorrel
