// The account service on headless phones against both client kinds: the embedded backend on the
// phone's own file, and a real quorrel-cloud on a loopback port (one per test binary).
#include "accounts/server/CloudServerHandler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <thread>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/prefs/AppPrefs.h"
#include "accounts/profile/ProfileHandler.h"
#include "accounts/server/RememberedSignIn.h"
#include "accounts/signin/PlatformSignIn.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "platform/cloud/EmbeddedCloudClient.h"
#include "platform/cloud/HttpCloudClient.h"
#include "platform/cloud/testing/HeldBackCloudClient.h"
#include "server/cloud/testing/CloudTestServer.h"
#include "server/cloud/testing/TempDir.h"
#include "shell/screens/PopupUI.h"

namespace quorrel {
namespace {

using platform::cloud::CloudAnswer;
using platform::cloud::CloudClient;

// Chooses which client a Phone is built over. The parameterized suite runs each of its tests once
// per value, so an expectation there has to hold for both backends or branch on GetParam(), as the
// reset mail check does. Tests with two phones on one account use Http, because an embedded
// backend keeps its data in the phone's own directory.
enum class Kind { Embedded, Http };

// Started by the first caller and then reused for the rest of the process, so accounts made by
// earlier tests are still on it. Tests must therefore not assume an empty server or reuse a fixed
// e-mail.
cloud::testing::CloudTestServer& SharedServer() {
  static auto* server = new cloud::testing::CloudTestServer(cloud::testing::Engine::Sqlite);
  return *server;
}

// The embedded backend's clock, set by the test (the backend reads it on its own thread).
std::atomic<std::int64_t> gBackendNowMs{1'800'000'000'000};

std::string NewEmail() {
  static int next = 0;
  return "player" + std::to_string(++next) + "-" + std::to_string(::getpid()) + "@quorrel.test";
}

// One phone (QUORREL_ECHO_LOG=1 prints its log): a headless device showing the menu scene, the profile handler and the account service
// on one object kept across scenes, over a cloud client of the test's kind; with holdable, the
// test can hold back the answers of one request path (held).
class Phone {
 public:
  // Builds the phone from the inside out: scene, client, optional holding wrapper, then the
  // components that use the client. Passing the directory of an earlier Phone continues from its
  // stored profile, prefs and sign-in, which is how a restart is played.
  Phone(Kind kind, const std::string& name, const std::filesystem::path& dataDir = {}, bool holdable = false)
      : harness_({.name = name, .dataDir = dataDir, .echoLog = std::getenv("QUORREL_ECHO_LOG") != nullptr}) {
    // Engine calls such as AppPrefs::GetString and PopupUI::Instance take no device argument and
    // work on the device in scope. Several phones can exist in one test, so each helper that
    // touches the engine opens its own scope.
    engine::DeviceScope scope(harness_.device());
    auto& scenes = harness_.device().Scenes();
    const auto withCanvas = [](engine::World& world) { world.Create("CanvasUIRoot").AddComponent<engine::Canvas>(); };
    scenes.Register("start", withCanvas);
    scenes.Register("menu", withCanvas);
    scenes.LoadScene("menu");
    std::unique_ptr<CloudClient> client;
    if (kind == Kind::Http) {
      client = std::make_unique<platform::cloud::HttpCloudClient>(SharedServer().Process().BaseUrl());
    } else {
      ::cloud::ServerSettings settings;
      // Keeps the password work small, one pass over 64 * 1024 = 65,536 bytes, because the tests
      // register and sign in many times.
      settings.passwordCost = {.passes = 1, .memoryBytes = 64 * 1024};
      // Loads the global at each call, so a time stored later by a test reaches a backend that is
      // already open.
      settings.nowMs = [] { return gBackendNowMs.load(); };
      auto embedded = platform::cloud::EmbeddedCloudClient::Open(harness_.DataDir() / "Cloud.sqlite", settings);
      EXPECT_TRUE(embedded.ok());
      client = std::move(embedded).value();
    }
    if (holdable) {
      auto holding = std::make_unique<platform::cloud::testing::HeldBackCloudClient>(std::move(client));
      // Taken before the move below. Handing on the unique_ptr leaves the wrapper at its address,
      // so this pointer stays usable while the connection owns the client.
      held = holding.get();
      client = std::move(holding);
    }
    engine::GameObject& services = harness_.device().GetWorld().Create("Services");
    // Without this a scene load would destroy the object together with its components, and the raw
    // pointers to them kept in this class would dangle.
    harness_.device().GetWorld().KeepAcrossScenes(services);
    profile = &services.AddComponent<ProfileHandler>();
    auto& connection = services.AddComponent<CloudConnection>(std::move(client), false);
    // The connection has to exist first, since the service shares its client. The prompt answers
    // within the call with whatever `credentials` holds at that moment; an empty value plays a
    // player who closes the login, and the sign-in ends as Canceled. The lambda captures `this`,
    // so a Phone must stay at its address.
    server = &services.AddComponent<CloudServerHandler>(
        connection.SharedClient(), [this](const std::string&, StandInAnswer answer) {
          ++prompts;
          answer(credentials);
        });
    Step();
  }

