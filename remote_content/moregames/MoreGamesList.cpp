/*
 * Turns XML text into a bounded list of games plus a reason for each entry left out. Size and
 * syntax errors fail the whole text, while a bad entry costs only itself. The handler uses the
 * same address check for the list's own address.
 */
#include "remote_content/moregames/MoreGamesList.h"

#include <algorithm>

#include <pugixml.hpp>

namespace quorrel {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char a, char b) { return a == static_cast<char>(std::tolower(static_cast<unsigned char>(b))); });
}

std::string WithoutControls(std::string_view text) {
  std::string clean;
  for (const char c : text) {
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would otherwise be negative
    // and dropped as controls.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean.push_back(c);
  }
  return clean;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
  return plain && (StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://")) && url.size() > 8;
}

engine::Result<MoreGamesList> ParseMoreGames(std::string_view xml, std::string_view ownAppId) {
  if (xml.size() > kMaxMoreGamesListBytes) {
    return engine::Error{"the list is over " + std::to_string(kMaxMoreGamesListBytes) + " bytes"};
  }
  pugi::xml_document document;
  // The reader expands no entities of the document's own, so a crafted list cannot grow in memory.
  const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
  if (!parsed) return engine::Error{std::string("not XML: ") + parsed.description() + " at byte " + std::to_string(parsed.offset)};
  MoreGamesList list;
  for (const pugi::xpath_node& selected : document.select_nodes("root/MoreGames/Game")) {
    const pugi::xml_node game = selected.node();
    // pugixml gives an empty string for a missing child, so absent and empty elements are treated
    // alike.
    MoreGameUnit unit{game.child_value("Title"), game.child_value("Id"), game.child_value("ImageUrl"),
                      game.child_value("AndroidLink"), ""};
    const auto tooLong = [](const std::string& field) { return field.size() > kMaxMoreGamesField; };
    std::string why;
    // The first rule that matches gives the reason, and the length test leads so that the later
    // ones see only bounded fields.
    if (tooLong(unit.name) || tooLong(unit.id) || tooLong(unit.logoUrl) || tooLong(unit.link)) {
      why = "a field is over " + std::to_string(kMaxMoreGamesField) + " bytes";
    } else if (unit.link.empty()) {
      why = "it has no link";
    } else if (unit.id == ownAppId) {
      why = "it is this game";
    } else if (!IsWebAddress(unit.link) || (!unit.logoUrl.empty() && !IsWebAddress(unit.logoUrl))) {
      why = "its link or logo is not a web address";
    } else if (list.games.size() >= kMaxMoreGames) {
      why = "the list holds " + std::to_string(kMaxMoreGames) + " games already";
    }
    if (!why.empty()) {
      // Each earlier entry is in one of the two lists, so their sizes plus one give the position
      // in the document: after 2 kept and 1 skipped, this is game 4.
      list.skipped.push_back("game " + std::to_string(list.games.size() + list.skipped.size() + 1) + " left out: " + why);
      continue;
    }
    unit.name = WithoutControls(unit.name);
    list.games.push_back(std::move(unit));
  }
  return list;
}

}  // namespace quorrel
