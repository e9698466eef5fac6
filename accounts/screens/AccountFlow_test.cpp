// Registration, login, the social sign-in, sign-out and deletion through the screens of the
// running app, on the embedded backend and once against a real quorrel-cloud: the checks and
// messages a player meets, and the fresh guest a sign-out or a deletion leaves.
#include <gtest/gtest.h>

#include "accounts/profile/ProfileHandler.h"
#include "accounts/screens/LoginUI.h"
#include "accounts/screens/ProfileUI.h"
#include "accounts/screens/RegistrationUI.h"
#include "accounts/screens/testing/AccountApp.h"
#include "accounts/server/CloudServerHandler.h"
#include "accounts/signin/StandInLoginUI.h"
#include "engine/ui/Image.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "shell/menu/ScreenOpeners.h"

namespace quorrel {
namespace {

constexpr const char* kSection = "Panel/Sections/ProfileSection/";

// The bool parameter picks the backend: true gives the app the test server's address, false an
// empty one for the embedded backend. The server is shared by the whole suite, so accounts made by
// one test are still on it in the next, while the app is built anew for each test.
class AccountFlowTest : public ::testing::TestWithParam<bool> {
 protected:
  static void SetUpTestSuite() { server = new cloud::testing::CloudTestServer(cloud::testing::Engine::Sqlite); }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    app = std::make_unique<testing::AccountApp>(GetParam() ? server->Process().BaseUrl() : "");
    ASSERT_TRUE(app->menuShown);
  }

  // Opens the profile through the screen openers instead of a tap, then waits for the instance,
  // since the screen need not exist as soon as Open returns.
  engine::GameObject& OpenProfile() {
    EXPECT_TRUE(ScreenOpeners::Current().Open(ScreenOpeners::kProfile));
    EXPECT_TRUE(app->Await([] { return ProfileUI::Instance() != nullptr; }));
    app->Settle();
    return ProfileUI::Instance()->gameObject();
  }
  // Screen has to be the class that the button leads to: the wait ends when that class has an
  // instance. The button is named relative to kSection.
  template <class Screen>
  engine::GameObject& OpenFromProfile(const char* button) {
    app->TapAt(OpenProfile(), std::string(kSection) + button);
    EXPECT_TRUE(app->Await([] { return Screen::Instance() != nullptr; }));
    app->Settle();
    return Screen::Instance()->gameObject();
  }
  // Fills the registration form and presses "Register"; the popup that answers, and its message.
  std::pair<std::string, std::string> Register(const std::string& name, const std::string& email, const std::string& password) {
    // The registration screen must already be open, as its instance is taken without waiting.
    engine::GameObject& screen = RegistrationUI::Instance()->gameObject();
    app->Type(screen, "Panel/Name", name);
    app->Type(screen, "Panel/Email", email);
    app->Type(screen, "Panel/Password", password);
    app->TapAt(screen, "Panel/Register");
    return AnswerOfPopup();
  }
  // The login form's counterpart of Register, with the same need for an open screen. The answer is
  // returned for a refusal and a success alike, so callers compare the title.
  std::pair<std::string, std::string> LogIn(const std::string& email, const std::string& password) {
    engine::GameObject& screen = LoginUI::Instance()->gameObject();
    app->Type(screen, "Panel/Email", email);
    app->Type(screen, "Panel/Password", password);
    app->TapAt(screen, "Panel/Login");
    return AnswerOfPopup();
  }
  // Title and message are copied while the popup is still up, and only then is it answered.
  // Callers therefore get the texts of a popup that has already been dealt with, and can go
  // straight on to the next step.
  std::pair<std::string, std::string> AnswerOfPopup() {
    EXPECT_TRUE(app->Await([&] { return !app->PopupTitle().empty(); }, 30));
    app->harness.Advance(0.4);
    std::pair<std::string, std::string> shown{app->PopupTitle(), app->PopupMessage()};
    app->Answer("Yes");
    app->Settle();
    return shown;
  }
  // Judged by the absence of the three account screens; the menu itself is not looked at.
  bool BackAtTheMenu() {
    return app->Await([] { return ProfileUI::Instance() == nullptr && LoginUI::Instance() == nullptr &&
                                  RegistrationUI::Instance() == nullptr; });
  }

