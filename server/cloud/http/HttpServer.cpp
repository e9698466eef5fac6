/*
 * Accepts HTTP/1.1 connections on one Asio thread and answers their requests through a CloudApi,
 * whose blocking calls run on a pool of worker threads. One coroutine per connection reads a
 * request, has it converted and handled, waits if the answer is still to come or asks to wait for
 * a change, then writes the answer before it reads the next request. The acceptor, the pool and
 * the api pointer those coroutines share live in State. Listen has to succeed before Run, which
 * accepts on the socket Listen opened.
 */
#include "server/cloud/http/HttpServer.h"

// Before Asio: GCC 12 needs std::exchange declared for Asio's coroutine support.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <mutex>

#include "server/cloud/api/HttpDate.h"
#include "server/cloud/api/LaterAnswer.h"
#include "server/cloud/api/RequestChecks.h"

namespace cloud {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

// Set once before a request is read, so it covers the quiet time on a kept-open connection and the
// whole header and body together; bytes trickling in do not extend it.
constexpr auto kIdleTimeout = std::chrono::seconds(60);
constexpr auto kWriteTimeout = std::chrono::seconds(30);
constexpr std::uint32_t kMaxHeaderBytes = 16 * 1024;
// Counted from the end of one sweep to the start of the next.
constexpr auto kSweepPeriod = std::chrono::minutes(10);

using BeastRequest = http::request<http::string_body>;
using BeastResponse = http::response<http::string_body>;

// Splits the target at its first '?': "/a/b?n=5" gives the path "/a/b" and a query parsed from
// "n=5". Without a '?' the whole target is the path and the query stays as constructed. A header
// the client did not send becomes an empty string.
ApiRequest ToApiRequest(const BeastRequest& request, const std::string& peer) {
  ApiRequest converted;
  converted.method = std::string(request.method_string());
  const std::string_view target(request.target().data(), request.target().size());
  const std::size_t question = target.find('?');
  converted.path = std::string(target.substr(0, question));
  if (question != std::string_view::npos) converted.query = ParseQueryString(target.substr(question + 1));
  converted.authorization = std::string(request[http::field::authorization]);
  converted.contentType = std::string(request[http::field::content_type]);
  converted.body = request.body();
  converted.peer = peer;
  return converted;
}

// The first kind of content found wins, in the order html, png, file, JSON, and it decides the
// Content-Type too. An answer with none of them goes out with an empty body.
BeastResponse ToBeastResponse(const ApiResponse& answer, unsigned version, bool keepAlive) {
  BeastResponse response{static_cast<http::status>(answer.status), version};
  // Beast writes no Date header; the game takes its clock from it.
  response.set(http::field::date, FormatHttpDate(std::chrono::system_clock::now()));
  response.set(http::field::server, "quorrel-cloud");
  response.set(http::field::cache_control, "no-store");
  if (!answer.location.empty()) response.set(http::field::location, answer.location);
  if (answer.retryAfterSeconds > 0) response.set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
  if (!answer.html.empty()) {
    response.set(http::field::content_type, "text/html; charset=utf-8");
    response.body() = answer.html;
  } else if (!answer.png.empty()) {
    response.set(http::field::content_type, "image/png");
    response.body() = answer.png;
  } else if (!answer.contentType.empty()) {
    // The type, not the content, selects this branch, so an empty file is still sent with its own
    // Content-Type.
    response.set(http::field::content_type, answer.contentType);
    response.body() = answer.file;
  } else if (!answer.body.is_null() && answer.status != 204) {
    response.set(http::field::content_type, "application/json");
    response.body() = answer.body.dump();
  }
  response.keep_alive(keepAlive);
  // Derives Content-Length from the body, so it has to come after the body is set.
  response.prepare_payload();
  return response;
}

// Hands news from other threads to the Asio thread until the server goes away; news after that
// is dropped instead of reaching a destroyed io_context.
class Mailbox {
 public:
  explicit Mailbox(asio::io_context& io) : io_(io) {}
  // Posting happens under the lock, so Close waits for a Post in progress, and once Close has
  // returned io_ is not touched again.
  void Post(std::function<void()> news) {
    std::lock_guard lock(mutex_);
    if (open_) asio::post(io_, std::move(news));
  }
  void Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
  }

 private:
  std::mutex mutex_;
  bool open_ = true;
  asio::io_context& io_;
};

}  // namespace

struct HttpServer::State {
  // The pool's size is read from the options member, which is declared before workers and so is
  // already filled; the declaration order of the two has to stay.
  State(HttpServerOptions chosen, LogLine logLine)
      : options(std::move(chosen)), log(std::move(logLine)), workers(static_cast<std::size_t>(options.workers)) {}

