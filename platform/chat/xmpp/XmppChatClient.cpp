/*
 * Runs one chat session over XMPP with libstrophe: channels are multi-user chat rooms, friends are
 * presence subscriptions. Connect asks for a token, a worker thread then makes the connection, and
 * Service joins that thread and from there drives the library on its caller's thread. Stanza
 * handlers parse what arrives and queue closures in inbound_; Service runs these, and the listener
 * is called from them alone. phase_ decides which step may run, and requests made while a
 * connection is being made wait in deferred_. Service has to be called regularly, or nothing
 * arrives and no attempt ends.
 */
#include "platform/chat/xmpp/XmppChatClient.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <iostream>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <strophe.h>

#include "engine/core/Device.h"
#include "platform/chat/ChatToken.h"
#include "platform/chat/ServerChatClient.h"

namespace platform::chat {

namespace {

// One session per user id: every login uses the same resource, so a new one replaces the old.
constexpr const char* kResource = "game";
constexpr const char* kMucNs = "http://jabber.org/protocol/muc";
constexpr const char* kMucUserNs = "http://jabber.org/protocol/muc#user";
constexpr const char* kMucOwnerNs = "http://jabber.org/protocol/muc#owner";
constexpr const char* kDataFormsNs = "jabber:x:data";
constexpr const char* kStanzaErrorsNs = "urn:ietf:params:xml:ns:xmpp-stanzas";
// Reads per Service: a 4 KB read each, so a burst of up to 1 MB is taken in one frame.
constexpr int kMaxReadTurns = 256;
// The server refuses stanzas beyond 256 KiB; a body is escaped on the wire.
constexpr std::size_t kMaxEscapedBodyBytes = 192 * 1024;

// The library's socket callback gets no user pointer, so it leaves the descriptor here and the
// worker copies it to socket_. It is per thread because several clients may be connecting at once,
// each on its own worker.
thread_local int t_lastSocket = -1;

// The only place where a connection without TLS is allowed: this machine's loopback interface.
bool IsLoopbackHost(const std::string& host) {
  if (host == "localhost") return true;
  in_addr v4{};
  // Only literal addresses are recognised. A name that would resolve to loopback fails both
  // inet_pton calls and counts as remote, so its connection needs TLS.
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

struct Jid {
  std::string node;
  std::string domain;
  std::string resource;
};

// Cuts the resource off first, because a resource may itself contain '@' or '/': "a@b/c@d/e" gives
// node "a", domain "b" and resource "c@d/e". Only the domain is made canonical here. The resource
// stays exact because it is a room nickname and a key of nickToId; callers canonicalise the node
// themselves.
Jid SplitJid(std::string_view text) {
  Jid jid;
  const std::size_t slash = text.find('/');
  if (slash != std::string_view::npos) {
    jid.resource = std::string(text.substr(slash + 1));
    text = text.substr(0, slash);
  }
  const std::size_t at = text.find('@');
  if (at != std::string_view::npos) {
    jid.node = std::string(text.substr(0, at));
    text = text.substr(at + 1);
  }
  jid.domain = CanonicalName(text);
  return jid;
}

// The allowed characters leave out '@' and '/', which would change how a room address splits, and
// '~', which separates the version from the channel in a room's node.
bool IsRoomName(std::string_view name) {
  if (name.empty() || name.size() > XmppChatClient::kMaxNameBytes) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
  });
}

// Counts the bytes a text takes once its XML special characters are entities. JSON is full of
// quotes, so the growth matters: {"a":1} has 7 bytes, but its two quotes take 6 each, which makes
// 5 + 12 = 17.
std::size_t EscapedSize(std::string_view text) {
  std::size_t size = 0;
  for (char c : text) {
    switch (c) {
      case '"': case '\'': size += 6; break;
      case '&': size += 5; break;
      case '<': case '>': size += 4; break;
      default: size += 1;
    }
  }
  return size;
}

// Falls back to standard error when no device exists, so a client used outside a running game
// still reports its problems.
void WriteLog(const std::string& line) {
  if (engine::Device* device = engine::Device::CurrentOrNull()) {
    device->GetLog().Warning(line);
  } else {
    std::cerr << line << '\n';
  }
}

xmpp_stanza_t* Element(xmpp_ctx_t* ctx, const char* name, const char* ns = nullptr) {
  xmpp_stanza_t* element = xmpp_stanza_new(ctx);
  xmpp_stanza_set_name(element, name);
  if (ns) xmpp_stanza_set_ns(element, ns);
  return element;
}

// Adds the child and gives it to the parent.
xmpp_stanza_t* Adopt(xmpp_stanza_t* parent, xmpp_stanza_t* child) {
  // The last argument 0 means the child is not cloned: the parent takes over the caller's
  // reference. The returned pointer is borrowed and valid only while the parent lives, so it must
  // not be released separately.
  xmpp_stanza_add_child_ex(parent, child, 0);
  return child;
}

void AddTextChild(xmpp_ctx_t* ctx, xmpp_stanza_t* parent, const char* name, const std::string& text) {
  xmpp_stanza_t* element = Adopt(parent, Element(ctx, name));
  xmpp_stanza_t* content = xmpp_stanza_new(ctx);
  xmpp_stanza_set_text(content, text.c_str());
  Adopt(element, content);
}

void AddFormField(xmpp_ctx_t* ctx, xmpp_stanza_t* form, const char* var, const std::string& value) {
  xmpp_stanza_t* field = Adopt(form, Element(ctx, "field"));
  xmpp_stanza_set_attribute(field, "var", var);
  AddTextChild(ctx, field, "value", value);
}

// The library allocates the text it returns, so it is copied and given back with xmpp_free on the
// same context. An element without text gives an empty string.
std::string TextOf(xmpp_ctx_t* ctx, xmpp_stanza_t* element) {
  char* text = xmpp_stanza_get_text(element);
  if (!text) return {};
  std::string copy(text);
  xmpp_free(ctx, text);
  return copy;
}

// The defined condition of a stanza error, such as "service-unavailable".
std::string ErrorCondition(xmpp_stanza_t* stanza) {
  xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(stanza, "error");
  if (!error) return "no error element";
  // The first child tag in the stanza error namespace wins. Application-specific details carry
  // other namespaces and are passed over.
  for (xmpp_stanza_t* child = xmpp_stanza_get_children(error); child; child = xmpp_stanza_get_next(child)) {
    const char* ns = xmpp_stanza_get_ns(child);
    const char* name = xmpp_stanza_get_name(child);
    if (xmpp_stanza_is_tag(child) && ns && name && std::strcmp(ns, kStanzaErrorsNs) == 0) return name;
  }
  return "undefined-condition";
}

// Asks without waiting, since the timeout is 0. A hang-up or an error counts as readable too, so
// that Pump runs the library once more and it notices the break.
bool Readable(int socket) {
  if (socket < 0) return false;
  pollfd entry{socket, POLLIN, 0};
  return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

// xmpp_initialize sets up state for the whole process, while clients may be constructed several
// times and on different threads.
void InitialiseLibraryOnce() {
  static std::once_flag once;
  std::call_once(once, [] { xmpp_initialize(); });
}

// A presence status in a status element: 0 to 99, as the game sets it.
int StatusOf(xmpp_ctx_t* ctx, xmpp_stanza_t* stanza) {
  xmpp_stanza_t* element = xmpp_stanza_get_child_by_name(stanza, "status");
  if (!element) return kStatusOnline;
  const std::string text = TextOf(ctx, element);
  // A missing, empty, longer or non-numeric text means plain online: "7" gives 7, while "123" and
  // "away" give kStatusOnline. The length limit also keeps std::stoi from overflowing and
  // throwing.
  if (text.empty() || text.size() > 2 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return kStatusOnline;
  }
  return std::stoi(text);
}

}  // namespace

// The C functions the library calls back, each finding its client through userdata. The log
// structure lives here because the context keeps a pointer to it; glue_ therefore has to outlive
// ctx_.
struct XmppChatClient::Callbacks {
  xmpp_log_t log{};

