#pragma once
// The popup kinds. Each kind's template is "Prefabs/UI/" followed by the kind's name.
#include <cstdint>
#include <string_view>

namespace quorrel {

enum class PopupType : std::int32_t {
  Popup = 0,                       // title, text, "Yes" and "No"
  PopupTitleOnly = 1,              // a title only ("PLAY!")
  PopupDescriptionOnly = 2,        // a text only
  PopupTitleAndPhrase = 3,         // a title and a short phrase
  PopupWithOneButton = 4,          // title, text and one confirming "Yes"
  PopupMiniGame = 5,               // the advert mini game's offer
  PopupSameUserConflict = 6,       // cloud and device progress of the same account differ
  PopupDifferentUserConflict = 7,  // the device holds another account's unsaved progress
  PopupGameUpdate = 8,             // a new version is available
  PopupForceGameUpdate = 9,        // a new version is required
  PopupNews = 10,                  // news text with a link
};

inline constexpr PopupType kAllPopupTypes[] = {
    PopupType::Popup,
    PopupType::PopupTitleOnly,
    PopupType::PopupDescriptionOnly,
    PopupType::PopupTitleAndPhrase,
    PopupType::PopupWithOneButton,
    PopupType::PopupMiniGame,
    PopupType::PopupSameUserConflict,
    PopupType::PopupDifferentUserConflict,
    PopupType::PopupGameUpdate,
    PopupType::PopupForceGameUpdate,
    PopupType::PopupNews,
};

constexpr std::string_view PopupTypeName(PopupType type) {
  switch (type) {
    case PopupType::Popup: return "Popup";
    case PopupType::PopupTitleOnly: return "PopupTitleOnly";
    case PopupType::PopupDescriptionOnly: return "PopupDescriptionOnly";
    case PopupType::PopupTitleAndPhrase: return "PopupTitleAndPhrase";
    case PopupType::PopupWithOneButton: return "PopupWithOneButton";
    case PopupType::PopupMiniGame: return "PopupMiniGame";
    case PopupType::PopupSameUserConflict: return "PopupSameUserConflict";
    case PopupType::PopupDifferentUserConflict: return "PopupDifferentUserConflict";
    case PopupType::PopupGameUpdate: return "PopupGameUpdate";
    case PopupType::PopupForceGameUpdate: return "PopupForceGameUpdate";
    case PopupType::PopupNews: return "PopupNews";
  }
  return "Popup";
}

}  // namespace quorrel
