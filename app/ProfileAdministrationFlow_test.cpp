// The profile screen's administration button against a real quorrel-cloud: only the account the
// server names administrator sees it, and it opens the leaderboard administration.
#include <gtest/gtest.h>

#include "accounts/screens/LoginUI.h"
#include "accounts/screens/ProfileUI.h"
#include "accounts/screens/RegistrationUI.h"
#include "accounts/screens/testing/AccountApp.h"
#include "leaderboards/screens/AdminLeaderboardUI.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {
namespace {

constexpr const char* kAdminButton = "Panel/Sections/ProfileSection/Admin";

class ProfileAdministrationFlowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new cloud::testing::CloudTestServer(cloud::testing::Engine::Sqlite);
    (void)server->Administrator();
    (void)server->SignUp(kPlayer, kPassword);
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  // Logs in through the screens (from the registration screen, as a new device does) and opens
  // the profile again; null when a step failed.
  static engine::GameObject* SignedInProfile(testing::AccountApp& app, const std::string& email, const std::string& password) {
    EXPECT_TRUE(app.menuShown);
    if (!OpenProfile(app)) return nullptr;
    app.TapAt(ProfileUI::Instance()->gameObject(), "Panel/Sections/ProfileSection/Register");
    if (!app.Await([] { return RegistrationUI::Instance() != nullptr; })) return nullptr;
    app.Settle();
    app.TapAt(RegistrationUI::Instance()->gameObject(), "Panel/Login");
    if (!app.Await([] { return LoginUI::Instance() != nullptr; })) return nullptr;
    app.Settle();
    engine::GameObject& login = LoginUI::Instance()->gameObject();
    app.Type(login, "Panel/Email", email);
    app.Type(login, "Panel/Password", password);
    app.TapAt(login, "Panel/Login");
    EXPECT_TRUE(app.PopupShows("LOGGED IN!", 30));
    app.Answer("Yes");
    if (!app.Await([] { return LoginUI::Instance() == nullptr && ProfileUI::Instance() == nullptr; })) return nullptr;
    app.Settle();
    return OpenProfile(app) ? &ProfileUI::Instance()->gameObject() : nullptr;
  }
  static bool OpenProfile(testing::AccountApp& app) {
    const bool opened = ScreenOpeners::Current().Open(ScreenOpeners::kProfile) &&
                        app.Await([] { return ProfileUI::Instance() != nullptr; });
    app.Settle();
    return opened;
  }

  static constexpr const char* kPlayer = "player@quorrel.test";
  static constexpr const char* kPassword = "a long secret 1";
  static cloud::testing::CloudTestServer* server;
};
cloud::testing::CloudTestServer* ProfileAdministrationFlowTest::server = nullptr;

TEST_F(ProfileAdministrationFlowTest, OnlyTheServersAdministratorSeesTheButtonAndItOpensTheAdministration) {
  {
    testing::AccountApp app(server->Process().BaseUrl());
    engine::GameObject* profile = SignedInProfile(app, cloud::testing::kAdminEmail, "admin-secret");
    ASSERT_NE(profile, nullptr);
    ASSERT_TRUE(app.Await([&] { return app.Shown(*profile, kAdminButton); })) << "the server's answer shows it";
    app.TapAt(*profile, kAdminButton);
    EXPECT_TRUE(app.Await([] { return AdminLeaderboardUI::Instance() != nullptr; }));
  }
  testing::AccountApp app(server->Process().BaseUrl());
  engine::GameObject* profile = SignedInProfile(app, kPlayer, kPassword);
  ASSERT_NE(profile, nullptr);
  // As long as the administrator waited for it, and longer: the player never sees it.
  EXPECT_FALSE(app.Await([&] { return app.Shown(*profile, kAdminButton); }, 5));
}

}  // namespace
}  // namespace quorrel