  static int SocketOptions(xmpp_conn_t* conn, void* sock) {
    const int socket = *static_cast<int*>(sock);
    const int on = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    t_lastSocket = socket;
    return xmpp_sockopt_cb_keepalive(conn, sock);
  }

  // Records the outcome of a connection in flags and does nothing more, because it runs inside the
  // library's event loop, where conn_ must not be released. During the attempt it runs on the
  // worker thread, later on the thread that calls Service.
  static void Connection(xmpp_conn_t* conn, xmpp_conn_event_t event, int /*error*/, xmpp_stream_error_t* streamError,
                         void* userdata) {
    auto* self = static_cast<XmppChatClient*>(userdata);
    // Closing on purpose also raises a disconnect event; closing_ keeps that from being taken for
    // a broken session.
    if (conn != self->conn_ || self->closing_) return;
    if (event == XMPP_CONN_CONNECT) {
      // Stanza handlers are added only once login is complete. A handler stays registered as long
      // as it returns 1, which is why the three below do so.
      xmpp_handler_add(conn, Message, nullptr, "message", nullptr, self);
      xmpp_handler_add(conn, Presence, nullptr, "presence", nullptr, self);
      xmpp_handler_add(conn, Iq, nullptr, "iq", nullptr, self);
      self->connectResult_ = 1;
      return;
    }
    if (event == XMPP_CONN_RAW_CONNECT) return;
    if (streamError && streamError->type == XMPP_SE_CONFLICT) self->replaced_ = true;
    if (streamError && streamError->type == XMPP_SE_NOT_AUTHORIZED) self->authRefused_ = true;
    // connectResult_ is 0 while the attempt runs, 1 after a login and 2 after a failure. A session
    // that breaks right after its login keeps 1 and sets sessionEnded_, so FinishConnecting has to
    // test both.
    if (self->connectResult_ == 0) self->connectResult_ = 2;
    self->sessionEnded_ = true;
  }

  static int Message(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    static_cast<XmppChatClient*>(userdata)->HandleMessage(stanza);
    return 1;
  }
  static int Presence(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    static_cast<XmppChatClient*>(userdata)->HandlePresence(stanza);
    return 1;
  }
  static int Iq(xmpp_conn_t*, xmpp_stanza_t* stanza, void* userdata) {
    static_cast<XmppChatClient*>(userdata)->HandleIq(stanza);
    return 1;
  }

