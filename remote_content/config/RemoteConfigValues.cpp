/*
 * Builds a complete set of values from untyped JSON, starting from the defaults and overwriting
 * one field at a time. ReadRemoteConfig names each key with its field and, where needed, a range
 * check; Reader does the lookup, the kind check and the conversion. A refused value adds one
 * complaint and leaves its field alone, so the fields do not affect each other.
 */
#include "remote_content/config/RemoteConfigValues.h"

#include "common/RemoteConfigKeys.h"
#include "engine/core/LogQuote.h"
#include "remote_content/moregames/MoreGamesList.h"
#include "shell/modes/GameModeSelectionUI.h"

namespace quorrel {

namespace {

// Holds references only, so the JSON and the complaint list must outlive it.
class Reader {
 public:
  Reader(const nlohmann::json& values, std::vector<std::string>& complaints) : values_(values), complaints_(complaints) {}

  // A missing or null value is passed over without a complaint. With no inRange given, a value of
  // the right kind is enough.
  template <class T>
  void Take(const char* key, T& field, bool (*inRange)(const T&) = nullptr) {
    if (!values_.is_object() || !values_.contains(key)) return;
    const nlohmann::json& given = values_.at(key);
    if (given.is_null()) return;
    const RemoteConfigKey* known = FindRemoteConfigKey(key);
    // This has to come before get<T>(): the JSON library throws when a string is read as a bool,
    // and would silently cut 12.5 to 12 for an integer field.
    if (!known || !IsRemoteValueOfKind(given, known->kind)) {
      Complain(key, given, "is of the wrong kind");
      return;
    }
    T value = given.get<T>();
    if (inRange && !inRange(value)) {
      Complain(key, given, "is out of range");
      return;
    }
    field = std::move(value);
  }

 private:
  void Complain(const char* key, const nlohmann::json& value, const char* why) {
    complaints_.push_back(std::string("Remote config: ") + key + " " + engine::QuoteForLog(value.dump()) + " " + why +
                          "; the default stays");
  }

  const nlohmann::json& values_;
  std::vector<std::string>& complaints_;
};

// The limit counts bytes, not characters, so text outside ASCII reaches it with fewer than 2000
// characters.
bool IsShortText(const std::string& text) { return text.size() <= RemoteConfigValues::kMaxTextBytes; }
bool IsVersion(const std::string& text) { return !text.empty() && text.size() <= 32; }
// Empty is accepted because it means no link: the news popup then opens nothing.
bool IsLinkOrEmpty(const std::string& text) { return text.empty() || (IsShortText(text) && IsWebAddress(text)); }
bool IsLeaderboardSize(const std::int32_t& players) {
  return players >= RemoteConfigValues::kMinLeaderboardPlayers && players <= RemoteConfigValues::kMaxLeaderboardPlayers;
}
bool IsOfferedMode(const std::int32_t& mode) {
  return mode == GameModeSelectionUI::kClassic || mode == GameModeSelectionUI::kWildRule;
}

}  // namespace

RemoteConfigValues ReadRemoteConfig(const nlohmann::json& values, std::vector<std::string>& complaints) {
  RemoteConfigValues config;
  Reader reader(values, complaints);
  reader.Take("Version", config.version, IsVersion);
  reader.Take("ForceUpdate", config.forceUpdate);
  reader.Take("MaxLeaderboardPlayers", config.maxLeaderboardPlayers, IsLeaderboardSize);
  reader.Take("DefaultGameMode", config.defaultGameMode, IsOfferedMode);
  reader.Take("IsNews", config.isNews);
  reader.Take("NewsShowOnce", config.newsShowOnce);
  reader.Take("NewsTitle", config.newsTitle, IsShortText);
  reader.Take("NewsHeader", config.newsHeader, IsShortText);
  reader.Take("NewsLine1", config.newsLine1, IsShortText);
  reader.Take("NewsLine2", config.newsLine2, IsShortText);
  reader.Take("NewsLine3", config.newsLine3, IsShortText);
  reader.Take("NewsLink", config.newsLink, IsLinkOrEmpty);
  reader.Take("AllowReview", config.allowReview);
  return config;
}

}  // namespace quorrel
