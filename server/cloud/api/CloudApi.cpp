/*
 * Turns a request into a response by matching its path to a handler. Handle calls Start, Start
 * calls Route, and only Handle waits for an answer that is still to come. The handlers share one
 * context, which holds the settings and the store.
 */
#include "server/cloud/api/CloudApi.h"

#include <exception>

#include "server/cloud/api/Routes.h"

namespace cloud {

// The settings have been moved into the context by the time wins_ is built, so its limit is read
// from there and not from the parameter.
CloudApi::CloudApi(ServerSettings settings, std::shared_ptr<Storage> storage, ApiContext::DiagnosticLog log)
    : context_(std::move(settings), std::move(storage), std::move(log)),
      wins_(context_, context_.Settings().waitingWinsPerBoard) {}

ApiResponse CloudApi::Handle(const ApiRequest& request) {
  ApiResponse response = Start(request);
  return response.later ? response.later->Wait() : response;
}

// Exception details go to the diagnostic log only; the client sees a bare "internal".
ApiResponse CloudApi::Start(const ApiRequest& request) {
  try {
    return Route(request);
  } catch (const std::exception& error) {
    context_.LogDiagnostic(std::string("request failed: ") + error.what());
  }
  return ApiResponse::Fail(500, "internal");
}

void CloudApi::Sweep() {
  if (auto swept = context_.Store().SweepExpired(context_.NowMs(), context_.Settings().attemptWindowMs); !swept) {
    context_.LogDiagnostic("sweep: " + swept.error().message);
  }
}

ApiResponse CloudApi::Route(const ApiRequest& request) {
  const std::string_view path = request.path;
  if (path.starts_with("/v1/auth/")) return HandleAuth(context_, request, path.substr(9));
  if (path.starts_with("/v1/docs/")) {
    const std::string_view rest = path.substr(9);
    const std::size_t slash = rest.find('/');
    // Exactly two segments are accepted: "users/abc" passes, while "users" and "users/abc/x" are a
    // 404.
    if (slash == std::string_view::npos || rest.find('/', slash + 1) != std::string_view::npos) {
      return ApiResponse::Fail(404, "not_found");
    }
    return HandleDocument(context_, request, rest.substr(0, slash), rest.substr(slash + 1));
  }
  if (path.starts_with("/v1/leaderboards/")) {
    const std::string_view rest = path.substr(17);
    const std::size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos) return ApiResponse::Fail(404, "not_found");
    const std::string_view collection = rest.substr(0, slash);
    const std::string_view action = rest.substr(slash + 1);
    if (action == "wins") return HandleLeaderboardWin(context_, wins_, request, collection);
    if (action == "prizes") return HandleLeaderboardPrize(context_, request, collection);
    return ApiResponse::Fail(404, "not_found");
  }
  if (path == "/v1/commit") return HandleCommit(context_, request);
  if (path == "/v1/listen") return HandleListen(context_, request);
  // The length test rules out an empty name and a prefix and suffix that share a slash, as in
  // "/standin/login". "/standin/social/login" has 21 characters, so the name is the 21 - 9 - 6 = 6
  // characters of "social".
  if (path.starts_with("/standin/") && path.ends_with("/login") && path.size() > 15) {
    return HandleStandIn(context_, request, path.substr(9, path.size() - 9 - 6));
  }
  if (path.starts_with("/social/") && path.ends_with("/picture") && path.size() > 16) {
    return HandleSocialPicture(request, path.substr(8, path.size() - 8 - 8));
  }
  if (path == "/reset") return HandleResetPage(context_, request);
  // Takes every path not matched above.
  return HandleService(context_, request, path);
}

}  // namespace cloud