  // The library says in its log why a login failed; nothing else tells a refusal from a failure.
  static void Log(void* userdata, xmpp_log_level_t level, const char* /*area*/, const char* message) {
    auto* self = static_cast<XmppChatClient*>(userdata);
    if (!message) return;
    // This depends on the library's wording. If the texts changed, a wrong token could be reported
    // as Unreachable, and a client that had been online would then keep retrying instead of
    // stopping.
    if (std::strstr(message, "auth failed") || std::strstr(message, "Cannot authenticate")) self->authRefused_ = true;
    if (level == XMPP_LEVEL_ERROR) self->Note(std::string("chat: ") + message);
  }
};

XmppChatClient::XmppChatClient(XmppClientOptions options, std::shared_ptr<ChatTokenSource> tokens)
    : options_(std::move(options)), tokens_(std::move(tokens)), glue_(std::make_unique<Callbacks>()) {
  InitialiseLibraryOnce();
  // Both domains are made canonical once, because incoming senders are compared with them after
  // SplitJid has done the same to theirs.
  options_.domain = CanonicalName(options_.domain);
  options_.roomDomain = CanonicalName(options_.roomDomain);
  glue_->log.handler = Callbacks::Log;
  glue_->log.userdata = this;
  ctx_ = xmpp_ctx_new(nullptr, &glue_->log);
}

// The order matters: the worker uses conn_ and ctx_, so it is joined first, and the connection
// belongs to the context, so it is released before the context is freed.
XmppChatClient::~XmppChatClient() {
  StopWorker();
  CloseConnection();
  if (ctx_) xmpp_ctx_free(ctx_);
}

void XmppChatClient::Note(const std::string& line) { WriteLog(line); }

void XmppChatClient::Drop(const std::string& what) { WriteLog("chat: dropped " + what); }

// Checks everything before it changes a member, so a refused call leaves a waiting reconnect and
// its settings as they were. Success means only that an attempt has begun; the outcome comes later
// through the listener. Calling it while a reconnect is pending starts a new attempt at once.
engine::Status XmppChatClient::Connect(const ConnectSettings& settings) {
  if (phase_ != Phase::Idle && phase_ != Phase::WaitingToReconnect) {
    return engine::Error{"a connection is already open or being made"};
  }
  ConnectSettings canonical = settings;
  canonical.userId = CanonicalName(settings.userId);
  if (!IsChatUserId(canonical.userId)) return engine::Error{"unusable user id"};
  if (settings.appId.empty() || settings.appVersion.empty()) return engine::Error{"no application id or version"};
  const std::string version = CanonicalName(settings.appVersion);
  if (!IsRoomName(version) || version.size() > 16) return engine::Error{"unusable application version"};
  const std::string region = settings.region.empty() ? options_.defaultServer : CanonicalName(settings.region);
  // Parsed here only to refuse a bad address early. StartConnecting parses the same text again and
  // relies on it being valid.
  if (auto address = ParseServerAddress(region); !address) return address.error();
  if (!tokens_) return engine::Error{"no token source"};

  settings_ = std::move(canonical);
  region_ = region;
  // Rooms of different application versions never meet: the version is part of the room's name.
  roomPrefix_ = version + "~";
  everConnected_ = false;
  reason_ = DisconnectReason::None;
  pause_ = options_.reconnectFirstPause;
  BeginAttempt();
  return {};
}

// The phase and the attempt number are set before the request, so the callback finds them right
// even if the token source answers at once.
void XmppChatClient::BeginAttempt() {
  phase_ = Phase::AwaitingToken;
  const std::uint64_t attempt = ++attempt_;
  std::weak_ptr<int> alive = alive_;
  tokens_->RequestToken(settings_.userId, [this, alive, attempt](engine::Result<std::string> token) {
    // alive is tested first because the other two tests read this object, which may be gone by
    // then. The attempt number discards a token asked for before a Disconnect or a newer attempt.
    if (alive.expired() || attempt != attempt_ || phase_ != Phase::AwaitingToken) return;
    if (!token) {
      Note("chat: no login token: " + token.error().message);
      AttemptFailed(DisconnectReason::Refused);
      return;
    }
    StartConnecting(token.value());
  });
}

// Needs the previous worker joined and the previous connection closed. All flags are reset and
// conn_ is set before the thread starts, since the worker and its callbacks read them from their
// first moment.
void XmppChatClient::StartConnecting(const std::string& token) {
  const ServerAddress address = ParseServerAddress(region_).value();
  long flags = static_cast<long>(XMPP_CONN_FLAG_DISABLE_SM);
  // For a host that is not loopback the library has to give up rather than log in over an
  // unencrypted stream, as the password it sends is the login token.
  if (!IsLoopbackHost(address.host)) flags |= static_cast<long>(XMPP_CONN_FLAG_MANDATORY_TLS);
  conn_ = xmpp_conn_new(ctx_);
  socket_ = -1;
  connectResult_ = 0;
  authRefused_ = false;
  replaced_ = false;
  sessionEnded_ = false;
  workerDone_ = false;
  cancelWorker_ = false;
  phase_ = Phase::Connecting;
  const std::string jid = settings_.userId + "@" + options_.domain + "/" + kResource;
  // The worker gets copies of the texts, because the locals of this method are gone while it still
  // runs. Until it sets workerDone_, it alone drives the library; Service leaves the connection
  // untouched in this phase.
  worker_ = std::thread([this, jid, token, host = address.host, port = static_cast<unsigned short>(address.port), flags] {
    xmpp_conn_set_flags(conn_, flags);
    xmpp_conn_set_jid(conn_, jid.c_str());
    xmpp_conn_set_pass(conn_, token.c_str());
    xmpp_conn_set_sockopt_callback(conn_, Callbacks::SocketOptions);
    t_lastSocket = -1;
    if (xmpp_connect_client(conn_, host.c_str(), port, Callbacks::Connection, this) != XMPP_EOK) {
      connectResult_ = 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(options_.connectTimeout);
    // Turns of 20 ms let a cancellation or the deadline be noticed soon. The deadline is counted
    // from the moment the connect call has returned.
    while (connectResult_ == 0 && !cancelWorker_ && std::chrono::steady_clock::now() < deadline) {
      xmpp_run_once(ctx_, 20);
    }
    if (connectResult_ == 0) connectResult_ = 2;
    socket_ = t_lastSocket;
    // Set last, since Service takes it as the sign that the result and the socket are final.
    workerDone_ = true;
  });
}

// Waits for the worker to leave its loop, so it can block for a turn of the loop, or for as long
// as the connect call itself takes. With no worker running it does nothing.
void XmppChatClient::StopWorker() {
  if (!worker_.joinable()) return;
  cancelWorker_ = true;
  worker_.join();
}

// Runs on the thread that calls Service, once the worker is done. Joining is needed even then:
// assigning a new thread to a worker_ that is still joinable would end the program.
void XmppChatClient::FinishConnecting() {
  worker_.join();
  if (connectResult_ == 1 && !sessionEnded_) {
    phase_ = Phase::Online;
    everConnected_ = true;
    reason_ = DisconnectReason::None;
    pause_ = options_.reconnectFirstPause;
    // Queued before the held requests run, so the listener hears OnConnected ahead of any answer
    // to them.
    Deliver([this] {
      sessionReported_ = true;
      if (listener_) listener_->OnConnected();
    });
    // The list is moved out first, because a request that sends can find the connection broken,
    // and ConnectionLost then clears deferred_ while this loop would still be walking it.
    auto deferred = std::move(deferred_);
    deferred_.clear();
    for (auto& request : deferred) request();
    return;
  }
  const DisconnectReason reason = authRefused_ ? DisconnectReason::Refused
                                  : replaced_  ? DisconnectReason::Replaced
                                               : DisconnectReason::Unreachable;
  CloseConnection();
  AttemptFailed(reason);
}

// Ends an attempt that did not lead to a session. With an earlier session the listener has already
// heard OnDisconnected when that one broke, so only a first connection that fails is announced.
// The reason is kept in reason_ in both cases that end in Idle.
void XmppChatClient::AttemptFailed(DisconnectReason reason) {
  // A connection that had worked keeps trying while the server is away; a refusal is final.
  if (everConnected_ && reason == DisconnectReason::Unreachable) {
    ScheduleReconnect();
    return;
  }
  phase_ = Phase::Idle;
  deferred_.clear();
  const bool announce = !everConnected_;
  reason_ = reason;
  if (announce) {
    Deliver([this] {
      if (listener_) listener_->OnDisconnected();
    });
  }
}

// The pause doubles up to the longest one: with a first pause of 2 s and a longest of 30 s the
// waits are 2, 4, 8, 16, 30, 30. Connect and a successful login set it back to the first.
void XmppChatClient::ScheduleReconnect() {
  phase_ = Phase::WaitingToReconnect;
  reconnectAt_ = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                        std::chrono::duration<double>(pause_));
  pause_ = std::min(pause_ * 2, options_.reconnectLongestPause);
}

// Handles the end of a session that was online. The phase changes at once, so nothing more is
// sent, but rooms_ and friends_ are cleared only by the queued closure: messages queued earlier
// still look up their senders there.
void XmppChatClient::ConnectionLost() {
  const DisconnectReason reason = replaced_ ? DisconnectReason::Replaced : DisconnectReason::Dropped;
  CloseConnection();
  reason_ = reason;
  Note(reason == DisconnectReason::Replaced ? "chat: another login of this user took over"
                                            : "chat: the connection to " + region_ + " broke");
  // No reconnect after a replacement: both logins use the same resource, so the two clients would
  // keep throwing each other out.
  if (reason == DisconnectReason::Replaced) {
    phase_ = Phase::Idle;
  } else {
    ScheduleReconnect();
  }
  deferred_.clear();
  // What arrived before the break is still delivered first.
  Deliver([this] {
    ForgetSession();
    if (listener_) listener_->OnDisconnected();
  });
}

// Rooms and friends belong to one session. A reconnect does not restore them, so the user of this
// class has to subscribe and add friends again after OnConnected.
void XmppChatClient::ForgetSession() {
  sessionReported_ = false;
  rooms_.clear();
  friends_.clear();
}

// Must not run while the worker does, since both would drive the same context. It does nothing
// without a connection, so callers need not check for one.
void XmppChatClient::CloseConnection() {
  if (!conn_) return;
  closing_ = true;
  if (xmpp_conn_is_connected(conn_)) {
    // Ends the stream and lets the bytes leave; the server then tells the rooms we left.
    xmpp_disconnect(conn_);
    // Up to four turns that do not wait. If the server has not closed its side by then, the
    // connection is released anyway, so closing does not hold up a frame.
    for (int i = 0; i < 4 && !xmpp_conn_is_disconnected(conn_); ++i) xmpp_run_once(ctx_, 0);
  }
  xmpp_conn_release(conn_);
  conn_ = nullptr;
  socket_ = -1;
  closing_ = false;
  sessionEnded_ = false;
}

// Unlike a broken connection, this discards events that have not been delivered yet, so
// OnDisconnected is the next thing the listener hears. It is still queued and arrives with the
// next Service. Raising attempt_ makes a token that is still on its way count for nothing.
void XmppChatClient::Disconnect() {
  if (phase_ == Phase::Idle) return;
  StopWorker();
  CloseConnection();
  phase_ = Phase::Idle;
  reason_ = DisconnectReason::Closed;
  ++attempt_;
  ForgetSession();
  inbound_.clear();
  deferred_.clear();
  Deliver([this] {
    if (listener_) listener_->OnDisconnected();
  });
}

// One frame of work, in dependent order: tokens first, as they may start an attempt, then the
// finished worker, then reading, then the queued closures, and last the bytes those closures left
// to send. The phase is tested anew at each step because the step before may have changed it.
void XmppChatClient::Service() {
  if (tokens_) tokens_->Service();
  if (phase_ == Phase::Connecting && workerDone_) FinishConnecting();
  if (phase_ == Phase::Online) Pump();
  if (phase_ == Phase::Online) RetryLockedRooms();
  if (phase_ == Phase::WaitingToReconnect && std::chrono::steady_clock::now() >= reconnectAt_) BeginAttempt();
  while (!inbound_.empty()) {
    // Moved out and removed before it runs, because the call may queue more closures or call
    // Disconnect, which clears the queue. Closures added meanwhile run in this same loop.
    auto call = std::move(inbound_.front());
    inbound_.pop_front();
    call();
  }
  Flush();
}

// The library's callback only marks the session as ended. The connection is released here, after
// the library has returned, and conn_ may therefore be null afterwards.
void XmppChatClient::RunOnce() {
  xmpp_run_once(ctx_, 0);
  if (sessionEnded_) ConnectionLost();
}

// Runs at least one turn even with nothing to read, then goes on while bytes wait in the socket.
// The limit keeps a flood of messages from holding the frame; the rest is read in the next one.
void XmppChatClient::Pump() {
  for (int turn = 0; turn < kMaxReadTurns && conn_; ++turn) {
    RunOnce();
    if (!conn_ || !Readable(socket_)) break;
  }
}

// Pushes out queued bytes in up to 16 turns that do not wait. What the socket does not take stays
// queued for the next Service. These turns can also read stanzas or find the connection broken.
void XmppChatClient::Flush() {
  for (int turn = 0; turn < 16 && conn_ && phase_ == Phase::Online && xmpp_conn_send_queue_len(conn_) > 0; ++turn) {
    RunOnce();
  }
}

void XmppChatClient::Deliver(std::function<void()> call) { inbound_.push_back(std::move(call)); }

// Runs a request now, or holds it until login. In Idle and WaitingToReconnect it is dropped
// without any callback. Held requests stay in place when a retry of an earlier session merely
// finds the server unreachable.
void XmppChatClient::WhenOnline(std::function<void()> request) {
  if (phase_ == Phase::Online) {
    request();
  } else if (phase_ == Phase::AwaitingToken || phase_ == Phase::Connecting) {
    deferred_.push_back(std::move(request));
  }
}

// Takes over the caller's reference and releases it whether or not the stanza was sent, so the
// caller must not touch it afterwards. The connection may be gone when this returns.
void XmppChatClient::SendStanza(xmpp_stanza_t* stanza) {
  if (conn_ && phase_ == Phase::Online) xmpp_send(conn_, stanza);
  xmpp_stanza_release(stanza);
  Flush();
}

std::string XmppChatClient::RoomJid(const std::string& channel) const {
  return roomPrefix_ + channel + "@" + options_.roomDomain;
}

// The reverse of RoomJid's node. With the prefix "1.4~", "1.4~lobby" gives "lobby", while
// "1.5~lobby" and a bare "1.4~" give an empty string, which callers treat as unknown.
std::string XmppChatClient::ChannelOfRoomNode(const std::string& node) const {
  const std::string canonical = CanonicalName(node);
  if (canonical.rfind(roomPrefix_, 0) != 0) return {};
  std::string channel = canonical.substr(roomPrefix_.size());
  return IsRoomName(channel) ? channel : std::string();
}

// The pointer is borrowed from rooms_ and must not be used once that entry is erased.
XmppChatClient::Room* XmppChatClient::FindRoom(const std::string& channel) {
  for (Room& room : rooms_) {
    if (room.name == channel) return &room;
  }
  return nullptr;
}

// Rooms

void XmppChatClient::Subscribe(std::string_view channel, int maxSubscribers) {
  const std::string name = CanonicalName(channel);
  // A limit of 0 becomes 1 and a limit of 250 becomes 100.
  const int limit = std::clamp(maxSubscribers, 1, 100);
  WhenOnline([this, name, limit] {
    if (!IsRoomName(name)) {
      Note("chat: unusable room name");
      Deliver([this, name] {
        if (listener_) listener_->OnSubscribed(name, SubscribeResult::Failed);
      });
      return;
    }
    if (Room* room = FindRoom(name)) {
      // A repeated request for a joined room is confirmed again. While the first join is still
      // unanswered nothing is reported, since its answer will serve both.
      if (room->joined) {
        Deliver([this, name] {
          if (listener_) listener_->OnSubscribed(name, SubscribeResult::Subscribed);
        });
      }
      return;
    }
    Room room;
    room.name = name;
    room.limit = limit;
    // Recorded before the join is sent, because ApplyRoomPresence drops presences of rooms that
    // are not in the list.
    rooms_.push_back(room);
    SendJoin(room);
  });
}

void XmppChatClient::SendJoin(const Room& room) {
  xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
  // The user id serves as nickname, which lets others learn the account even where the room does
  // not show real addresses.
  xmpp_stanza_set_to(presence, (RoomJid(room.name) + "/" + settings_.userId).c_str());
  xmpp_stanza_t* muc = Adopt(presence, Element(ctx_, "x", kMucNs));
  xmpp_stanza_t* history = Adopt(muc, Element(ctx_, "history"));
  // Asks for none of the room's past messages; otherwise the room could replay old ones as if they
  // had just been said.
  xmpp_stanza_set_attribute(history, "maxstanzas", "0");
  SendStanza(presence);
}

// Only tells the server. A joined room stays in rooms_ until the server confirms with an
// unavailable presence, and OnUnsubscribed is called then.
void XmppChatClient::SendLeave(const std::string& channel) {
  xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
  xmpp_stanza_set_type(presence, "unavailable");
  xmpp_stanza_set_to(presence, (RoomJid(channel) + "/" + settings_.userId).c_str());
  SendStanza(presence);
}

// A room made by our own join stays locked to others until its owner submits this form. It sets
// the occupant limit and lets everyone see real addresses, from which HandlePresence takes the
// accounts.
void XmppChatClient::SendRoomConfiguration(const Room& room) {
  xmpp_stanza_t* iq = xmpp_iq_new(ctx_, "set", ("config-" + std::to_string(nextId_++)).c_str());
  xmpp_stanza_set_to(iq, RoomJid(room.name).c_str());
  xmpp_stanza_t* query = Adopt(iq, Element(ctx_, "query", kMucOwnerNs));
  xmpp_stanza_t* form = Adopt(query, Element(ctx_, "x", kDataFormsNs));
  xmpp_stanza_set_type(form, "submit");
  AddFormField(ctx_, form, "FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig");
  AddFormField(ctx_, form, "muc#roomconfig_maxusers", std::to_string(room.limit));
  AddFormField(ctx_, form, "muc#roomconfig_whois", "anyone");
  SendStanza(iq);
}

void XmppChatClient::RetryLockedRooms() {
  const auto now = std::chrono::steady_clock::now();
  for (Room& room : rooms_) {
    // A zero retryAt means that no retry is due. It is cleared before sending, so each locked
    // answer leads to one new join. Sending inside the loop leaves rooms_ unchanged, because
    // whatever is read meanwhile is only queued.
    if (room.joined || room.retryAt == SteadyTime{} || now < room.retryAt) continue;
    room.retryAt = {};
    SendJoin(room);
  }
}

void XmppChatClient::Unsubscribe(std::string_view channel) {
  const std::string name = CanonicalName(channel);
  WhenOnline([this, name] {
    Room* room = FindRoom(name);
    if (!room) return;
    SendLeave(name);
    // A join still on its way is forgotten; the server's answer to it is then dropped.
    if (!room->joined) std::erase_if(rooms_, [&](const Room& r) { return r.name == name; });
  });
}

std::vector<std::string> XmppChatClient::SubscribedChannels() const {
  std::vector<std::string> names;
  for (const Room& room : rooms_) {
    if (room.joined) names.push_back(room.name);
  }
  return names;
}

std::vector<std::string> XmppChatClient::Subscribers(std::string_view channel) const {
  const std::string name = CanonicalName(channel);
  for (const Room& room : rooms_) {
    // Before our own entry is confirmed the list of occupants is still being filled, so a room
    // that is not joined yet counts as empty.
    if (room.name == name && room.joined) return room.occupants;
  }
  return {};
}

// Messages

engine::Status XmppChatClient::Publish(std::string_view channel, const nlohmann::json& message) {
  const std::string name = CanonicalName(channel);
  if (!IsConnected()) return engine::Error{"not connected"};
  const Room* room = FindRoom(name);
  if (!room || !room->joined) return engine::Error{"not subscribed to " + name};
  auto body = BodyOf(message);
  if (!body) return body.error();
  xmpp_stanza_t* stanza = xmpp_message_new(ctx_, "groupchat", RoomJid(name).c_str(), nullptr);
  xmpp_message_set_body(stanza, body.value().c_str());
  SendStanza(stanza);
  return {};
}

engine::Status XmppChatClient::SendPrivateMessage(std::string_view userId, const nlohmann::json& message) {
  const std::string target = CanonicalName(userId);
  if (!IsConnected()) return engine::Error{"not connected"};
  if (!IsChatUserId(target)) return engine::Error{"unusable user id"};
  auto body = BodyOf(message);
  if (!body) return body.error();
  // Names the resource that each login uses, so the message is meant for the recipient's game
  // session and not for the bare account.
  const std::string to = target + "@" + options_.domain + "/" + kResource;
  xmpp_stanza_t* stanza = xmpp_message_new(ctx_, "chat", to.c_str(), nullptr);
  xmpp_message_set_body(stanza, body.value().c_str());
  SendStanza(stanza);
  return {};
}

engine::Result<std::string> XmppChatClient::BodyOf(const nlohmann::json& message) {
  std::string text;
  try {
    // dump throws when a string in the message is not valid UTF-8.
    text = message.dump();
  } catch (const nlohmann::json::exception&) {
    return engine::Error{"the message is not valid text"};
  }
  // Both sizes count: the plain text against the game's limit, the escaped one against the
  // server's stanza limit. 192 KiB of body leaves 64 KiB for the rest of the stanza.
  if (text.size() > kMaxMessageBytes || EscapedSize(text) > kMaxEscapedBodyBytes) {
    return engine::Error{"the message is too large"};
  }
  return text;
}

void XmppChatClient::HandleMessage(xmpp_stanza_t* stanza) {
  const char* fromText = xmpp_stanza_get_from(stanza);
  const char* typeText = xmpp_stanza_get_type(stanza);
  const std::string type = typeText ? typeText : "normal";
  if (!fromText) return Drop("a message without a sender");
  const Jid from = SplitJid(fromText);
  // Tested before the body, because an error answer may carry the original message, which would
  // otherwise look like a new one from its recipient.
  if (type == "error") return Drop("an error answer to a message (" + ErrorCondition(stanza) + ")");
  xmpp_stanza_t* bodyElement = xmpp_stanza_get_child_by_name(stanza, "body");
  if (!bodyElement) return;  // room subjects and the like carry nothing for the game
  const std::string body = TextOf(ctx_, bodyElement);
  if (body.size() > kMaxMessageBytes) return Drop("an oversized message");
  // With exceptions switched off, bad input gives a discarded value instead of throwing through
  // the library's C code.
  nlohmann::json message = nlohmann::json::parse(body, nullptr, false);
  if (message.is_discarded()) return Drop("a message that is not JSON");

  if (type == "groupchat") {
    const std::string channel = from.domain == options_.roomDomain ? ChannelOfRoomNode(from.node) : std::string();
    if (channel.empty() || from.resource.empty()) return Drop("a room message from an unknown sender");
    Deliver([this, channel, nick = from.resource, message = std::move(message)] {
      // Membership is looked up when the closure runs, not when the message arrives: presences
      // read earlier in the same frame are queued ahead of it and have been applied by then.
      const Room* room = FindRoom(channel);
      if (!room || !room->joined) return Drop("a message from room " + channel + ", which is not joined");
      const auto sender = room->nickToId.find(nick);
      if (sender == room->nickToId.end()) return Drop("a message from someone not in room " + channel);
      if (listener_) listener_->OnPublicMessage(channel, sender->second, message);
    });
    return;
  }
  const std::string sender = CanonicalName(from.node);
  // Messages of other types than groupchat and error count as private. The domain test also drops
  // those that a room passes on from an occupant, since their sender has the room's domain.
  if (from.domain != options_.domain || !IsChatUserId(sender)) return Drop("a private message from an unknown sender");
  Deliver([this, sender, message = std::move(message)] {
    if (listener_) listener_->OnPrivateMessage(sender, message);
  });
}

// Presence

void XmppChatClient::HandlePresence(xmpp_stanza_t* stanza) {
  const char* fromText = xmpp_stanza_get_from(stanza);
  if (!fromText) return Drop("a presence without a sender");
  const char* typeText = xmpp_stanza_get_type(stanza);
  const std::string type = typeText ? typeText : "";
  const Jid from = SplitJid(fromText);

  if (from.domain == options_.roomDomain) {
    const std::string channel = ChannelOfRoomNode(from.node);
    if (channel.empty()) return Drop("a room presence from an unusable address (" + std::string(fromText).substr(0, 160) + ")");
    if (from.resource.empty()) return;  // the room's own presence (ejabberd announces its picture): nobody's entry
    RoomPresence presence;
    presence.channel = channel;
    presence.nick = from.resource;
    presence.type = type;
    if (type == "error") presence.condition = ErrorCondition(stanza);
    if (xmpp_stanza_t* x = xmpp_stanza_get_child_by_ns(stanza, kMucUserNs)) {
      for (xmpp_stanza_t* child = xmpp_stanza_get_children(x); child; child = xmpp_stanza_get_next(child)) {
        const char* name = xmpp_stanza_get_name(child);
        if (!xmpp_stanza_is_tag(child) || !name) continue;
        if (std::strcmp(name, "status") == 0) {
          const char* code = xmpp_stanza_get_attribute(child, "code");
          if (code) presence.statuses.insert(std::atoi(code));
        } else if (std::strcmp(name, "item") == 0) {
          // Where the server tells occupants' real addresses, the account is the address's node.
          const char* real = xmpp_stanza_get_attribute(child, "jid");
          if (real) {
            const Jid account = SplitJid(real);
            // An account on another server is not used; its node could equal the id of a local
            // user.
            if (account.domain == options_.domain) presence.account = CanonicalName(account.node);
          }
        }
      }
    }
    // Without a real address the nickname stands in, since this client enters rooms under its user
    // id.
    if (presence.account.empty()) presence.account = CanonicalName(presence.nick);
    Deliver([this, presence = std::move(presence)] { ApplyRoomPresence(presence); });
    return;
  }

  if (from.domain != options_.domain) return Drop("a presence from another server");
  const std::string user = CanonicalName(from.node);
  if (type == "subscribe" && IsChatUserId(user) && user != settings_.userId) {
    // Our Prosody approves a follower itself; a server that asks (ejabberd) gets the same answer.
    Deliver([this, user] {
      xmpp_stanza_t* approval = xmpp_presence_new(ctx_);
      xmpp_stanza_set_type(approval, "subscribed");
      xmpp_stanza_set_to(approval, (user + "@" + options_.domain).c_str());
      SendStanza(approval);
    });
    return;
  }
  if (type == "subscribe" || type == "subscribed" || type == "unsubscribe" || type == "unsubscribed" || type == "probe") {
    return;  // the server answers these itself
  }
  if (user == settings_.userId) return;
  if (!IsChatUserId(user)) return Drop("a presence from an unusable user id");
  if (type == "error") return Drop("a presence error from " + user + " (" + ErrorCondition(stanza) + ")");
  if (!type.empty() && type != "unavailable") return Drop("a presence of an unknown type from " + user);
  const int status = type == "unavailable" ? kStatusOffline : StatusOf(ctx_, stanza);
  Deliver([this, user, status] {
    // Tested at delivery, so a friend removed since the presence arrived is no longer reported.
    if (!friends_.count(user)) return Drop("the presence of " + user + ", who is not followed");
    if (listener_) listener_->OnPresence(user, status);
  });
}

// Moves a room through its life: refused, entered, occupants coming and going, left. An entry in
// rooms_ that is not joined is a join still under way. Server status 110 marks a presence about
// ourselves, 201 a room that our join has just created.
void XmppChatClient::ApplyRoomPresence(const RoomPresence& presence) {
  const std::string& channel = presence.channel;
  Room* room = FindRoom(channel);
  if (!room) return Drop("a presence from room " + channel + ", which is not joined");

  if (presence.type == "error") {
    if (room->joined) return Drop("an error from room " + channel + " (" + presence.condition + ")");
    // A room its creator has not configured yet is locked: the same name is tried again.
    if (presence.condition == "item-not-found" && room->lockedRetries < options_.lockedRoomRetries) {
      ++room->lockedRetries;
      room->retryAt = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                              std::chrono::duration<double>(options_.lockedRoomRetryPause));
      return;
    }
    // Prosody refuses a full room with service-unavailable, ejabberd with resource-constraint.
    const bool full = presence.condition == "service-unavailable" || presence.condition == "resource-constraint";
    const SubscribeResult result = full ? SubscribeResult::Full : SubscribeResult::Failed;
    if (result == SubscribeResult::Failed) Note("chat: could not enter room " + channel + ": " + presence.condition);
    // Erased before the listener is told, so that a listener which subscribes to the same channel
    // again from the callback starts a new join instead of finding the old entry.
    std::erase_if(rooms_, [&](const Room& r) { return r.name == channel; });
    if (listener_) listener_->OnSubscribed(channel, result);
    return;
  }

