/*
 * Builds the step that makes sure an account is signed in before chat connects. The returned
 * function starts a coroutine that waits out a sign-in by the player, starts or joins a guest
 * sign-in if needed, and reports through the caller's status. One shared state links the
 * coroutines of a step with the sign-in callback.
 */
#include "app/online/ChatAccountStep.h"

#include <memory>
#include <optional>

#include "accounts/server/CloudServerHandler.h"
#include "accounts/server/ServerHandler.h"
#include "app/AccountWiring.h"

namespace quorrel {

namespace {

struct GuestSignIn {
  bool underWay = false;
  std::optional<ResponseType> result;
};

// While the step's own guest sign-in runs this is false, so that one is not mistaken for the
// player's.
bool PlayerSignInUnderWay(const GuestSignIn& own) {
  const auto* cloud = dynamic_cast<const CloudServerHandler*>(ServerHandler::Instance());
  return !own.underWay && cloud && cloud->SignInUnderWay();
}

// The sign-in the player asked for decides the account: a guest sign-in started now would replace
// it, and one that it replaced waits for its account.
engine::Routine WaitForPlayerSignIn(std::shared_ptr<GuestSignIn> signIn) {
  auto answered = engine::WaitUntil([signIn] { return !PlayerSignInUnderWay(*signIn); });
  co_await answered;
}

// The outcome is held by reference across suspensions, so the caller must keep it alive until the
// routine ends.
engine::Routine EnsureAccount(std::shared_ptr<GuestSignIn> signIn, engine::Status& outcome) {
  if (PlayerSignInUnderWay(*signIn)) co_await WaitForPlayerSignIn(signIn);
  ServerHandler* server = ServerHandler::Instance();
  if (!server) {
    outcome = engine::Error{"no account service"};
    co_return;
  }
  if (!server->IsAuthenticated()) {
    if (!signIn->underWay) {
      signIn->underWay = true;
      signIn->result.reset();
      server->LoginAsGuest([signIn](ResponseType result) {
        signIn->underWay = false;
        signIn->result = result;
      });
    }
    auto answered = engine::WaitUntil([signIn] { return !signIn->underWay; });
    co_await answered;
    if (PlayerSignInUnderWay(*signIn)) co_await WaitForPlayerSignIn(signIn);
    // Fetched again, because the handler may have changed or gone while the routine was suspended.
    server = ServerHandler::Instance();
    if (!server || !server->IsAuthenticated()) {
      outcome = engine::Error{signIn->result == ResponseType::Success ? "the guest sign-in made no account"
                                                                      : "the guest sign-in failed"};
      co_return;
    }
  }
  UpdateLocalPlayerIds();
  outcome = {};
}

}  // namespace

ChatServiceHandler::IdentityStep MakeChatAccountStep() {
  auto signIn = std::make_shared<GuestSignIn>();
  return [signIn](engine::Status& outcome) { return EnsureAccount(signIn, outcome); };
}

}  // namespace quorrel