  engine::Device& Device() { return harness_.device(); }
  const std::filesystem::path& DataDir() { return harness_.DataDir(); }
  void Step() {
    harness_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // HTTP answers come on the client's thread
  }
  // Tests before the first step, so a condition that already holds costs no frame, and once more
  // after the deadline, so the effect of the last frame still counts. The limit is measured on the
  // device's clock. Only this phone's frames run: a second phone stands still until it is stepped
  // itself. A timeout is merely returned as false, so callers must assert the result.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
    const double end = Now() + seconds;
    while (Now() < end) {
      {
        // Closed again before Step, so the scope covers the condition alone.
        engine::DeviceScope scope(harness_.device());
        if (condition()) return true;
      }
      Step();
    }
    engine::DeviceScope scope(harness_.device());
    return condition();
  }
  // Runs whole frames until the time has passed, so it can overshoot by part of a frame.
  void Advance(double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) Step();
  }
  double Now() { return harness_.device().GetClock().RealTime(); }
  bool Tap(std::string_view control) {
    harness_.Advance(0.5);  // the popup has slid in
    return harness_.Tap(control);
  }
  // Gives "" when there is no popup, when it has no title label and when it is already closing. A
  // wait for a title therefore cannot match a popup on its way out, and "" means that nothing is
  // being asked.
  std::string PopupTitle() {
    engine::DeviceScope scope(harness_.device());
    PopupUI* popup = PopupUI::Instance();
    return popup && popup->titleText && !popup->IsClosing() ? popup->titleText->text : "";
  }
  bool Logged(std::string_view fragment) { return harness_.device().GetLog().Contains(fragment); }