  const bool self = presence.statuses.count(110) > 0;
  if (!IsChatUserId(presence.account)) return Drop("a room presence of an unusable user id");
  if (presence.type == "unavailable") {
    if (self) {
      // Noted before the erase, which ends the life of *room. A room that was never entered is
      // removed without telling the listener.
      const bool wasJoined = room->joined;
      std::erase_if(rooms_, [&](const Room& r) { return r.name == channel; });
      if (wasJoined && listener_) listener_->OnUnsubscribed(channel);
      return;
    }
    room->nickToId.erase(presence.nick);
    const auto gone = std::find(room->occupants.begin(), room->occupants.end(), presence.account);
    // Someone who was not recorded leaves silently.
    if (gone == room->occupants.end()) return;
    room->occupants.erase(gone);
    if (room->joined && listener_) listener_->OnUserUnsubscribed(channel, presence.account);
    return;
  }
  if (!presence.type.empty()) return Drop("a room presence of an unknown type");

  if (self) {
    if (room->joined) return;  // our own status change, echoed by the room
    // The server lists those already present first and our own entry last, so at this point the
    // occupants are complete but for ourselves.
    room->joined = true;
    room->retryAt = {};
    room->nickToId[presence.nick] = settings_.userId;
    // We count ourselves before the comparison: with a limit of 4 and four others recorded this
    // makes 5, and 5 > 4 means leaving. With three others it makes 4, and we stay.
    room->occupants.push_back(settings_.userId);
    // A server that does not hold rooms to their limit (ejabberd lets owners in past it, and
    // joins race before the limit is set) lets in whoever finds more occupants than the limit at
    // its entry: that one leaves again. A limit of 1 only sizes a room made anew (a rejoin).
    if (room->limit > 1 && static_cast<int>(room->occupants.size()) > room->limit) {
      SendLeave(channel);
      std::erase_if(rooms_, [&](const Room& r) { return r.name == channel; });
      if (listener_) listener_->OnSubscribed(channel, SubscribeResult::Full);
      return;
    }
    // The form goes out before the listener is told. Should the connection break while sending,
    // room stays valid, because rooms_ is cleared only by a closure queued later.
    if (presence.statuses.count(201)) SendRoomConfiguration(*room);
    if (listener_) listener_->OnSubscribed(channel, SubscribeResult::Subscribed);
    return;
  }
  if (room->nickToId.count(presence.nick)) return;  // a status change of an occupant
  room->nickToId[presence.nick] = presence.account;
  room->occupants.push_back(presence.account);
  // Occupants recorded before our own entry are not announced one by one; the listener can get
  // them from Subscribers after OnSubscribed.
  if (room->joined && listener_) listener_->OnUserSubscribed(channel, presence.account);
}