  // Null until Run sets it, which it does before any coroutine that uses it is started.
  CloudApi* api = nullptr;
  HttpServerOptions options;
  LogLine log;
  asio::io_context io{1};
  asio::thread_pool workers;
  tcp::acceptor acceptor{io};
  // Shared, because the callbacks handed to a LaterAnswer hold it too and may outlive this State.
  std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>(io);

  asio::awaitable<ApiResponse> RunHandler(const ApiRequest& request);
  asio::awaitable<ApiResponse> AwaitLater(const std::shared_ptr<LaterAnswer>& later);
  asio::awaitable<BeastResponse> Render(ApiResponse answer, unsigned version, bool keepAlive);
  asio::awaitable<std::optional<ApiResponse>> WaitForChange(tcp::socket& socket, const ApiRequest& request,
                                                            ApiResponse answer);
  asio::awaitable<void> Serve(tcp::socket socket);
  asio::awaitable<void> Accept();
  asio::awaitable<void> SweepNowAndThen();
  void LogRequest(const std::string& peer, const ApiRequest& request, int status, Clock::time_point start,
                  const std::string& uid);
};

// The request is captured by reference: the calling coroutine owns it and stays suspended until
// the handler has finished.
asio::awaitable<ApiResponse> HttpServer::State::RunHandler(const ApiRequest& request) {
  // The handlers block on the database: they run on the pool, and the answer comes back here.
  co_return co_await asio::co_spawn(
      workers, [this, &request]() -> asio::awaitable<ApiResponse> { co_return api->Start(request); },
      asio::use_awaitable);
}

asio::awaitable<BeastResponse> HttpServer::State::Render(ApiResponse answer, unsigned version, bool keepAlive) {
  // Writing out and freeing a JSON body as long as a board costs more than the rest of a request:
  // done on the pool, so that the one Asio thread only moves bytes.
  co_return co_await asio::co_spawn(
      workers,
      [&answer, version, keepAlive]() -> asio::awaitable<BeastResponse> {
        // Moved into a local of the pool's coroutine so that the body is also freed there; left in
        // the parameter, it would be freed on the Asio thread.
        const ApiResponse owned = std::move(answer);
        co_return ToBeastResponse(owned, version, keepAlive);
      },
      asio::use_awaitable);
}

asio::awaitable<ApiResponse> HttpServer::State::AwaitLater(const std::shared_ptr<LaterAnswer>& later) {
  // No thread waits: the giver's news cancels this timer. It is posted to this thread, so it
  // arrives only once the wait below has begun, even when the answer was given already.
  auto timer = std::make_shared<asio::steady_timer>(io, asio::steady_timer::time_point::max());
  // The callback holds the mailbox and a weak pointer, not this: if the waiting coroutine is gone
  // when the news arrives, there is no timer left to cancel and nothing happens.
  later->WhenGiven([mailbox = mailbox, waiting = std::weak_ptr(timer)] {
    mailbox->Post([waiting] {
      if (auto waited = waiting.lock()) waited->cancel();
    });
  });
  // A cancelled wait reports an error, and here cancelling is the normal way to be woken.
  boost::system::error_code ignored;
  co_await timer->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  co_return later->Wait();  // given by now, so this does not block
}

