// Wins on the leaderboards: the server alone places them (WinBatches), in the period of its own
// clock, once per win id, counting the player's wins itself. Prizes of finished periods: the server finds the
// caller's rank on the stored board and hands each one out once, whichever device asks.
#include <algorithm>
#include <optional>

#include "common/LeaderboardPeriods.h"
#include "common/RemoteConfigKeys.h"
#include "server/cloud/api/BoardPlacement.h"
#include "server/cloud/api/RequestChecks.h"
#include "server/cloud/api/Routes.h"
#include "server/cloud/api/SecurityRules.h"
#include "server/cloud/api/WinBatches.h"

namespace cloud {

namespace {

constexpr std::size_t kMaxProfileText = 256;
// Server-only, out of the clients' reach (the document rules know no such collection).
constexpr std::string_view kPrizeCollection = "leaderboard_prizes";

bool IsDailyBoard(std::string_view collection) { return collection.starts_with("daily_"); }

std::string CurrentPeriod(const ApiContext& context, std::string_view collection) {
  const auto today = common::UtcDate(context.NowMs());
  return IsDailyBoard(collection) ? common::DayPeriodId(today) : common::WeekPeriodId(today);
}

// The stored "players" of a board, an empty list when it has none, or nullopt when malformed.
std::optional<nlohmann::json> StoredPlayers(const StoredDocument& document) {
  if (!document.exists) return nlohmann::json::array();
  const auto found = document.fields.find("players");
  if (found == document.fields.end() || !IsBoardList(*found)) return std::nullopt;
  return *found;
}

std::size_t MaxPlayers(const ApiContext& context) {
  const auto& config = context.Settings().remoteConfig;
  const auto value = config.find("MaxLeaderboardPlayers");
  const bool usable = value != config.end() && value->is_number_integer() && quorrel::IsUsableLeaderboardSize(value->get<std::int64_t>());
  return static_cast<std::size_t>(usable ? value->get<std::int64_t>() : quorrel::kDefaultLeaderboardPlayers);
}

bool IsShortScalar(const nlohmann::json& value) {
  return value.is_number_integer() || (value.is_string() && value.get_ref<const std::string&>().size() <= kMaxProfileText);
}

// The short profile map: only "N", "A", "F" and "f", each a short text or a number, except the
// avatar "A", which may also be its map {"I", "T"} of the same.
bool IsShortProfile(const nlohmann::json& profile) {
  if (!profile.is_object()) return false;
  return std::all_of(profile.items().begin(), profile.items().end(), [](const auto& item) {
    const std::string& key = item.key();
    const auto& value = item.value();
    if (key == "A" && value.is_object()) {
      return std::all_of(value.items().begin(), value.items().end(), [](const auto& part) {
        return (part.key() == "I" || part.key() == "T") && IsShortScalar(part.value());
      });
    }
    return (key == "N" || key == "A" || key == "F" || key == "f") && IsShortScalar(value);
  });
}

struct WinRequest {
  std::string winId;
  nlohmann::json profile;
};

Checked<WinRequest> ParseWin(const ApiRequest& request) {
  const Refusal invalid{400, "invalid_request"};
  auto parsed = RequestJson(request);
  if (auto* refusal = std::get_if<Refusal>(&parsed)) return *refusal;
  const auto& body = std::get<0>(parsed);
  if (body.size() != 2 || !body.contains("winId") || !body.contains("profile")) return invalid;
  const auto& winId = body["winId"];
  if (!winId.is_string() || !IsValidId(winId.get_ref<const std::string&>())) return invalid;
  if (!IsShortProfile(body["profile"])) return invalid;
  return WinRequest{winId.get<std::string>(), body["profile"]};
}

}  // namespace

ApiResponse HandleLeaderboardWin(ApiContext& context, WinBatches& wins, const ApiRequest& request,
                                 std::string_view collection) {
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  if (!IsLeaderboardCollection(collection)) return ApiResponse::Fail(404, "not_found");
  QUORREL_TAKE(caller, context.Authenticate(request));
  QUORREL_TAKE(win, ParseWin(request));
  const DocKey board{std::string(collection), CurrentPeriod(context, collection)};
  return wins.Add(board, {.uid = caller.account.uid, .winId = win.winId, .profile = win.profile}, MaxPlayers(context));
}

ApiResponse HandleLeaderboardPrize(ApiContext& context, const ApiRequest& request, std::string_view collection) {
  if (request.method != "POST") return ApiResponse::Fail(405, "method_not_allowed");
  if (!IsLeaderboardCollection(collection)) return ApiResponse::Fail(404, "not_found");
  QUORREL_TAKE(caller, context.Authenticate(request));
  QUORREL_TAKE(body, RequestJson(request));
  if (body.size() != 1 || !body.contains("period") || !body["period"].is_string()) {
    return ApiResponse::Fail(400, "invalid_request");
  }
  const std::string period = body["period"].get<std::string>();
  const std::string current = CurrentPeriod(context, collection);
  const bool wellFormed = period.size() == current.size() &&
                          std::all_of(period.begin(), period.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!wellFormed) return ApiResponse::Fail(400, "invalid_request");
  // Ids of one board order in time as texts; a running or future period pays nothing yet.
  if (period >= current) return ApiResponse::Fail(409, "period_not_finished");

  const DocKey board{std::string(collection), period};
  auto stored = context.Store().ReadDocument(board);
  if (!stored) return context.Internal("prize", stored.error()).Response();
  const auto players = StoredPlayers(stored.value());
  if (!players) return context.Internal("prize", engine::Error{"malformed board " + board.Text()}).Response();
  const std::string& uid = caller.account.uid;
  const auto entry = std::find_if(players->begin(), players->end(), [&](const nlohmann::json& p) { return p["I"] == uid; });
  const auto rank = entry == players->end() ? 0 : static_cast<std::int64_t>(entry - players->begin()) + 1;
  auto answer = [&](bool claimed) {
    return ApiResponse::Json(200, {{"period", period}, {"rank", rank}, {"claimed", claimed}});
  };
  if (rank == 0) return answer(false);

  const DocKey marker{std::string(kPrizeCollection), board.collection + "-" + period + "-" + uid};
  auto committed = context.Store().Commit({{.key = marker, .fields = {{"R", rank}}, .ifExists = false}}, kMaxBodyBytes);
  if (committed) {
    ApiResponse response = answer(true);
    response.uid = uid;
    return response;
  }
  if (committed.error().message == kPreconditionFailed) return answer(false);
  return context.Internal("prize", committed.error()).Response();
}

}  // namespace cloud