// Errors are only logged and not matched to a request by id, and successful results are ignored:
// no state here waits for either.
void XmppChatClient::HandleIq(xmpp_stanza_t* stanza) {
  const char* type = xmpp_stanza_get_type(stanza);
  if (type && std::strcmp(type, "error") == 0) {
    Note("chat: the server refused a request (" + ErrorCondition(stanza) + ")");
    return;
  }
  if (type && (std::strcmp(type, "get") == 0 || std::strcmp(type, "set") == 0)) {
    // Requests this client does not serve are answered as the protocol asks, so nobody waits.
    // The answer leaves from Service: nothing is sent from inside the library's reading.
    const char* from = xmpp_stanza_get_from(stanza);
    const char* id = xmpp_stanza_get_id(stanza);
    if (!from || !id) return;
    Deliver([this, to = std::string(from), id = std::string(id)] {
      xmpp_stanza_t* reply = xmpp_iq_new(ctx_, "error", id.c_str());
      xmpp_stanza_set_to(reply, to.c_str());
      xmpp_stanza_t* error = Adopt(reply, Element(ctx_, "error"));
      xmpp_stanza_set_type(error, "cancel");
      Adopt(error, Element(ctx_, "service-unavailable", kStanzaErrorsNs));
      SendStanza(reply);
    });
  }
}