  // Runs a request and waits for its one answer.
  std::optional<ResponseType> Request(const std::function<void(ServerHandler::Callback)>& start) {
    // Shared with the callback, because an answer can still arrive after a timeout has made this
    // function return; a local vector captured by reference would be gone by then.
    auto calls = std::make_shared<std::vector<ResponseType>>();
    {
      engine::DeviceScope scope(harness_.device());
      start([calls](ResponseType result) { calls->push_back(result); });
    }
    // No answer within 30 seconds gives nullopt, which equals no ResponseType, so the caller's
    // comparison fails instead of hanging.
    if (!RunUntil([&] { return !calls->empty(); })) return std::nullopt;
    // Leaves time for a wrong second answer to arrive, so that the count below can catch it.
    Advance(0.2);
    EXPECT_EQ(calls->size(), 1u) << "one answer per request";
    return calls->front();
  }
  // The signed-in account's document, read with this phone's session.
  nlohmann::json Document(const std::string& collection) {
    // The optional tells "not answered yet" from an answer that failed. A timeout or a failed read
    // ends as null JSON, while a successful read gives the body with its "exists" and "fields"
    // entries.
    auto answer = std::make_shared<std::optional<CloudAnswer>>();
    {
      engine::DeviceScope scope(harness_.device());
      server->Client().ReadDocument(collection, server->UserId(),
                                    [answer](const CloudAnswer& given) { *answer = given; });
    }
    EXPECT_TRUE(RunUntil([&] { return answer->has_value(); }));
    return answer->has_value() && (*answer)->ok() ? (*answer)->body : nlohmann::json();
  }
  // The progress the tests change: the level, saved like every other change.
  void SetLevel(int level) {
    // Tests that want the new level in the account's document follow this with Pause or a
    // sign-out.
    engine::DeviceScope scope(harness_.device());
    profile->Profile().level = level;
    profile->SaveProfile();
  }
  // Plays the app going to the background and coming straight back, with no frame in between.
  // Uploads started by it need further frames, so callers go on with RunUntil.
  void Pause() {
    engine::DeviceScope scope(harness_.device());
    harness_.device().GetWorld().SendApplicationPause(true);
    harness_.device().GetWorld().SendApplicationPause(false);
  }
  // A missing key reads as "", so an empty "UserId" means that the local data is bound to no
  // account.
  std::string Prefs(std::string_view key) {
    engine::DeviceScope scope(harness_.device());
    return AppPrefs::GetString(key, "");
  }
  int PrefsInt(std::string_view key) {
    engine::DeviceScope scope(harness_.device());
    return AppPrefs::GetInt(key, 0);
  }

  // These pointers do not own anything: the components belong to the "Services" object and live as
  // long as the harness.
  ProfileHandler* profile = nullptr;
  CloudServerHandler* server = nullptr;
  // Stays null unless the phone was made with holdable, so only such tests may use it.
  platform::cloud::testing::HeldBackCloudClient* held = nullptr;
  std::optional<StandInCredentials> credentials;
  int prompts = 0;

 private:
  // Declared last and so destroyed first: the components and their prompt callback go while
  // `credentials` and `prompts`, which the callback uses, still exist.
  engine::Harness harness_;
};

// A registered account whose data went up from this phone and whose device has checked in.
void Register(Phone& phone, const std::string& email, const std::string& name = "Ann") {
  // A failed ASSERT returns from this helper only, and the calling test carries on with its next
  // line.
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->RegisterCustom(name, email, "secret1", done); }),
            ResponseType::Success);
  // Success comes before the device has checked in, so waiting for the answer alone would be too
  // early. Both the check-in and the "UserId" binding are needed before a test may rely on the
  // account's document.
  ASSERT_TRUE(phone.RunUntil(
      [&] { return phone.server->HasDeviceChecked() && phone.Prefs("UserId") == phone.server->UserId(); }));
}

class CloudServerHandlerTest : public ::testing::TestWithParam<Kind> {};

// The guest's level is set before any account exists, so finding it in the document shows that
// registering uploads the local data instead of replacing it.
TEST_P(CloudServerHandlerTest, AGuestsProgressBecomesTheNewAccountsDocument) {
  Phone phone(GetParam(), "guest");
  phone.SetLevel(7);
  const std::string email = NewEmail();
  Register(phone, email);
  const nlohmann::json users = phone.Document("users");
  ASSERT_TRUE(users.value("exists", false));
  // Fields are stored as strings, hence "7" and not the number 7.
  EXPECT_EQ(users["fields"]["L"], "7");
  EXPECT_EQ(users["fields"]["N"], "Ann");
  EXPECT_EQ(users["fields"]["E"], email);
  const nlohmann::json devices = phone.Document("devices");
  // Compares the whole object, so an additional field in the device document would fail too.
  EXPECT_EQ(devices["fields"], nlohmann::json({{"D", phone.Device().UniqueId()}}));
  EXPECT_EQ(phone.Prefs("UserId"), phone.server->UserId());
  EXPECT_TRUE(phone.server->HasUserRegistered());
  EXPECT_FALSE(phone.server->HasFacebookLinked());
}

