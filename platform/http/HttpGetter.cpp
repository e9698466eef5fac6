/*
 * Fetches web addresses one at a time on a worker thread and hands the answers to whichever thread
 * polls. Get queues a request; Work takes the oldest, runs Fetch without holding the mutex and
 * stores the answer; Poll then runs its completion. The mutex guards both queues and the stop
 * flag, while a separate atomic reaches a transfer already under way. A failed fetch is an
 * ordinary answer with an error text.
 */
#include "platform/http/HttpGetter.h"

#include <curl/curl.h>

namespace platform::http {

namespace {

struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool overLimit = false;
  const std::atomic<bool>* stopping = nullptr;
};

// Ends a transfer at once when the getter goes, so its destructor never waits for a slow server.
int AbortWhenStopping(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(target)->stopping->load() ? 1 : 0;
}

// libcurl hands over the body in pieces and fails the transfer when the return value differs from
// the bytes offered. The limit is tested before appending, so the body never grows past it: with
// 1000 allowed and 900 held, a piece of 100 fits and one of 101 ends the transfer.
std::size_t CollectBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto& transfer = *static_cast<Transfer*>(target);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBytes) {
    transfer.overLimit = true;
    return 0;  // ends the transfer
  }
  transfer.body.append(data, bytes);
  return bytes;
}

HttpAnswer Fetch(const std::string& url, const HttpGetter::Limits& limits, const std::atomic<bool>& stopping) {
  HttpAnswer answer;
  CURL* easy = curl_easy_init();
  if (!easy) {
    answer.error = "no HTTP client";
    return answer;
  }
  Transfer transfer;
  transfer.maxBytes = limits.maxBodyBytes;
  transfer.stopping = &stopping;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Timeouts must not use signals, because this runs on a worker thread.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Redirects may not leave http(s) either.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.timeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, CollectBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
  // Progress callbacks are off by default; without this the abort check would never run.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, AbortWhenStopping);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode result = curl_easy_perform(easy);
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(easy);
  answer.status = static_cast<int>(status);
  // Tested first: refusing a piece also makes libcurl report a write error, which would hide the
  // real reason.
  if (transfer.overLimit) {
    answer.error = "body over " + std::to_string(limits.maxBodyBytes) + " bytes";
  } else if (result != CURLE_OK) {
    answer.error = curl_easy_strerror(result);
  } else if (status < 200 || status >= 300) {
    answer.error = "HTTP " + std::to_string(status);
  } else {
    answer.ok = true;
    answer.body = std::move(transfer.body);
  }
  return answer;
}

}  // namespace

HttpGetter::HttpGetter() : HttpGetter(Limits{}) {}

HttpGetter::HttpGetter(Limits limits) : limits_(limits) {
  curl_global_init(CURL_GLOBAL_DEFAULT);
  worker_ = std::thread([this] { Work(); });
}

HttpGetter::~HttpGetter() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot test its condition, miss the change and then sleep
    // through the wake-up.
    stopping_ = true;
  }
  abandon_ = true;
  wake_.notify_all();
  worker_.join();
}

void HttpGetter::Get(std::string url, HttpCompletion done) {
  {
    std::lock_guard lock(mutex_);
    queued_.push_back({std::move(url), std::move(done)});
  }
  wake_.notify_all();
}

void HttpGetter::Poll() {
  std::vector<Finished> ready;
  {
    std::lock_guard lock(mutex_);
    // Swapped out so that completions run unlocked and may call Get themselves.
    ready.swap(finished_);
  }
  for (Finished& one : ready) one.done(one.answer);
}

void HttpGetter::Work() {
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
      // Stopping wins over a filled queue: requests still waiting are dropped.
      if (stopping_) return;
      request = std::move(queued_.front());
      queued_.pop_front();
    }
    HttpAnswer answer = Fetch(request.url, limits_, abandon_);
    std::lock_guard lock(mutex_);
    finished_.push_back({std::move(answer), std::move(request.done)});
  }
}

}  // namespace platform::http
