/*
 * Carries cloud calls over HTTP with a libcurl multi handle driven by one worker thread. Start
 * queues a call and wakes the worker, which gives each call an easy handle and a Transfer that
 * collects the response. When libcurl reports a transfer done, the worker builds the answer and
 * calls the completion on its own thread. The mutex guards the queue and the stop flag; the
 * running transfers belong to the worker alone.
 */
#include "platform/cloud/HttpCloudClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

namespace platform::cloud {

namespace {

constexpr long kRequestTimeoutMs = 15000;
// A listen may wait this much longer than it asked before it counts as lost.
constexpr long kListenGraceMs = 10000;

// Everything libcurl points into during one request: the header list, the body to send and the
// buffers the callbacks fill. It must stay at one address until the easy handle is done with it,
// hence the unique_ptr in the worker's map.
struct Transfer {
  std::function<void(CloudAnswer)> finished;
  std::string requestBody;
  std::string responseBody;
  std::string date;
  bool isPicture = false;
  curl_slist* headers = nullptr;
  ~Transfer() { curl_slist_free_all(headers); }
};

// May run several times for one response, so it appends. Returning any other number than the bytes
// given would make libcurl abort the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<Transfer*>(target)->responseBody.append(data, size * count);
  return size * count;
}

// Compares without regard to case, as header names may come in any; lowerName must be lower case
// already. The line has to be longer than the name, which "image/png" meets because the header's
// line end is still attached.
bool StartsWithName(std::string_view line, std::string_view lowerName) {
  return line.size() > lowerName.size() && std::equal(lowerName.begin(), lowerName.end(), line.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* target) {
  const std::string_view line(data, size * count);
  constexpr std::string_view kDate = "date:";
  if (StartsWithName(line, "content-type:")) {
    // 13 is the length of "content-type:".
    std::string_view value = line.substr(13);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    static_cast<Transfer*>(target)->isPicture = StartsWithName(value, "image/png");
  }
  if (StartsWithName(line, kDate)) {
    // The header comes with its line end, so "Date: X\r\n" is trimmed to "X".
    std::string value(line.substr(kDate.size()));
    while (!value.empty() && value.front() == ' ') value.erase(value.begin());
    while (!value.empty() && (value.back() == '\r' || value.back() == '\n' || value.back() == ' ')) value.pop_back();
    static_cast<Transfer*>(target)->date = value;
  }
  return size * count;
}

CloudAnswer AnswerOf(CURL* easy, CURLcode result, Transfer& transfer) {
  CloudAnswer answer;
  // This is for transfers that broke down, such as a refused connection or a timeout. A status
  // like 404 is still CURLE_OK and goes on below with its number.
  if (result != CURLE_OK) {
    answer.failed = true;
    answer.error = "network";
    return answer;
  }
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  answer.status = static_cast<int>(status);
  answer.date = transfer.date;
  if (transfer.isPicture) {
    answer.png = std::move(transfer.responseBody);
  } else if (!transfer.responseBody.empty()) {
    // The last argument turns exceptions off, since one thrown here would leave the worker thread
    // and end the process. Text that is not JSON gives a discarded value, replaced by null below.
    answer.body = nlohmann::json::parse(transfer.responseBody, nullptr, false);
    if (answer.body.is_discarded()) answer.body = nullptr;
  }
  if (answer.body.is_object()) {
    if (const auto error = answer.body.find("error"); error != answer.body.end() && error->is_string()) {
      answer.error = *error;
    }
  }
  return answer;
}

}  // namespace

HttpCloudClient::HttpCloudClient(std::string baseUrl) : baseUrl_(std::move(baseUrl)) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  // The multi handle must exist before the thread starts, because Work reads it at once.
  multi_ = curl_multi_init();
  worker_ = std::thread([this] { Work(); });
}

HttpCloudClient::~HttpCloudClient() {
  StopDelivery();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Ends a poll the worker may be sleeping in. The handle is cleaned up after the join, as the
  // worker uses it until then.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpCloudClient::Start(Call call, std::function<void(CloudAnswer)> finished) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back({std::move(call), std::move(finished)});
  }
  // libcurl allows this call from another thread. A wakeup sent before the worker reaches its poll
  // makes that poll return at once, so a call queued in between does not sit for a second.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpCloudClient::Work() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::deque<Pending> started;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      started.swap(queued_);
    }
    for (auto& pending : started) {
      CURL* easy = curl_easy_init();
      auto transfer = std::make_unique<Transfer>();
      transfer->finished = std::move(pending.finished);
      const Call& call = pending.call;
      transfer->headers = curl_slist_append(transfer->headers, "Content-Type: application/json");
      if (!call.bearer.empty()) {
        transfer->headers = curl_slist_append(transfer->headers, ("Authorization: Bearer " + call.bearer).c_str());
      }
      const std::string url = baseUrl_ + call.target;
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
      // Sets the method by name; a body set below would otherwise make the request a POST.
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, call.method.c_str());
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
      // Keeps libcurl from using signals for its timeouts, which do not go well with threads.
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
      // A listen that asks for 30000 ms gets 15000 + 30000 + 10000 = 55000 ms; a call with no wait
      // gets 15000 ms.
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs + static_cast<long>(call.waitMs) +
                                                     (call.waitMs > 0 ? kListenGraceMs : 0));
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
      if (!call.body.is_null()) {
        // libcurl does not copy the body, so it is kept in the Transfer; the URL above is copied
        // and may be a local.
        transfer->requestBody = call.body.dump();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(transfer->requestBody.size()));
      }
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CollectHeader);
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
      curl_multi_add_handle(multi, easy);
      running.emplace(easy, std::move(transfer));
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Both values are taken out first, because the message is no longer valid once its handle is
      // removed.
      CURL* easy = message->easy_handle;
      const CURLcode result = message->data.result;
      auto found = running.find(easy);
      curl_multi_remove_handle(multi, easy);
      if (found != running.end()) {
        found->second->finished(AnswerOf(easy, result, *found->second));
        running.erase(found);
      }
      curl_easy_cleanup(easy);
    }
    // Sleeps until a socket is ready, a wakeup comes or a second has passed.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  // Requests still running when the client goes end here; their completions never run.
  for (auto& [easy, transfer] : running) {
    // The handles go before the map frees their Transfers, and before the destructor cleans up the
    // multi handle.
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
  }
}

}  // namespace platform::cloud