// The anonymous account has a uid of its own and the local data is bound to it. Registering
// switches to another uid, yet the progress must move along without a conflict question.
TEST_P(CloudServerHandlerTest, AnAnonymousPlayerIsStillAGuestWhoseProgressGoesIntoTheRegisteredAccount) {
  Phone phone(GetParam(), "anonymous");
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->LoginAsGuest(done); }), ResponseType::Success);
  ASSERT_TRUE(phone.RunUntil(
      [&] { return phone.server->HasDeviceChecked() && phone.Prefs("UserId") == phone.server->UserId(); }));
  const std::string anonymousUid = phone.server->UserId();
  EXPECT_FALSE(phone.server->HasUserRegistered()) << "the profile offers to register, as to any guest";
  phone.SetLevel(9);  // progress made under the anonymous account

  Register(phone, NewEmail());
  EXPECT_NE(phone.server->UserId(), anonymousUid);
  EXPECT_TRUE(phone.server->HasUserRegistered());
  const nlohmann::json users = phone.Document("users");
  ASSERT_TRUE(users.value("exists", false));
  EXPECT_EQ(users["fields"]["L"], "9");
  EXPECT_EQ(users["fields"]["N"], "Ann");
  EXPECT_EQ(phone.profile->Profile().level, 9);
}

TEST_P(CloudServerHandlerTest, ARestartKeepsTheSignInAndUploadsOnlyTheChanges) {
  // Declared before both phones so that the directory outlives them.
  cloud::testing::TempDir dataDir;
  auto first = std::make_unique<Phone>(GetParam(), "first-run", dataDir.Path());
  Register(*first, NewEmail());
  const std::string uid = first->server->UserId();
  // The first phone has to be gone before the second opens the same files. The second makes no
  // sign-in request: its session can come only from what the first left in the directory.
  first.reset();
  Phone phone(GetParam(), "second-run", dataDir.Path());
  ASSERT_TRUE(phone.RunUntil([&] { return phone.server->HasDeviceChecked(); }));
  EXPECT_TRUE(phone.server->IsAuthenticated());
  EXPECT_EQ(phone.server->UserId(), uid);
  EXPECT_EQ(phone.PopupTitle(), "") << "the local data is this account's: nothing to ask";
  phone.SetLevel(4);
  phone.Pause();
  // Document runs frames until its read is answered, so each check of this condition is a fresh
  // read, and the loop ends with the first one that shows the upload.
  ASSERT_TRUE(phone.RunUntil([&] { return phone.Document("users")["fields"].value("L", "") == "4"; }));
}

// Builds a real conflict: the account holds level 3, while the phone holds level 5 made after
// signing out. Quitting before the question is answered must lose neither side, so the phone keeps
// 5 and the account keeps 3.
TEST_P(CloudServerHandlerTest, QuittingDuringAConflictQuestionUploadsNothing) {
  Phone phone(GetParam(), "conflict");
  const std::string email = NewEmail();
  phone.SetLevel(3);
  Register(phone, email);
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, true); }), ResponseType::Success);
  {
    engine::DeviceScope scope(phone.Device());
    phone.profile->LoadDefaultData();  // as the profile screen does after a sign-out
    phone.profile->SaveProfile();
  }
  // Progress as a guest, then a registration that fails: the data is kept as offline data.
  phone.SetLevel(5);
  // The e-mail is already registered, so this fails, and the failure marks the local data with
  // "Offline" = 1. That mark is what makes the next sign-in ask instead of silently choosing one
  // side.
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->RegisterCustom("Bo", email, "secret1", done); }),
            ResponseType::Failed);
  ASSERT_EQ(phone.PrefsInt("Offline"), 1);
  // The added line break checks that stray whitespace at the end of the e-mail does not stop the
  // sign-in.
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->LoginAsCustom(email + "\n", "secret1", done); }),
            ResponseType::Success);
  ASSERT_TRUE(phone.RunUntil([&] { return phone.server->HasDataConflict(); }));
  {
    engine::DeviceScope scope(phone.Device());
    ASSERT_NE(PopupUI::Instance(), nullptr);
    EXPECT_EQ(PopupUI::Instance()->Type(), PopupType::PopupSameUserConflict);
    // Only starts the quit work. Its routine needs frames, which the wait for QuitWorkDone
    // supplies.
    phone.server->OnApplicationQuit();
  }
  ASSERT_TRUE(phone.RunUntil([&] { return phone.server->QuitWorkDone(); }));
  EXPECT_FALSE(phone.server->IsAuthenticated());
  EXPECT_FALSE(std::filesystem::exists(phone.DataDir() / kRememberedSignInFile));
  EXPECT_EQ(phone.profile->Profile().level, 5) << "the local progress stays";
  // The account still holds what it held: sign in again (no offline data now) and read it.
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Success);
  EXPECT_EQ(phone.Document("users")["fields"]["L"], "3");
}

