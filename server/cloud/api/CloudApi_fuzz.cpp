// Feeds request bodies (and a few query strings) to every handler, signed in and not, on an
// in-memory database: no input may crash, hang or answer anything but JSON or a page.
#include <cstddef>
#include <cstdint>
#include <string>

#include "server/cloud/api/CloudApi.h"

namespace {

struct Route {
  const char* method;
  std::string path;
  bool signedIn;
};

// Built on first use and never freed. Its database lives as long as the process, so accounts made
// by one input are still there for the next.
cloud::CloudApi& Api() {
  static cloud::CloudApi* api = [] {
    cloud::ServerSettings settings;
    // A cheap hash keeps each run fast, as sign-up and sign-in both hash a password.
    settings.passwordCost = {.passes = 1, .memoryBytes = 8 * 1024};
    settings.chatKey = "fuzzing-chat-key-0123456789";
    // All requests come from the one peer "fuzz", so ordinary limits would soon refuse everything
    // and hide the handlers behind them.
    settings.signInAttemptsPerAddress = 1 << 30;
    settings.signInAttemptsPerAccount = 1 << 30;
    return new cloud::CloudApi(settings, cloud::OpenStorage("sqlite::memory:").value());
  }();
  return *api;
}

struct SignedIn {
  std::string uid;
  std::string bearer;
};

// Signs in through the API once and reuses the token. No route in the table signs the guest out or
// deletes its account.
const SignedIn& Guest() {
  static const SignedIn guest = [] {
    const auto answer = Api().Handle({.method = "POST", .path = "/v1/auth/anonymous", .body = "{}", .peer = "fuzz"});
    return SignedIn{answer.body["uid"], "Bearer " + answer.body["idToken"].get<std::string>()};
  }();
  return guest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the route, so an empty input has nothing to run.
  if (size == 0) return 0;
  const SignedIn& guest = Guest();
  const Route routes[] = {
      {"POST", "/v1/auth/signup", false},      {"POST", "/v1/auth/signin", false},
      {"POST", "/v1/auth/social", false},      {"POST", "/v1/auth/platform", false},
      {"POST", "/v1/auth/refresh", false},     {"POST", "/v1/auth/reset", false},
      {"POST", "/v1/auth/link", true},         {"PATCH", "/v1/docs/users/" + guest.uid, true},
      {"PATCH", "/v1/docs/devices/" + guest.uid, true}, {"POST", "/v1/commit", true},
      {"POST", "/v1/links", false},            {"POST", "/v1/events", true},
      {"POST", "/v1/push/register", true},     {"POST", "/standin/social/login", false},
      {"POST", "/standin/platform/login", false}, {"POST", "/reset", false},
      {"GET", "/v1/listen", true},             {"GET", "/reset", false},
  };
  // With 18 routes, a first byte of 20 gives 20 % 18 = 2, the social sign-in. Reordering or adding
  // routes changes what a saved input means.
  const Route& route = routes[data[0] % std::size(routes)];
  const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  cloud::ApiRequest request{.method = route.method, .path = route.path, .peer = "fuzz"};
  if (route.signedIn) request.authorization = guest.bearer;
  // The document key ends at the first newline, or takes the whole input if there is none. A wait
  // of 0 is sent so that listening should not hold up the run.
  if (request.method == "GET") {
    // The query's values come from the input: doc=...&since=...&wait=0, token=...
    request.query = {{"doc", rest.substr(0, rest.find('\n'))}, {"since", "0"}, {"wait", "0"}, {"token", rest}};
  } else {
    request.body = rest;
  }
  const cloud::ApiResponse response = Api().Handle(request);
  if (response.status < 200 || response.status > 599) __builtin_trap();
  // An error must carry either a JSON object with "error" or a page; a trap makes the fuzzer
  // report the input.
  if (response.status >= 400 && (!response.body.is_object() || !response.body.contains("error")) && response.html.empty()) {
    __builtin_trap();
  }
  return 0;
}