// This is the general presence that makes the user visible to followers; logging in does not send
// it by itself. Plain online is sent without a status element, which StatusOf reads back as
// online. Other values are clamped to two digits at most, so 150 goes out as 99.
void XmppChatClient::SetOnlineStatus(int status) {
  WhenOnline([this, status] {
    xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
    if (status != kStatusOnline) AddTextChild(ctx_, presence, "status", std::to_string(std::clamp(status, 0, 99)));
    SendStanza(presence);
  });
}

void XmppChatClient::AddFriends(const std::vector<std::string>& userIds) {
  std::vector<std::string> ids;
  for (const auto& id : userIds) {
    const std::string canonical = CanonicalName(id);
    // Unusable ids and the user's own are skipped without a report. The ids are checked here, at
    // the call, and the finished list is kept if the request has to wait for login.
    if (IsChatUserId(canonical) && canonical != settings_.userId) ids.push_back(canonical);
  }
  WhenOnline([this, ids] {
    for (const auto& id : ids) {
      // Inserted before the request is sent, since the friend's presence is dropped at delivery
      // unless the id is in friends_.
      friends_.insert(id);
      // The server approves at once and answers with the friend's current presence.
      xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
      xmpp_stanza_set_type(presence, "subscribe");
      xmpp_stanza_set_to(presence, (id + "@" + options_.domain).c_str());
      SendStanza(presence);
    }
  });
}

void XmppChatClient::RemoveFriends(const std::vector<std::string>& userIds) {
  std::vector<std::string> ids;
  for (const auto& id : userIds) ids.push_back(CanonicalName(id));
  WhenOnline([this, ids] {
    for (const auto& id : ids) {
      // erase returns 0 for an id that is not followed, so unknown, unusable and repeated ids send
      // nothing.
      if (!friends_.erase(id)) continue;
      xmpp_stanza_t* presence = xmpp_presence_new(ctx_);
      xmpp_stanza_set_type(presence, "unsubscribe");
      xmpp_stanza_set_to(presence, (id + "@" + options_.domain).c_str());
      SendStanza(presence);
    }
  });
}

}  // namespace platform::chat
