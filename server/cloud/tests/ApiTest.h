/*
 * Gives each parameterized test a fresh server on its engine and a shorter way to call it. SetUp
 * creates the server or skips the test when the engine cannot run here; the server stops when the
 * fixture is destroyed. A suite uses the fixture and then names itself in the macro, which
 * instantiates it for both engines.
 */
#pragma once
// API tests run once per storage engine, each against its own real quorrel-cloud.
#include <gtest/gtest.h>

#include <memory>
#include <regex>

#include "server/cloud/testing/CloudTestServer.h"

namespace cloud::testing {

class ApiTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp, and the test body, which would find a null server, is not
    // run.
    if (auto why = CloudTestServer::Unavailable(GetParam())) GTEST_SKIP() << *why;
    server = std::make_unique<CloudTestServer>(GetParam(), ExtraArguments());
  }
  virtual std::vector<std::string> ExtraArguments() const { return {}; }

  HttpAnswer Call(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
                  const std::string& token = "") const {
    return server->Call(method, path, body, token);
  }

  std::unique_ptr<CloudTestServer> server;
};

// Checks the form only: "Thu, 24 Dec 2026 10:00:00 GMT" fits, and so would a wrong weekday.
inline bool IsHttpDate(const std::string& text) {
  static const std::regex kFixdate(R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun), \d{2} (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) \d{4} \d{2}:\d{2}:\d{2} GMT)");
  return std::regex_match(text, kFixdate);
}

}  // namespace cloud::testing

#define QUORREL_ON_BOTH_ENGINES(Suite)                                                                     \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite,                                                                 \
                           ::testing::Values(::cloud::testing::Engine::Sqlite, ::cloud::testing::Engine::Postgres), \
                           [](const auto& testInfo) { return ::cloud::testing::EngineName(testInfo.param); })