// Sets the conflict flag by hand instead of building a conflict. With the upload refused, signing
// out would leave level 9 on the phone alone, so the request has to fail and keep the session.
TEST_P(CloudServerHandlerTest, AFailedSignOutUploadLeavesThePlayerSignedIn) {
  Phone phone(GetParam(), "held");
  Register(phone, NewEmail());
  phone.SetLevel(9);
  {
    engine::DeviceScope scope(phone.Device());
    phone.server->SetHasDataConflict(true);  // the upload is held back
  }
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, true); }), ResponseType::Failed);
  EXPECT_TRUE(phone.server->IsAuthenticated());
  EXPECT_EQ(phone.PrefsInt(CloudServerHandler::kPendingUploadKey), 0) << "a held question is no pending upload";
  {
    engine::DeviceScope scope(phone.Device());
    phone.server->SetHasDataConflict(false);
  }
  // The same request succeeds once the flag is cleared, so the refusal left nothing stuck behind.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, true); }), ResponseType::Success);
  EXPECT_FALSE(phone.server->IsAuthenticated());
}

TEST_P(CloudServerHandlerTest, ASignOutRightAfterRegisteringWaitsForTheCheckInAndTakesTheProgressUp) {
  Phone phone(GetParam(), "hasty");
  phone.SetLevel(6);
  const std::string email = NewEmail();
  // Signs out the moment the registration answers, before this device has checked in.
  EXPECT_EQ(phone.Request([&](auto done) {
    // `done` is reached on one path only, directly after a failed registration or through SignOut
    // otherwise, which keeps to the single answer that Request checks.
    phone.server->RegisterCustom("Ann", email, "secret1", [&phone, done](ResponseType registered) {
      if (registered != ResponseType::Success) return done(registered);
      // Confirms the premise: no upload is allowed at this point, so the sign-out has to wait for
      // the check-in, for at most kSignOutSettleSeconds, before it can send level 6.
      EXPECT_FALSE(phone.server->HasDeviceChecked());
      phone.server->SignOut(done, true);
    });
  }),
            ResponseType::Success);
  EXPECT_FALSE(phone.server->IsAuthenticated());
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Success);
  EXPECT_EQ(phone.Document("users")["fields"]["L"], "6");
}

