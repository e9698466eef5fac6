#include "app/online/ChatAccountStep.h"

#include <memory>
#include <optional>

#include "accounts/server/ServerHandler.h"
#include "app/AccountWiring.h"

namespace quorrel {

namespace {

struct GuestSignIn {
  bool underWay = false;
  std::optional<ResponseType> result;
};

engine::Routine EnsureAccount(std::shared_ptr<GuestSignIn> signIn, engine::Status& outcome) {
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
