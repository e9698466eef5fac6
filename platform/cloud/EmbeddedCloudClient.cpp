/*
 * Answers cloud calls by running the backend's API in this process, on one worker thread. Start
 * translates a call into an API request and queues it; the worker handles it and passes the answer
 * to the call's completion. A request the API wants to hold until something changes is parked with
 * a subscription and a deadline, and is asked again when either fires. The mutex guards the queue
 * and the two flags, and is not held while a request is handled.
 */
#include "platform/cloud/EmbeddedCloudClient.h"

#include <chrono>

#include "server/cloud/api/HttpDate.h"
#include "server/cloud/api/RequestChecks.h"

namespace platform::cloud {

using Clock = std::chrono::steady_clock;

// One request on its way from the queue to its answer. The deadline and the subscription are set
// when the API first asks it to wait; a subscription of 0 means there is none.
struct EmbeddedCloudClient::Pending {
  ::cloud::ApiRequest request;
  std::function<void(CloudAnswer)> finished;
  Clock::time_point deadline;
  std::uint64_t subscription = 0;  // while it waits for a change
};

namespace {

::cloud::ApiRequest RequestOf(const CloudClient::Call& call) {
  ::cloud::ApiRequest request;
  request.method = call.method;
  // "/a?b=1" splits into path "/a" and query "b=1"; without a question mark substr takes the whole
  // target as the path.
  const std::size_t question = call.target.find('?');
  request.path = call.target.substr(0, question);
  if (question != std::string::npos) request.query = ::cloud::ParseQueryString(call.target.substr(question + 1));
  if (!call.bearer.empty()) request.authorization = "Bearer " + call.bearer;
  request.contentType = "application/json";
  // A null body stays an empty request body; dump would turn it into the text "null".
  if (!call.body.is_null()) request.body = call.body.dump();
  request.peer = "embedded";
  return request;
}

CloudAnswer AnswerOf(const ::cloud::ApiResponse& response) {
  CloudAnswer answer;
  answer.status = response.status;
  if (response.status != 204) answer.body = response.body;
  answer.png = response.png;
  // value() throws on anything but an object, so arrays and null must be kept from it.
  if (answer.body.is_object()) answer.error = answer.body.value("error", "");
  // No HTTP response supplies a Date header here, so the present time is written in that format.
  answer.date = ::cloud::FormatHttpDate(std::chrono::system_clock::now());
  return answer;
}

}  // namespace

engine::Result<std::unique_ptr<EmbeddedCloudClient>> EmbeddedCloudClient::Open(const std::filesystem::path& databaseFile,
                                                                              ::cloud::ServerSettings settings) {
  // A failure to create the directory is not reported here; the result of OpenStorage decides
  // whether Open succeeds.
  std::error_code ignored;
  std::filesystem::create_directories(databaseFile.parent_path(), ignored);
  auto storage = ::cloud::OpenStorage("sqlite:" + databaseFile.string());
  if (!storage) return storage.error();
  // The constructor is private, which make_unique could not reach.
  return std::unique_ptr<EmbeddedCloudClient>(
      new EmbeddedCloudClient(std::make_unique<::cloud::CloudApi>(std::move(settings), std::move(storage).value())));
}

EmbeddedCloudClient::EmbeddedCloudClient(std::unique_ptr<::cloud::CloudApi> api) : api_(std::move(api)) {
  // The sweep runs on the worker, so opening does not wait for it; requests queued meanwhile are
  // handled after it.
  worker_ = std::thread([this] {
    api_->Sweep();  // once a run is often enough for one player's file
    Work();
  });
}

EmbeddedCloudClient::~EmbeddedCloudClient() {
  // Delivery stops first because the worker may still finish a request, and call its completion,
  // until the join returns.
  StopDelivery();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
}

void EmbeddedCloudClient::Start(Call call, std::function<void(CloudAnswer)> finished) {
  auto pending = std::make_unique<Pending>();
  pending->request = RequestOf(call);
  pending->finished = std::move(finished);
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(pending));
  }
  wake_.notify_one();
}

void EmbeddedCloudClient::Work() {
  std::deque<std::unique_ptr<Pending>> waiting;
  auto& changes = api_->Changes();
  // Runs a request; true when it is answered, false when it waits on for a change.
  const auto run = [&](Pending& pending, bool first) {
    ::cloud::ApiResponse response = api_->Handle(pending.request);
    // On the first pass the deadline is not set yet, so it is not looked at. Later, a request past
    // its deadline is answered with whatever the API returned, even if that still asks to wait.
    if (!response.waitFor || (!first && Clock::now() >= pending.deadline)) {
      if (pending.subscription) changes.Unsubscribe(pending.subscription);
      pending.finished(AnswerOf(response));
      return true;
    }
    if (first) {
      pending.deadline = Clock::now() + std::chrono::milliseconds(response.waitMs);
      // The callback just raises the flag and wakes the worker; the loop asks the API again,
      // outside the lock.
      pending.subscription = changes.Subscribe(*response.waitFor, [this] {
        {
          std::lock_guard lock(mutex_);
          changed_ = true;
        }
        wake_.notify_one();
      });
    }
    return false;
  };
  for (;;) {
    std::deque<std::unique_ptr<Pending>> started;
    bool changed = false;
    {
      std::unique_lock lock(mutex_);
      auto nearest = Clock::time_point::max();
      for (const auto& pending : waiting) nearest = std::min(nearest, pending->deadline);
      const auto ready = [this] { return stopping_ || changed_ || !queued_.empty(); };
      // With nothing waiting there is no deadline, so the worker sleeps until it is woken.
      if (nearest == Clock::time_point::max()) {
        wake_.wait(lock, ready);
      } else {
        wake_.wait_until(lock, nearest, ready);
      }
      // Stopping goes before new work: requests still queued or waiting end without their
      // completions being called.
      if (stopping_) break;
      started.swap(queued_);
      changed = changed_;
      // Cleared under the lock before the requests are looked at, so a change during this round
      // raises it again and the next wait returns at once.
      changed_ = false;
    }
    // A change or a deadline: every waiting listen looks again (they are few, and cheap to ask).
    const auto now = Clock::now();
    for (auto it = waiting.begin(); it != waiting.end();) {
      if ((changed || now >= (*it)->deadline) && run(**it, false)) {
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    for (auto& pending : started) {
      // Asked once more after subscribing, so a change in between is not missed.
      if (!run(*pending, true) && !run(*pending, false)) waiting.push_back(std::move(pending));
    }
  }
  // The subscribed callbacks hold this client's pointer, so they must be gone before the client
  // is.
  for (const auto& pending : waiting) changes.Unsubscribe(pending->subscription);
}

}  // namespace platform::cloud