// Holds a request open until its answer no longer asks to wait, the time is up, or the client
// hangs up. The first two return the latest answer, which after a timeout may still carry waitFor;
// a hang-up returns nothing, as nobody is left to write to.
asio::awaitable<std::optional<ApiResponse>> HttpServer::State::WaitForChange(tcp::socket& socket,
                                                                            const ApiRequest& request,
                                                                            ApiResponse answer) {
  // Shared by this coroutine, the change callback and the socket watch, and held by shared_ptr
  // because a posted handler can still run after the coroutine has returned. Its fields are
  // touched only on the Asio thread, so they need no lock.
  struct Wake {
    explicit Wake(asio::any_io_executor executor) : timer(executor) {}
    asio::steady_timer timer;
    // Cancelling a timer nobody waits on has no effect, so a change that comes while the handler
    // is running is remembered here.
    bool woken = false;
    bool hungUp = false;
    bool done = false;
  };
  const auto executor = co_await asio::this_coro::executor;
  auto wake = std::make_shared<Wake>(executor);
  // Fixed once for all rounds: with waitMs 20000 and a wake after 15 seconds that changes nothing
  // for this request, the next round sleeps at most 5 seconds more.
  const auto deadline = Clock::now() + std::chrono::milliseconds(answer.waitMs);
  // Asio 1.74 cannot cancel one operation, so a client that hung up is noticed by watching the
  // socket for readability: a peek that reads nothing is the end of the connection.
  socket.async_wait(tcp::socket::wait_read, [wake, &socket](const boost::system::error_code& error) {
    // A cancelled watch ends with an error. One that had already succeeded when it was cancelled
    // still arrives without one, and done then keeps it from using a socket that may be gone.
    if (error || wake->done) return;
    char byte = 0;
    // The peek leaves the byte in place for the next request's read, and MSG_DONTWAIT keeps the
    // Asio thread from blocking.
    const ssize_t peeked = ::recv(socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
      wake->hungUp = true;
      wake->timer.cancel();
    }
  });
  while (answer.waitFor && !wake->hungUp && Clock::now() < deadline) {
    const std::uint64_t subscription = api->Changes().Subscribe(*answer.waitFor, [wake, executor] {
      // The news may come from another thread, so it is posted and the timer and flags are changed
      // on the Asio thread only.
      asio::post(executor, [wake] {
        wake->woken = true;
        wake->timer.cancel();
      });
    });
    // Asked again after subscribing, so a change between the first answer and now is not missed.
    answer = co_await RunHandler(request);
    // If a change arrived while the handler ran, the sleep is skipped and the loop asks again at
    // once.
    if (answer.waitFor && !wake->woken && !wake->hungUp) {
      wake->timer.expires_at(deadline);
      boost::system::error_code ignored;
      co_await wake->timer.async_wait(asio::redirect_error(asio::use_awaitable, ignored));
    }
    api->Changes().Unsubscribe(subscription);
    // Cleared for the next round, which subscribes before it asks, so a change in between is seen
    // by that question. A late wake from this round costs at most one more question.
    wake->woken = false;
  }
  // Set before the cancel, so that the watch's handler finds it whenever it runs.
  wake->done = true;
  boost::system::error_code ignored;
  socket.cancel(ignored);
  if (wake->hungUp) co_return std::nullopt;
  co_return answer;
}

void HttpServer::State::LogRequest(const std::string& peer, const ApiRequest& request, int status,
                                   Clock::time_point start, const std::string& uid) {
  if (!log) return;
  // The path only: queries may carry a reset token. Bodies and headers are never logged.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
  std::string path;
  // Spaces, control bytes and bytes beyond ASCII become '?', so a path stays one field of one log
  // line.
  for (const char c : request.path.substr(0, 200)) path += (c > ' ' && c < 0x7F) ? c : '?';
  // The time is cut to tenths of a millisecond: 12345 microseconds give 12 and 345 / 100 = 3,
  // logged as "12.3ms".
  log(FormatHttpDate(std::chrono::system_clock::now()) + " " + peer + " " + request.method.substr(0, 10) + " " + path +
      " " + std::to_string(status) + " " + std::to_string(micros / 1000) + "." + std::to_string(micros % 1000 / 100) +
      "ms" + (uid.empty() ? "" : " uid=" + uid));
}

asio::awaitable<void> HttpServer::State::Serve(tcp::socket socket) {
  boost::system::error_code ignored;
  socket.set_option(tcp::no_delay(true), ignored);
  const auto endpoint = socket.remote_endpoint(ignored);
  const std::string peer = endpoint.address().to_string();
  beast::tcp_stream stream(std::move(socket));
  // Lives as long as the connection: bytes of a following request that were read along with this
  // one stay here for the next round. The parser, in contrast, serves a single message.
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    parser.body_limit(kMaxBodyBytes);
    parser.header_limit(kMaxHeaderBytes);
    stream.expires_after(kIdleTimeout);
    boost::system::error_code error;
    co_await http::async_read(stream, buffer, parser, asio::redirect_error(asio::use_awaitable, error));
    // The client left or stayed silent too long; with no request to answer, the connection ends
    // without a log line.
    if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::eof ||
        error == asio::error::connection_reset || error == asio::error::operation_aborted) {
      co_return;
    }
    const auto start = Clock::now();
    if (error) {
      // Too large, or not HTTP: answered once, then the connection closes.
      const bool tooLarge = error == http::error::body_limit || error == http::error::header_limit;
      ApiResponse refusal = ApiResponse::Fail(tooLarge ? 413 : 400, tooLarge ? "too_large" : "bad_request");
      auto response = ToBeastResponse(refusal, 11, false);
      stream.expires_after(kWriteTimeout);
      co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
      LogRequest(peer, ApiRequest{.method = "?", .path = "?"}, refusal.status, start, "");
      co_return;
    }
    // Handling and waiting are not bound by the idle limit; the write below sets its own.
    stream.expires_never();
    const BeastRequest& raw = parser.get();
    const ApiRequest request = ToApiRequest(raw, peer);
    ApiResponse answer = co_await RunHandler(request);
    if (answer.later) answer = co_await AwaitLater(answer.later);
    if (answer.waitFor) {
      auto waited = co_await WaitForChange(stream.socket(), request, std::move(answer));
      if (!waited) {
        // Nothing is sent; 499 appears only in the log and marks a client that left before its
        // answer.
        LogRequest(peer, request, 499, start, "");
        co_return;
      }
      answer = std::move(*waited);
    }
    const bool keepAlive = raw.keep_alive();
    // Status and uid are copied for the log line before Render takes the answer.
    const int status = answer.status;
    const std::string uid = answer.uid;
    auto response = co_await Render(std::move(answer), raw.version(), keepAlive);
    stream.expires_after(kWriteTimeout);
    co_await http::async_write(stream, response, asio::redirect_error(asio::use_awaitable, error));
    LogRequest(peer, request, status, start, uid);
    if (error || !keepAlive) co_return;
  }
}

