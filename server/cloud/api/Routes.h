#pragma once
// The handlers of each group of requests; CloudApi picks one by the path.
#include <string_view>

#include "server/cloud/api/ApiContext.h"
#include "server/cloud/api/WinBatches.h"

namespace cloud {

// /v1/auth/{action}
ApiResponse HandleAuth(ApiContext& context, const ApiRequest& request, std::string_view action);
// /reset: the page a reset mail links to, and its form
ApiResponse HandleResetPage(ApiContext& context, const ApiRequest& request);
// /standin/{social|platform}/login: the sign-in stand-ins' own login
ApiResponse HandleStandIn(ApiContext& context, const ApiRequest& request, std::string_view provider);
// /social/{id}/picture: the social network stand-in's picture of a user
ApiResponse HandleSocialPicture(const ApiRequest& request, std::string_view userId);
// /v1/docs/{collection}/{id}
ApiResponse HandleDocument(ApiContext& context, const ApiRequest& request, std::string_view collection,
                           std::string_view id);
ApiResponse HandleCommit(ApiContext& context, const ApiRequest& request);
ApiResponse HandleListen(ApiContext& context, const ApiRequest& request);
// /v1/leaderboards/{collection}/wins: one win, placed by the server
ApiResponse HandleLeaderboardWin(ApiContext& context, WinBatches& wins, const ApiRequest& request,
                                 std::string_view collection);
// /v1/leaderboards/{collection}/prizes: the caller's rank in a finished period, claimed once
ApiResponse HandleLeaderboardPrize(ApiContext& context, const ApiRequest& request, std::string_view collection);
// /v1/config, /v1/time, /v1/links, /l/{code}, /v1/push/register, /v1/push/send, /v1/events, /v1/chat/token
ApiResponse HandleService(ApiContext& context, const ApiRequest& request, std::string_view path);

// Declares target as the value of a Checked, or answers its refusal.
#define QUORREL_TAKE(target, checked)                                                       \
  auto target##Checked = (checked);                                                         \
  if (auto* target##Refusal = std::get_if<Refusal>(&target##Checked)) return target##Refusal->Response(); \
  auto& target = std::get<0>(target##Checked)

// Reads a JSON body, or the refusal that answers it.
Checked<nlohmann::json> RequestJson(const ApiRequest& request);

}  // namespace cloud