// Two sign-ins overlap and their answers arrive in reverse order. The later request must decide
// the session, the local binding and the remembered sign-in, while the earlier one is still
// answered and no longer counts as under way.
TEST_P(CloudServerHandlerTest, AnEmailSignInAskedForWhileTheAnonymousOneIsUnderWayWins) {
  Phone phone(GetParam(), "race", {}, true);
  const std::string email = NewEmail();
  phone.SetLevel(4);
  Register(phone, email);
  const std::string account = phone.server->UserId();
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, true); }), ResponseType::Success);
  {
    engine::DeviceScope scope(phone.Device());
    phone.profile->LoadDefaultData();  // as the profile screen does after a sign-out
    phone.profile->SaveProfile();
  }
  // The anonymous sign-in that online play makes after a sign-out, answered only after the
  // e-mail sign-in the player asked for next.
  phone.held->HoldBack("/v1/auth/anonymous");
  std::optional<ResponseType> guest;
  {
    engine::DeviceScope scope(phone.Device());
    phone.server->LoginAsGuest([&](ResponseType result) { guest = result; });
  }
  // Waits until the anonymous answer has arrived and is being held, so the e-mail request really
  // starts in the middle of the other sign-in.
  ASSERT_TRUE(phone.RunUntil([&] { return phone.held->HeldAnswers() == 1; }));
  EXPECT_TRUE(phone.server->SignInUnderWay());
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Success);
  phone.held->Release();
  ASSERT_TRUE(phone.RunUntil([&] { return guest.has_value(); }));
  EXPECT_EQ(*guest, ResponseType::Canceled) << "the late anonymous answer changed nothing";
  EXPECT_FALSE(phone.server->SignInUnderWay());

  ASSERT_TRUE(phone.RunUntil([&] { return phone.server->IsCloudStateKnown(); }));
  EXPECT_EQ(phone.server->UserId(), account);
  EXPECT_TRUE(phone.server->HasUserRegistered());
  EXPECT_EQ(phone.Prefs("UserId"), account) << "the local data is the e-mail account's";
  EXPECT_EQ(phone.profile->Profile().level, 4);
  // A missing file falls back to an empty session, so the comparison fails with a readable message
  // instead of reading an empty optional.
  EXPECT_EQ(LoadRememberedSignIn(phone.DataDir()).value_or(platform::cloud::CloudSession{}).uid, account)
      << "the next run signs in to the same account";
  // A further change shows that uploads also go to the e-mail account after the late answer was
  // dropped.
  phone.SetLevel(5);
  phone.Pause();
  EXPECT_TRUE(phone.RunUntil([&] { return phone.Document("users")["fields"].value("L", "") == "5"; }));
}

TEST_P(CloudServerHandlerTest, ADeletedAccountIsGoneWithItsDocuments) {
  Phone phone(GetParam(), "delete");
  const std::string email = NewEmail();
  Register(phone, email);
  // The embedded backend has no way to send the reset mail and says so.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->ForgotPassword(email, done); }),
            GetParam() == Kind::Http ? ResponseType::Success : ResponseType::Failed);
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->DeleteAccount(done); }), ResponseType::Success);
  EXPECT_FALSE(phone.server->IsAuthenticated());
  EXPECT_FALSE(std::filesystem::exists(phone.DataDir() / kRememberedSignInFile));
  // The password was right a moment ago, so the failure shows that the account itself is gone and
  // not just the session.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Failed);
  // A new account of the same e-mail starts without the old one's data.
  phone.SetLevel(2);
  // Works only if the deletion also freed the e-mail address.
  Register(phone, email, "Eve");
  EXPECT_EQ(phone.Document("users")["fields"]["L"], "2");
}

TEST_P(CloudServerHandlerTest, ASocialLoginLinksToOneAccountOnly) {
  Phone phone(GetParam(), "link");
  Register(phone, NewEmail());
  // One identity is used for both link attempts below. The process id keeps it from meeting a link
  // made by another run.
  phone.credentials = StandInCredentials{"linked-" + std::to_string(::getpid()), "network-password"};
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LinkFacebook(done); }), ResponseType::Success);
  EXPECT_TRUE(phone.server->HasFacebookLinked());
  const std::string socialId = phone.profile->Profile().fbId;
  EXPECT_FALSE(socialId.empty());
  EXPECT_EQ(phone.profile->Profile().name, "Ann") << "a chosen name stays";
  ASSERT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, true); }), ResponseType::Success);
  Register(phone, NewEmail(), "Other");
  // The prompt gives the same login again, which is still tied to the first account although that
  // one is signed out. The refusal must also undo the network login made for this attempt.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LinkFacebook(done); }), ResponseType::Failed)
      << "the social login belongs to the first account";
  EXPECT_FALSE(phone.server->HasFacebookLinked());
  EXPECT_FALSE(phone.server->SocialSdk().IsLoggedIn());
}

