// The shipped language tables against the texts the game shows: every label text of the screen
// templates and every text the code hands to a label must have an entry in every table but
// English's (whose keys are the texts themselves). A failure lists what is missing, per table.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "remote_content/localization/LanguageTable.h"
#include "remote_content/localization/LocalizationController.h"
#include "remote_content/localization/ShippedLanguages.h"

namespace quorrel {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A label text is translated when it has a letter; counts and symbols ("0", "•••") are not. A text
// with "=" (colour markup) cannot be a table key and stays English.
bool HasLetter(const std::string& text) {
  return text.find('=') == std::string::npos &&
         std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
}

void CollectTemplateTexts(const nlohmann::json& element, std::set<std::string>& texts) {
  const nlohmann::json* label = element.contains("components") ? &element.at("components") : nullptr;
  label = label && label->contains("Text") ? &label->at("Text") : nullptr;
  if (label && label->contains("text") && label->at("text").is_string()) {
    const std::string& value = label->at("text").get_ref<const std::string&>();
    if (HasLetter(value)) texts.insert(value);
  }
  if (const auto children = element.find("children"); children != element.end()) {
    for (const auto& child : *children) CollectTemplateTexts(child, texts);
  }
}

std::set<std::string> TemplateTexts() {
  std::set<std::string> texts;
  const auto dir = engine::Resources::DefaultAssetDir() / "Prefabs/UI";
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    CollectTemplateTexts(nlohmann::json::parse(ReadAll(entry.path())), texts);
  }
  return texts;
}

// Whole texts the code gives to labels: literals and named constants handed to the localization
// (popup titles and messages go through it), and the constants named as titles, phrases, hints and
// messages. A literal that code extends ("... " + name) is not a text of its own and is not listed.
std::set<std::string> CodeTexts() {
  static const std::regex kLiteral(R"re((?:^|[,(?:])\s*"((?:[^"\\]|\\.)*)"(?=\s*[,):]))re");
  static const std::regex kCalls(R"re((?:SetData|SetLocalizedText|Localized)\(((?:[^;{"]|"(?:[^"\\]|\\.)*")*))re");
  static const std::regex kNamed(R"re(\b(k[A-Z]\w*)\b)re");
  static const std::regex kDefinition(R"re(constexpr const char\* (k\w*) = "((?:[^"\\]|\\.)*)";)re");
  static const std::regex kComment(R"re(//[^\n]*)re");
  static const std::regex kShownName(R"re(k\w*(?:Title|Phrase|Hint|Message))re");
  std::multimap<std::string, std::string> constants;
  std::set<std::string> handedOver;
  std::set<std::string> texts;
  for (auto entry = std::filesystem::recursive_directory_iterator(QUORREL_SOURCE_DIR);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    const std::string name = entry->path().filename().string();
    if (entry->is_directory() && (name.starts_with("build") || name.starts_with(".") || name == "testing")) {
      entry.disable_recursion_pending();  // build trees, the repository's own files, test helpers
      continue;
    }
    const auto extension = entry->path().extension();
    if ((extension != ".cpp" && extension != ".h") || name.ends_with("_test.cpp")) continue;
    const std::string code = std::regex_replace(ReadAll(entry->path()), kComment, "");
    for (std::sregex_iterator call(code.begin(), code.end(), kCalls), end; call != end; ++call) {
      const std::string arguments = (*call)[1];
      for (std::sregex_iterator literal(arguments.begin(), arguments.end(), kLiteral); literal != end; ++literal) {
        if (HasLetter((*literal)[1])) texts.insert((*literal)[1]);
      }
      for (std::sregex_iterator named(arguments.begin(), arguments.end(), kNamed); named != end; ++named) {
        handedOver.insert((*named)[1]);
      }
    }
    for (std::sregex_iterator constant(code.begin(), code.end(), kDefinition), end; constant != end; ++constant) {
      constants.emplace((*constant)[1], (*constant)[2]);
    }
  }
  for (const auto& [name, text] : constants) {
    if ((handedOver.contains(name) || std::regex_match(name, kShownName)) && HasLetter(text)) texts.insert(text);
  }
  return texts;
}

LanguageTable ShippedTable(std::string_view code) {
  const auto file = engine::Resources::DefaultAssetDir() / (LocalizationController::TablePath(code) + ".txt");
  EXPECT_TRUE(std::filesystem::exists(file)) << file;
  return ParseLanguageTable(ReadAll(file));
}

std::string Unescaped(std::string text) {
  // The code's literals hold C escapes; the tables hold the texts as shown.
  for (std::size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\n");
  for (std::size_t at; (at = text.find("\\\"")) != std::string::npos;) text.replace(at, 2, "\"");
  return text;
}

TEST(ShippedTablesTest, EveryShownTextHasAnEntryInEveryShippedTable) {
  std::set<std::string> shown = TemplateTexts();
  for (const std::string& text : CodeTexts()) shown.insert(Unescaped(text));
  ASSERT_GT(shown.size(), 50U) << "the templates and sources were found";
  for (const ShippedLanguage& language : ShippedLanguages()) {
    if (language.code == kDefaultLanguage) continue;
    const LanguageTable table = ShippedTable(language.code);
    std::string missing;
    for (const std::string& text : shown) {
      if (!table.entries.contains(LanguageKeyOf(text))) missing += "\n  " + LanguageKeyOf(text);
    }
    EXPECT_EQ(missing, "") << "missing from gametext-" << language.code << ":";
  }
}

// The numbers a text names: a translation may move or repeat them, never change one.
std::set<std::string> NumbersIn(const std::string& text) {
  static const std::regex kNumber("[0-9]+");
  std::set<std::string> numbers;
  for (std::sregex_iterator at(text.begin(), text.end(), kNumber), end; at != end; ++at) numbers.insert(at->str());
  return numbers;
}

TEST(ShippedTablesTest, EveryShippedTableReadsCleanlyAndKeepsTheMarkupAndNumbersOfItsKeys) {
  const auto count = [](const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
  };
  for (const ShippedLanguage& language : ShippedLanguages()) {
    const LanguageTable table = ShippedTable(language.code);
    EXPECT_EQ(table.warnings, std::vector<std::string>{}) << language.code;
    for (const auto& [key, text] : table.entries) {
      for (const char* part : {"<b>", "</b>", "\\n", "{0}", "{1}"}) {
        EXPECT_EQ(count(key, part), count(text, part)) << language.code << ": " << key << " -> " << text << " (" << part << ")";
      }
      EXPECT_EQ(NumbersIn(key), NumbersIn(text)) << language.code << ": " << key << " -> " << text;
    }
  }
}

}  // namespace
}  // namespace quorrel
