#pragma once
// The backend's request handlers behind one call: the HTTP server and the game's embedded backend
// both hand every request to Handle. Thread-safe.
#include <memory>

#include "server/cloud/api/ApiContext.h"
#include "server/cloud/api/WinBatches.h"

namespace cloud {

class CloudApi {
 public:
  CloudApi(ServerSettings settings, std::shared_ptr<Storage> storage, ApiContext::DiagnosticLog log = {});

  // Never throws: a fault inside a handler is answered as a 500. Blocks for an answer that
  // comes later (a win waiting for its board's batch).
  ApiResponse Handle(const ApiRequest& request);
  // As Handle, but an answer that comes later is left to the caller in response.later, so a
  // transport can wait for it without holding a thread.
  ApiResponse Start(const ApiRequest& request);
  // Forgets what expired (sessions, reset tokens, attempt counters); the transports call it now and then.
  void Sweep();
  // Where the transports wait for a listened document to change.
  ChangeHub& Changes() { return context_.Changes(); }
  Storage& Store() { return context_.Store(); }

 private:
  ApiResponse Route(const ApiRequest& request);
  ApiContext context_;
  WinBatches wins_;  // after the context: its committers use it until they stop
};

}  // namespace cloud