TEST_P(CloudServerHandlerTest, APlatformSignInMakesAnAccountOrIsCanceled) {
  Phone phone(GetParam(), "platform");
  // `credentials` is still empty here, so the prompt is declined.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LoginAsApple(done); }), ResponseType::Canceled);
  phone.credentials = StandInCredentials{"pat-" + std::to_string(::getpid()), "platform-password"};
  // The account is made by this very request, so its age is below kNewUserSeconds and the answer
  // is NewUser, not Success.
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LoginAsApple(done); }), ResponseType::NewUser);
  EXPECT_TRUE(phone.server->IsAuthenticated());
  EXPECT_TRUE(phone.profile->Profile().fbId.empty()) << "the platform sign-in leaves the profile alone";
  {
    engine::DeviceScope scope(phone.Device());
    // The helper object made for the platform sign-in must be removed once the request is
    // answered.
    EXPECT_EQ(engine::DeviceWorld().Find(PlatformSignIn::kObjectName), nullptr);
  }
}

// The name function gives readable suffixes, so a test is listed as
// BothKinds/CloudServerHandlerTest.<name>/Http or /Embedded instead of by index.
INSTANTIATE_TEST_SUITE_P(BothKinds, CloudServerHandlerTest, ::testing::Values(Kind::Embedded, Kind::Http),
                         [](const ::testing::TestParamInfo<Kind>& test) { return test.param == Kind::Http ? "Http" : "Embedded"; });

// Uses the embedded backend alone because only its clock follows gBackendNowMs. With a limit of 10
// seconds, ages 0 and 9 give NewUser and 11 gives Success.
TEST(CloudServerHandlerSocialTest, ASocialSignInIsNewForTenSecondsAfterTheAccountWasMade) {
  Phone phone(Kind::Embedded, "social");
  phone.credentials = StandInCredentials{"ann", "network-password"};
  struct Case {
    std::int64_t secondsAfterCreation;
    ResponseType expected;
  };
  // The clock moves only when a test stores a value, so the account made in the first pass gets
  // exactly this creation time.
  const std::int64_t created = gBackendNowMs.load();
  for (const Case& c : {Case{0, ResponseType::NewUser}, Case{9, ResponseType::NewUser}, Case{11, ResponseType::Success}}) {
    // Seconds become milliseconds: for the second case the clock stands at created + 9 * 1000.
    gBackendNowMs = created + c.secondsAfterCreation * 1000;
    EXPECT_EQ(phone.Request([&](auto done) { phone.server->LoginAsFacebook(done); }), c.expected)
        << c.secondsAfterCreation << " s after creation";
    EXPECT_TRUE(phone.server->HasFacebookLinked());
    EXPECT_FALSE(phone.profile->Profile().fbId.empty());
    // Passing false signs out without uploading first.
    ASSERT_EQ(phone.Request([&](auto done) { phone.server->SignOut(done, false); }), ResponseType::Success);
    EXPECT_FALSE(phone.server->SocialSdk().IsLoggedIn()) << "signing out logs the network out too";
  }
  EXPECT_EQ(phone.prompts, 3) << "every sign-in after a sign-out asks the network's login again";
  phone.credentials.reset();
  EXPECT_EQ(phone.Request([&](auto done) { phone.server->LoginAsFacebook(done); }), ResponseType::Canceled);
}