  static cloud::testing::CloudTestServer* server;
  std::unique_ptr<testing::AccountApp> app;
};
cloud::testing::CloudTestServer* AccountFlowTest::server = nullptr;

// Bool() runs every test twice, with false named "Embedded" and true named "Server".
INSTANTIATE_TEST_SUITE_P(Backends, AccountFlowTest, ::testing::Bool(),
                         [](const auto& backend) { return backend.param ? "Server" : "Embedded"; });

// One account is followed from refused registrations through its creation and sign-out to a new
// login. Each part builds on the one before, so the steps cannot be reordered.
TEST_P(AccountFlowTest, RegistrationChecksItsFieldsInOrderAndSendsThePasswordAsTyped) {
  OpenFromProfile<RegistrationUI>("Register");
  ASSERT_FALSE(app->Shown(RegistrationUI::Instance()->gameObject(), "Panel/AppleLogin"));
  struct Refused {
    const char* name;
    const char* email;
    const char* password;
    const char* title;
    const char* message;
  };
  // The rows show the order of the checks. In the first, all three fields are wrong and only the
  // name is reported; in the third, the name is good and the email is named. Six blanks are
  // refused as a password despite their length, and "abcde" is one character short.
  const Refused refused[] = {
      {"   ", "bad", "", "INVALID NAME", "Please enter a valid name."},
      {"Fuckface", "bad", "", "INVALID NAME", "Entered name is not valid. Please use a valid name."},
      {"Sunny", "not-an-email", "abcdef", "INVALID EMAIL", "Entered email id is not valid. Please use valid email id."},
      {"Sunny", "sunny@example.com", "      ", "INVALID PASSWORD", "Password must be at least 6 characters in length."},
      {"Sunny", "sunny@example.com", "abcde", "INVALID PASSWORD", "Password must be at least 6 characters in length."},
  };
  // A refusal leaves the form open, so the next row is typed into the same screen.
  for (const Refused& r : refused) {
    EXPECT_EQ(Register(r.name, r.email, r.password), std::make_pair(std::string(r.title), std::string(r.message)))
        << r.name << " / " << r.email << " / [" << r.password << "]";
  }
  // The address differs by backend, so the two runs never ask for the same account.
  const std::string email = std::string(GetParam() ? "server" : "embedded") + "-sunny@example.com";
  // The name loses the blanks around it, as the profile shows below, while the password keeps its
  // two leading ones and is eight characters long.
  EXPECT_EQ(Register("  Sunny Player ", email, "  abcdef").first, "ACCOUNT CREATED!");
  ASSERT_TRUE(BackAtTheMenu());
  EXPECT_EQ(ProfileHandler::Instance()->Profile().name, "Sunny Player");
  EXPECT_TRUE(ServerHandler::Instance()->HasUserRegistered());

  // The cloud state is asked of the concrete handler, hence the cast; a null result means that
  // another service is running.
  const auto* service = dynamic_cast<const CloudServerHandler*>(ServerHandler::Instance());
  ASSERT_NE(service, nullptr);
  // The sign-out further down must not come before the upload, or the later login might find no
  // name to bring back.
  ASSERT_TRUE(app->Await([&] { return service->IsCloudStateKnown(); })) << "the new account's data reached the cloud";

  engine::GameObject& profile = OpenProfile();
  EXPECT_EQ(app->TextAt(profile, std::string(kSection) + "EmailText"), email);
  EXPECT_FALSE(app->Shown(profile, std::string(kSection) + "Register"));
  EXPECT_FALSE(app->Shown(profile, std::string(kSection) + "Login"));
  EXPECT_TRUE(app->Shown(profile, std::string(kSection) + "Signout"));
  EXPECT_TRUE(app->Shown(profile, std::string(kSection) + "Delete"));
  EXPECT_TRUE(app->Shown(profile, std::string(kSection) + "FBLink")) << "signed in and not linked";

  // Signing out leaves a fresh guest; the password only works with its leading spaces.
  app->TapAt(profile, std::string(kSection) + "Signout");
  EXPECT_EQ(AnswerOfPopup().first, "SIGNED OUT!");
  ASSERT_TRUE(BackAtTheMenu());
  EXPECT_TRUE(ProfileHandler::Instance()->Profile().name.starts_with("Guest"));
  EXPECT_EQ(ProfileHandler::Instance()->Profile().email, "");

  // A fresh guest reaches the login through the registration screen.
  EXPECT_FALSE(app->Shown(OpenProfile(), std::string(kSection) + "Login"));
  app->TapAt(OpenFromProfile<RegistrationUI>("Register"), "Panel/Login");
  ASSERT_TRUE(app->Await([] { return LoginUI::Instance() != nullptr; }));
  app->Settle();
  // Three refusals leave the login form open: a malformed address, a missing password and one that
  // the backend rejects. "abcdef" fails because the account was made with two blanks before it, so
  // neither form trims the password.
  EXPECT_EQ(LogIn("not-an-email", "x"), std::make_pair(std::string("INVALID EMAIL!"),
                                                       std::string("You've entered invalid email. Please enter valid email.")));
  EXPECT_EQ(LogIn(email, ""), std::make_pair(std::string("PASSWORD REQUIRED!"), std::string("Please enter your password.")));
  EXPECT_EQ(LogIn(email, "abcdef"), std::make_pair(std::string("LOGIN FAILED!"), std::string("Please check your email and password.")));
  EXPECT_EQ(LogIn(email, "  abcdef").first, "LOGGED IN!");
  ASSERT_TRUE(BackAtTheMenu());
  // The name is polled for, since the account's data may arrive after the "LOGGED IN!" popup has
  // been answered.
  EXPECT_TRUE(app->Await([] { return ProfileHandler::Instance()->Profile().name == "Sunny Player"; }))
      << "the account's data came back: " << ProfileHandler::Instance()->Profile().name;
}

// Follows the social path from sign-in to deletion. The id taken from the profile after the
// sign-in is the thread: it must appear as the user id, then in the avatar's sprite path, and be
// gone at the end.
TEST_P(AccountFlowTest, ASocialSignInMakesTheAccountItsPictureStandsInForTheAvatarAndDeletionEndsIt) {
  app->TapAt(OpenFromProfile<RegistrationUI>("Register"), "Panel/Login");
  ASSERT_TRUE(app->Await([] { return LoginUI::Instance() != nullptr; }));
  app->Settle();
  app->TapAt(LoginUI::Instance()->gameObject(), "Panel/FBLogin");
  ASSERT_TRUE(app->Await([] { return StandInLoginUI::Instance() != nullptr; }));
  app->Settle();
  engine::GameObject& standIn = StandInLoginUI::Instance()->gameObject();
  // As with the email above, each backend has a login of its own; on the shared server this one is
  // new, which is why the popup reports a created account.
  const std::string login = std::string(GetParam() ? "server" : "embedded") + "-meadow";
  app->FindDeep<engine::InputField>(standIn, "Login")->SetText(login);
  app->FindDeep<engine::InputField>(standIn, "Password")->SetText("secret1");
  engine::GameObject* signIn = standIn.FindDeep("SignIn");
  ASSERT_NE(signIn, nullptr);
  app->Tap(*signIn);
  EXPECT_EQ(AnswerOfPopup(), std::make_pair(std::string("ACCOUNT CREATED!"), std::string("Your account has been created successfully.")));
  ASSERT_TRUE(BackAtTheMenu());

  const std::string socialId = ProfileHandler::Instance()->Profile().fbId;
  // With an empty id, the comparisons below would prove nothing about the account.
  ASSERT_FALSE(socialId.empty());
  engine::GameObject& profile = OpenProfile();
  EXPECT_EQ(app->TextAt(profile, std::string(kSection) + "UserIdText"), socialId);
  EXPECT_FALSE(app->Shown(profile, std::string(kSection) + "FBLink")) << "already linked";
  // The avatar selection's social picture:
  ProfileHandler::Instance()->Profile().avatar.id = ProfileAvatar::kSocialPicture;
  // The profile screen stays open during the save, so the avatar has to change on a screen that is
  // already shown.
  ASSERT_TRUE(ProfileHandler::Instance()->SaveProfile());
  const engine::Image* avatar = app->FindDeep<engine::Image>(profile, "Avatar");
  ASSERT_NE(avatar, nullptr);
  // The picture comes in later, so the sprite is polled. Only the part up to the id is compared;
  // what follows it is left open.
  EXPECT_TRUE(app->Await([&] { return avatar->sprite.starts_with("Runtime/Social/" + socialId + "/"); })) << avatar->sprite;

  // Deleting asks first, then leaves a fresh guest.
  const auto* service = dynamic_cast<const CloudServerHandler*>(ServerHandler::Instance());
  ASSERT_TRUE(service && app->Await([&] { return service->IsCloudStateKnown(); }));
  app->TapAt(profile, std::string(kSection) + "Delete");
  // Two popups come one after the other: the question is checked and answered here, the result is
  // read by AnswerOfPopup.
  ASSERT_TRUE(app->PopupShows("DELETE ACCOUNT?"));
  app->Answer("Yes");
  EXPECT_EQ(AnswerOfPopup(), std::make_pair(std::string("ACCOUNT DELETED!"), std::string("Your account has been deleted successfully.")));
  ASSERT_TRUE(BackAtTheMenu());
  EXPECT_EQ(ProfileHandler::Instance()->Profile().fbId, "");
  EXPECT_FALSE(ServerHandler::Instance()->HasUserRegistered());
}

}  // namespace
}  // namespace quorrel
