#pragma once
// One blocking HTTP request for tests, over libcurl.
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace cloud::testing {

struct HttpAnswer {
  int status = 0;  // 0: no answer (connection failed)
  std::string body;
  std::map<std::string, std::string> headers;  // lower-case names
  nlohmann::json Json() const { return nlohmann::json::parse(body, nullptr, false); }
  std::string Error() const { return Json().value("error", ""); }
};

HttpAnswer HttpCall(const std::string& method, const std::string& url, const std::string& body = "",
                    const std::string& bearer = "", const std::string& contentType = "application/json");

}  // namespace cloud::testing