TEST(CloudServerHandlerDeviceTest, ASecondDeviceIsAskedAndTheFirstIsLoggedOut) {
  Phone first(Kind::Http, "first-phone");
  first.SetLevel(6);
  const std::string email = NewEmail();
  ASSERT_EQ(first.Request([&](auto done) { first.server->RegisterCustom("Cy", email, "secret1", done); }),
            ResponseType::Success);
  ASSERT_TRUE(first.RunUntil([&] { return first.server->HasDeviceChecked() && !first.Prefs("UserId").empty(); }));
  // 3 seconds exceed kDeviceCheckInGrace (2.0); within that time another device's check-in would
  // not log this phone out.
  first.Advance(3);  // checked in for longer than the grace

  Phone second(Kind::Http, "second-phone");
  ASSERT_EQ(second.Request([&](auto done) { second.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Success);
  // The device document still names the first phone, so the second may not check in until its
  // player decides.
  ASSERT_TRUE(second.RunUntil([&] { return second.PopupTitle() == "DIFFERENT DEVICE LINKED!"; }));
  EXPECT_FALSE(second.server->HasDeviceChecked());
  ASSERT_TRUE(second.Tap("Yes"));
  ASSERT_TRUE(second.RunUntil([&] { return second.server->HasDeviceChecked() && second.server->IsCloudStateKnown(); }));
  EXPECT_EQ(second.profile->Profile().name, "Cy") << "the fresh guest data was replaced by the account's";
  EXPECT_EQ(second.profile->Profile().level, 6);

  // The first phone has run no frames since its Advance, so it notices the takeover only now. It
  // then drops the account's data and starts again at level 1.
  ASSERT_TRUE(first.RunUntil([&] { return first.PopupTitle() == "LOGGED OUT!"; }));
  EXPECT_FALSE(first.server->IsAuthenticated());
  EXPECT_EQ(first.Prefs("UserId"), "") << "a fresh guest";
  EXPECT_EQ(first.profile->Profile().level, 1);
  EXPECT_EQ(second.Document("devices")["fields"]["D"], second.Device().UniqueId());
}

// The counterpart of the takeover: declining signs the second phone out and must leave the device
// document untouched.
TEST(CloudServerHandlerDeviceTest, ASecondDeviceThatSaysNoLeavesTheAccountWithTheFirst) {
  Phone first(Kind::Http, "owner");
  const std::string email = NewEmail();
  Register(first, email);
  first.Advance(3);
  Phone second(Kind::Http, "visitor");
  second.SetLevel(4);  // a guest's own progress, never bound to an account
  ASSERT_EQ(second.Request([&](auto done) { second.server->LoginAsCustom(email, "secret1", done); }),
            ResponseType::Success);
  ASSERT_TRUE(second.RunUntil([&] { return second.PopupTitle() == "DIFFERENT DEVICE LINKED!"; }));
  ASSERT_TRUE(second.Tap("No"));
  ASSERT_TRUE(second.RunUntil([&] { return !second.server->IsAuthenticated(); }));
  EXPECT_EQ(second.profile->Profile().level, 4) << "a guest's data stays";
  // Gives the first phone frames in which a changed device document would show, so the checks
  // below do not pass merely because it stood still.
  first.Advance(1);
  EXPECT_TRUE(first.server->IsAuthenticated());
  EXPECT_EQ(first.PopupTitle(), "");
  EXPECT_EQ(first.Document("devices")["fields"]["D"], first.Device().UniqueId());
}

TEST(CloudServerHandlerDeviceTest, ALostConnectionKeepsTheChangeSetForTheNextUpload) {
  Phone phone(Kind::Http, "offline");
  Register(phone, NewEmail());
  // Stops the one server that the Http tests share, so it has to be running again before another
  // test uses it.
  SharedServer().Process().Kill();
  phone.SetLevel(8);
  auto calls = std::make_shared<int>(0);
  {
    engine::DeviceScope scope(phone.Device());
    phone.server->SignOut([calls](ResponseType result) {
      ++*calls;
      EXPECT_EQ(result, ResponseType::Failed);
    }, true);
  }
  ASSERT_TRUE(phone.RunUntil([&] { return *calls > 0; }));
  phone.Advance(1);
  EXPECT_EQ(*calls, 1) << "Failed exactly once";
  EXPECT_TRUE(phone.server->IsAuthenticated());
  // Here the upload was tried and its write failed, so the mark is set; an upload held back by an
  // open question leaves it at 0.
  EXPECT_EQ(phone.PrefsInt(CloudServerHandler::kPendingUploadKey), 1);
  // The phone's client keeps the address it was built with, and its session is from before the
  // stop. The final read therefore works only if the restarted server answers at that address and
  // still has its data.
  SharedServer().Restart();
  // Coming back from the pause retries the upload, with no new change to the profile.
  phone.Pause();
  ASSERT_TRUE(phone.RunUntil([&] { return phone.Document("users")["fields"].value("L", "") == "8"; }));
}

}  // namespace
}  // namespace quorrel