asio::awaitable<void> HttpServer::State::Accept() {
  for (;;) {
    boost::system::error_code error;
    tcp::socket socket = co_await acceptor.async_accept(asio::redirect_error(asio::use_awaitable, error));
    // Stop closes the acceptor, which ends the loop here.
    if (error == asio::error::operation_aborted || !acceptor.is_open()) co_return;
    if (error) {
      // Out of descriptors or a connection gone while accepted: pause briefly instead of spinning.
      asio::steady_timer pause(io, std::chrono::milliseconds(50));
      co_await pause.async_wait(asio::redirect_error(asio::use_awaitable, error));
      continue;
    }
    asio::co_spawn(io, Serve(std::move(socket)), asio::detached);
  }
}

// Sweeps once at the start and then after each pause. The pause begins only when a sweep is done,
// so two never overlap.
asio::awaitable<void> HttpServer::State::SweepNowAndThen() {
  asio::steady_timer timer(io);
  for (;;) {
    co_await asio::co_spawn(
        workers, [this]() -> asio::awaitable<void> { api->Sweep(); co_return; }, asio::use_awaitable);
    timer.expires_after(kSweepPeriod);
    boost::system::error_code error;
    co_await timer.async_wait(asio::redirect_error(asio::use_awaitable, error));
    if (error) co_return;
  }
}

HttpServer::HttpServer(HttpServerOptions options, LogLine log)
    : state_(std::make_unique<State>(std::move(options), std::move(log))) {}

// The loop is stopped first, then the handlers still running on the pool are waited for. The
// mailbox closes while io still exists, as later news may come from threads this object does not
// own.
HttpServer::~HttpServer() {
  state_->io.stop();
  state_->workers.join();
  state_->mailbox->Close();
}

// Each step runs only if the one before it succeeded, so the message reports the first failure.
// With port 0 the system picks a port, which is why the result is read back from the socket.
engine::Result<std::uint16_t> HttpServer::Listen() {
  boost::system::error_code error;
  const auto address = asio::ip::make_address(state_->options.host, error);
  if (error) return engine::Error{"cannot listen on " + state_->options.host + ": not an address"};
  const tcp::endpoint endpoint(address, state_->options.port);
  auto& acceptor = state_->acceptor;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(tcp::acceptor::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(1024, error);
  if (error) {
    return engine::Error{"cannot listen on " + state_->options.host + ":" + std::to_string(state_->options.port) +
                         ": " + error.message()};
  }
  return acceptor.local_endpoint().port();
}

// Blocks the caller, whose thread becomes the Asio thread, until the loop is stopped. The api is
// kept as a plain pointer and has to outlive the handlers that use it.
void HttpServer::Run(CloudApi& api) {
  state_->api = &api;
  asio::signal_set signals(state_->io, SIGINT, SIGTERM);
  signals.async_wait([this](const boost::system::error_code& error, int) {
    if (!error) Stop();
  });
  asio::co_spawn(state_->io, state_->Accept(), asio::detached);
  asio::co_spawn(state_->io, state_->SweepNowAndThen(), asio::detached);
  state_->io.run();
}

// Posted because the acceptor belongs to the Asio thread. Stopping the loop does not wait for open
// connections: answers not yet written are dropped.
void HttpServer::Stop() {
  asio::post(state_->io, [this] {
    boost::system::error_code ignored;
    state_->acceptor.close(ignored);
    state_->io.stop();
  });
}

}  // namespace cloud
