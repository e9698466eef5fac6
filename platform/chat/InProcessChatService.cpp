/*
 * Simulates a chat service inside the process, with a clock that moves only when told and links
 * that can delay, lose or repeat traffic. Client calls queue requests, which run once their link
 * delay has passed, when AdvanceTime or any client's Service pumps the queue. A request changes
 * the shared State and puts notices into the inboxes of sessions; each client's own Service then
 * hands the due ones to its listener. One mutex guards State and the sessions. Requests run with
 * it held and listener callbacks without it, so a callback may call its client again.
 */
#include "platform/chat/InProcessChatService.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <utility>

namespace platform::chat {

namespace {

class InProcessChatClient;

// Something that has reached a device and waits for its next Service.
struct Inbound {
  double due = 0;
  // Gets the client as an argument, so a waiting notice holds no pointer to a client that may be
  // gone by then.
  std::function<void(InProcessChatClient&)> apply;
};

// One connection, shared by its client, the service's maps and the requests under way. Once closed
// it is never opened again: a new Connect makes a new session, which starts offline and follows
// nobody.
struct Session {
  std::uint64_t id = 0;
  std::string userId;
  std::string region;
  std::string version;
  bool open = false;    // the service has accepted the connection
  bool closed = false;  // ended: disconnected, killed or replaced
  int status = kStatusOffline;
  std::set<std::string> following;
  std::deque<Inbound> inbox;
  std::deque<std::function<void()>> heldOutgoing;  // sent while the device was frozen
};

using SessionPtr = std::shared_ptr<Session>;

// A channel stays in State::channels only while somebody is in it: Subscribe fills a new one
// within the same request and Leave erases an emptied one. Its limit comes from the subscriber who
// opened it.
struct Channel {
  std::string name;
  std::string region;
  int limit = 1;
  std::vector<SessionPtr> subscribers;  // in the order they entered

  std::vector<std::string> SubscriberIds() const {
    std::vector<std::string> ids;
    for (const auto& s : subscribers) ids.push_back(s->userId);
    return ids;
  }
  bool Holds(const SessionPtr& session) const {
    return std::find(subscribers.begin(), subscribers.end(), session) != subscribers.end();
  }
};

// Accepts printable ASCII without the space, '/' and '@', the last two being separators in XMPP
// addresses. The cast makes the range test independent of whether char is signed: byte 0xC3 counts
// as 195 and fails.
bool UsableName(std::string_view name) {
  if (name.empty() || name.size() > InProcessChatService::kMaxNameBytes) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7f && c != '/' && c != '@';
  });
}

engine::Status CheckMessage(const nlohmann::json& message) {
  std::string text;
  try {
    // dump throws when a string in the message is not valid UTF-8. The limit applies to the
    // serialized text, so {"n":1} counts as 7 bytes.
    text = message.dump();
  } catch (const nlohmann::json::exception&) {
    return engine::Error{"the message is not valid text"};
  }
  if (text.size() > InProcessChatService::kMaxMessageBytes) return engine::Error{"the message is too large"};
  return {};
}

}  // namespace

// Shared by the service and its clients, so it lives on while any client does. Its methods do not
// lock: the caller holds the mutex, which is not recursive, so nothing run from here may lock it
// again.
struct InProcessChatService::State {
  mutable std::mutex mutex;
  double now = 0;
  // All chance comes from this one generator, so the same seed and the same order of calls repeat
  // the same losses and duplicates.
  std::mt19937_64 random;
  std::uint64_t nextSequence = 1;
  std::uint64_t nextSessionId = 1;
  // What clients sent, keyed by arrival time at the service and then by sending order.
  std::map<std::pair<double, std::uint64_t>, std::function<void()>> arrivals;
  std::map<std::string, LinkFaults> links;
  std::set<std::string> frozen;
  bool refusingLogins = false;
  std::function<DeliveryFate(const Delivery&)> filter;
  std::map<std::string, SessionPtr> openByUser;    // the accepted connection of each user id
  std::map<std::string, SessionPtr> latestByUser;  // the most recent connection, accepted or not
  std::map<std::string, Channel> channels;         // by region, version and name

  explicit State(std::uint64_t seed) : random(seed) {}

  LinkFaults Link(const std::string& userId) const {
    const auto found = links.find(userId);
    return found == links.end() ? LinkFaults{} : found->second;
  }
  // A rate of zero or less returns before drawing, so users on a clean link do not shift the
  // random sequence for the others. At a rate of 0.25 about one draw in four is true.
  bool Chance(double rate) {
    if (rate <= 0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(random) < rate;
  }
  // Clients of another region or app version get a room of their own even under the same name.
  static std::string ChannelKey(const Session& session, const std::string& name) {
    return session.region + '\n' + session.version + '\n' + name;
  }

  // The device's request leaves it now and takes effect at the service after its link delay.
  void Send(const SessionPtr& from, std::function<void()> request) {
    // A frozen device's requests stay with its session until Thaw sends them, and only then does
    // their link delay begin.
    if (frozen.count(from->userId)) {
      from->heldOutgoing.push_back(std::move(request));
      return;
    }
    // The arrival time is fixed here, so a later change of the link does not move requests already
    // under way. The sequence number keeps two requests with the same arrival time in sending
    // order.
    arrivals.emplace(std::make_pair(now + Link(from->userId).delaySeconds, nextSequence++), std::move(request));
  }

  // Takes effect everything that has arrived by now, in arrival order.
  void Pump() {
    // Runs requests under the caller's lock. Each one is taken out of the map before it runs, so
    // the map is already consistent if the request changes it.
    while (!arrivals.empty() && arrivals.begin()->first.first <= now) {
      auto request = std::move(arrivals.begin()->second);
      arrivals.erase(arrivals.begin());
      request();
    }
  }

  // Sends a notice on from the service; it reaches the device after its link delay.
  void Notify(const SessionPtr& to, std::function<void(InProcessChatClient&)> apply) {
    // Nothing may follow the final notice that TellDropped leaves for a closed session.
    if (to->closed) return;
    to->inbox.push_back({now + Link(to->userId).delaySeconds, std::move(apply)});
  }

  // A message is subject to the receiver's link faults and the delivery filter.
  void DeliverMessage(const SessionPtr& to, const std::string& sender, const std::string& channel,
                      const nlohmann::json& message, const std::function<void(InProcessChatClient&)>& apply) {
    // The receiver's loss is rolled first, so the filter never sees a message lost that way. A
    // Duplicate from the filter sets two copies and does not double a random duplicate to four.
    // The filter runs with the mutex held and must not call back into the service.
    const LinkFaults link = Link(to->userId);
    if (Chance(link.lossRate)) return;
    int copies = Chance(link.duplicateRate) ? 2 : 1;
    if (filter) {
      switch (filter(Delivery{sender, to->userId, channel, message})) {
        case DeliveryFate::Drop: return;
        case DeliveryFate::Duplicate: copies = 2; break;
        case DeliveryFate::Deliver: break;
      }
    }
    for (int i = 0; i < copies; ++i) Notify(to, apply);
  }

  // Tells the open sessions that follow this user its status.
  void NotifyFollowers(const Session& session);
  // A closed session's device learns that its connection is gone; nothing else reaches it.
  void TellDropped(Session& session);

  void Leave(const SessionPtr& session, const std::string& key);
  void Close(const SessionPtr& session);
};

namespace {

using State = InProcessChatService::State;

// Holds the device's side of a connection. connected_ and roster_ show what the notices have told
// the device so far, which can lag behind the service by the link delay. They are used without the
// lock and so belong to the device's own thread.
class InProcessChatClient final : public ChatClient {
 public:
  explicit InProcessChatClient(std::shared_ptr<InProcessChatService::State> state) : state_(std::move(state)) {}
  ~InProcessChatClient() override {
    // Closes at once, without the link delay and even while frozen, so no session stays open
    // without a client.
    std::lock_guard lock(state_->mutex);
    if (session_) state_->Close(session_);
  }

  void SetListener(ChatListener* listener) override { listener_ = listener; }
  bool IsConnected() const override { return connected_; }
  std::string Region() const override { return region_; }

  engine::Status Connect(const ConnectSettings& settings) override;
  void Disconnect() override;
  void Service() override;
  void Subscribe(std::string_view channel, int maxSubscribers) override;
  void Unsubscribe(std::string_view channel) override;
  std::vector<std::string> SubscribedChannels() const override;
  std::vector<std::string> Subscribers(std::string_view channel) const override;
  engine::Status Publish(std::string_view channel, const nlohmann::json& message) override;
  engine::Status SendPrivateMessage(std::string_view userId, const nlohmann::json& message) override;
  void SetOnlineStatus(int status) override;
  void AddFriends(const std::vector<std::string>& userIds) override;
  void RemoveFriends(const std::vector<std::string>& userIds) override;

  // Called by the notices of the service, on the device's own thread.
  void Connected(std::uint64_t sessionId) {
    if (!Current(sessionId)) return;
    connected_ = true;
    if (listener_) listener_->OnConnected();
  }
  void Dropped(std::uint64_t sessionId) {
    if (!Current(sessionId)) return;
    // Reset comes before the callback so that the listener can call Connect from inside it;
    // Connect refuses as long as session_ is set.
    Reset();
    if (listener_) listener_->OnDisconnected();
  }
  void Subscribed(std::uint64_t sessionId, const std::string& channel, SubscribeResult result,
                  std::vector<std::string> subscribers) {
    if (!Current(sessionId)) return;
    // The service's list replaces whatever was there. It is stored before the callback, so the
    // listener can already read it through Subscribers.
    if (result == SubscribeResult::Subscribed) Roster(channel) = std::move(subscribers);
    if (listener_) listener_->OnSubscribed(channel, result);
  }
  void Unsubscribed(std::uint64_t sessionId, const std::string& channel) {
    if (!Current(sessionId)) return;
    std::erase_if(roster_, [&](const auto& entry) { return entry.first == channel; });
    if (listener_) listener_->OnUnsubscribed(channel);
  }
  void UserEntered(std::uint64_t sessionId, const std::string& channel, const std::string& user) {
    // Roster adds a channel it does not find, so without the Holds check a notice about a room not
    // held would make it look subscribed.
    if (!Current(sessionId) || !Holds(channel)) return;
    Roster(channel).push_back(user);
    if (listener_) listener_->OnUserSubscribed(channel, user);
  }
  void UserLeft(std::uint64_t sessionId, const std::string& channel, const std::string& user) {
    if (!Current(sessionId) || !Holds(channel)) return;
    std::erase(Roster(channel), user);
    if (listener_) listener_->OnUserUnsubscribed(channel, user);
  }
  void PublicMessage(std::uint64_t sessionId, const std::string& channel, const std::string& sender,
                     const nlohmann::json& message) {
    if (Current(sessionId) && Holds(channel) && listener_) listener_->OnPublicMessage(channel, sender, message);
  }
  void PrivateMessage(std::uint64_t sessionId, const std::string& sender, const nlohmann::json& message) {
    if (Current(sessionId) && listener_) listener_->OnPrivateMessage(sender, message);
  }
  void Presence(std::uint64_t sessionId, const std::string& user, int status) {
    if (Current(sessionId) && listener_) listener_->OnPresence(user, status);
  }

 private:
  // Service takes out a batch of notices before applying them. If a listener disconnects or
  // reconnects halfway, the rest carry the old session's id and are ignored here. Ids start at 1,
  // so 0 stands for no session.
  bool Current(std::uint64_t sessionId) const { return sessionId_ == sessionId && sessionId != 0; }
  bool Holds(const std::string& channel) const {
    return std::any_of(roster_.begin(), roster_.end(), [&](const auto& entry) { return entry.first == channel; });
  }
  // Returns a reference into roster_, which is good only until a channel is added or removed.
  std::vector<std::string>& Roster(const std::string& channel) {
    for (auto& entry : roster_) {
      if (entry.first == channel) return entry.second;
    }
    return roster_.emplace_back(channel, std::vector<std::string>{}).second;
  }
  // Clears session_, sessionId_ and connected_ together; Publish and SendPrivateMessage rely on
  // connected_ implying a session.
  void Reset() {
    connected_ = false;
    roster_.clear();
    session_.reset();
    sessionId_ = 0;
  }
  // Runs a request at the service on behalf of this client's session; false without one.
  bool Request(std::function<void(InProcessChatService::State&, const SessionPtr&)> request);

  std::shared_ptr<InProcessChatService::State> state_;
  SessionPtr session_;  // its fields belong to the service and are read under its lock
  std::uint64_t sessionId_ = 0;
  std::string region_;
  bool connected_ = false;
  bool disconnectPending_ = false;
  ChatListener* listener_ = nullptr;
  std::vector<std::pair<std::string, std::vector<std::string>>> roster_;
};

}  // namespace

// The session is removed before the others are told, so it gets no notice of its own leaving;
// Unsubscribe sends it a separate answer. Does nothing if the session is not in the channel.
void InProcessChatService::State::Leave(const SessionPtr& session, const std::string& key) {
  const auto found = channels.find(key);
  if (found == channels.end() || !found->second.Holds(session)) return;
  Channel& channel = found->second;
  std::erase(channel.subscribers, session);
  for (const auto& other : channel.subscribers) {
    Notify(other, [id = other->id, name = channel.name, user = session->userId](InProcessChatClient& client) {
      client.UserLeft(id, name, user);
    });
  }
  if (channel.subscribers.empty()) channels.erase(found);
}

// Ends a session at the service: it leaves its channels, its followers see it go offline, and what
// was queued for it is thrown away. A second call has no effect. The session's own device is not
// told here; where it must learn of the loss, TellDropped follows.
void InProcessChatService::State::Close(const SessionPtr& session) {
  if (session->closed) return;
  // The keys are collected first because Leave may erase a channel, which would break a loop over
  // the map.
  std::vector<std::string> held;
  for (const auto& [key, channel] : channels) {
    if (channel.Holds(session)) held.push_back(key);
  }
  for (const auto& key : held) Leave(session, key);
  if (session->open && session->status != kStatusOffline) {
    // Set before NotifyFollowers, which sends the status it finds in the session. A session that
    // never went online leaves without a presence notice.
    session->status = kStatusOffline;
    NotifyFollowers(*session);
  }
  session->closed = true;
  session->open = false;
  session->inbox.clear();
  // Held requests own a pointer to this same session, so dropping them also lets the session be
  // freed.
  session->heldOutgoing.clear();
  // A newer session may already stand under this user id; only the entry for this very session is
  // removed.
  const auto open = openByUser.find(session->userId);
  if (open != openByUser.end() && open->second == session) openByUser.erase(open);
}

// Writes to the inbox directly, since Notify skips closed sessions, and without link delay. It has
// to come after Close, which empties the inbox. A frozen device finds the notice after Thaw.
void InProcessChatService::State::TellDropped(Session& session) {
  session.inbox.push_back({now, [id = session.id](InProcessChatClient& client) { client.Dropped(id); }});
}

// Presence stays within a region and goes to accepted connections only. A user who follows itself
// gets nothing from here.
void InProcessChatService::State::NotifyFollowers(const Session& session) {
  for (const auto& [user, other] : openByUser) {
    if (other.get() == &session || other->region != session.region || !other->following.count(session.userId)) {
      continue;
    }
    Notify(other, [id = other->id, who = session.userId, status = session.status](InProcessChatClient& client) {
      client.Presence(id, who, status);
    });
  }
}

namespace {

// The session is checked twice: now, and again on arrival, because it may be closed while the
// request is under way.
bool InProcessChatClient::Request(std::function<void(InProcessChatService::State&, const SessionPtr&)> request) {
  std::lock_guard lock(state_->mutex);
  if (!session_ || session_->closed) return false;
  // A plain pointer is enough, as the state itself owns the queue. A shared_ptr in the queue would
  // make the state keep itself alive.
  auto state = state_.get();
  state->Send(session_, [state, session = session_, request = std::move(request)] {
    if (!session->closed) request(*state, session);
  });
  return true;
}

// Checks the settings at once and leaves the rest to a request. An ok means that the attempt has
// begun; OnConnected or OnDisconnected follows from a later Service.
engine::Status InProcessChatClient::Connect(const ConnectSettings& settings) {
  // Also true after the service has dropped the connection, until Service has applied that notice.
  if (session_) return engine::Error{"a connection is already open or being made"};
  if (!UsableName(settings.userId)) return engine::Error{"unusable user id"};
  if (settings.appId.empty() || settings.appVersion.empty()) return engine::Error{"no application id or version"};
  if (!settings.region.empty() && !UsableName(settings.region)) return engine::Error{"unusable region"};

  std::lock_guard lock(state_->mutex);
  auto session = std::make_shared<Session>();
  session->id = state_->nextSessionId++;
  session->userId = CanonicalName(settings.userId);
  session->region = settings.region.empty() ? std::string(InProcessChatService::kDefaultRegion)
                                            : CanonicalName(settings.region);
  session->version = settings.appVersion;
  session_ = session;
  sessionId_ = session->id;
  region_ = session->region;
  // Connecting again before the next Service cancels the OnDisconnected still owed for the last
  // Disconnect.
  disconnectPending_ = false;
  // Recorded before acceptance, so Kill and Thaw also find a connection still being made.
  state_->latestByUser[session->userId] = session;

  auto* state = state_.get();
  state->Send(session, [state, session] {
    // Kill or the client's destructor may have closed the session while the login was on its way.
    if (session->closed) return;
    if (state->refusingLogins) {
      state->Close(session);
      state->TellDropped(*session);
      return;
    }
    // One session per user id: a new login replaces the old one.
    const auto old = state->openByUser.find(session->userId);
    if (old != state->openByUser.end()) {
      // A copy of the pointer is needed, because Close erases the map entry that old points to.
      SessionPtr previous = old->second;
      state->Close(previous);
      state->TellDropped(*previous);
    }
    session->open = true;
    state->openByUser[session->userId] = session;
    state->Notify(session, [id = session->id](InProcessChatClient& client) { client.Connected(id); });
  });
  return {};
}

// The device counts as disconnected at once, while the service learns of it only after the link
// delay; until then others still see the user in its channels. The callback waits for the next
// Service, so it never runs inside this call.
void InProcessChatClient::Disconnect() {
  if (!session_) return;
  Request([](InProcessChatService::State& state, const SessionPtr& session) { state.Close(session); });
  Reset();
  disconnectPending_ = true;
}

void InProcessChatClient::Service() {
  // Due notices are moved out under the lock and applied after its release. A listener that called
  // Subscribe or Publish with the lock held would block on the same mutex.
  std::vector<Inbound> due;
  {
    std::lock_guard lock(state_->mutex);
    state_->Pump();
    // A frozen device takes nothing in, but its inbox keeps filling and is handed over after Thaw.
    if (session_ && !state_->frozen.count(session_->userId)) {
      auto& inbox = session_->inbox;
      // Only the front is looked at, so notices keep their order when the link gets faster. One
      // due at 1.5 holds back a later one due at 1.1 until 1.5.
      while (!inbox.empty() && inbox.front().due <= state_->now) {
        due.push_back(std::move(inbox.front()));
        inbox.pop_front();
      }
    }
  }
  if (disconnectPending_) {
    disconnectPending_ = false;
    if (listener_) listener_->OnDisconnected();
  }
  for (auto& item : due) item.apply(*this);
}

// The answer comes through OnSubscribed, for an unusable name too. The limit is raised to at least
// 1, so whoever opens a channel has a place in it.
void InProcessChatClient::Subscribe(std::string_view channel, int maxSubscribers) {
  const std::string name = CanonicalName(channel);
  const int limit = std::clamp(maxSubscribers, 1, InProcessChatService::kMaxSubscriberLimit);
  const bool usable = UsableName(name);
  Request([name, limit, usable](InProcessChatService::State& state, const SessionPtr& session) {
    auto answer = [&](SubscribeResult result, std::vector<std::string> subscribers) {
      state.Notify(session, [id = session->id, name, result, subscribers = std::move(subscribers)](
                                InProcessChatClient& client) { client.Subscribed(id, name, result, subscribers); });
    };
    if (!usable) return answer(SubscribeResult::Failed, {});
    const std::string key = State::ChannelKey(*session, name);
    auto found = state.channels.find(key);
    if (found == state.channels.end()) {
      found = state.channels.emplace(key, Channel{name, session->region, limit, {}}).first;
    }
    Channel& room = found->second;
    // Subscribing again is answered with the current list, and the others hear nothing.
    if (room.Holds(session)) return answer(SubscribeResult::Subscribed, room.SubscriberIds());
    // With a limit of 4 and four subscribers in, the fifth is refused. The limit this caller asked
    // for plays no part if the channel already existed.
    if (static_cast<int>(room.subscribers.size()) >= room.limit) return answer(SubscribeResult::Full, {});
    // The others are told before the newcomer is added, so it gets no notice about itself. Its own
    // answer then lists everyone in order of entry, itself last.
    for (const auto& other : room.subscribers) {
      state.Notify(other, [id = other->id, name, user = session->userId](InProcessChatClient& client) {
        client.UserEntered(id, name, user);
      });
    }
    room.subscribers.push_back(session);
    answer(SubscribeResult::Subscribed, room.SubscriberIds());
  });
}

void InProcessChatClient::Unsubscribe(std::string_view channel) {
  Request([name = CanonicalName(channel)](InProcessChatService::State& state, const SessionPtr& session) {
    const std::string key = State::ChannelKey(*session, name);
    const auto found = state.channels.find(key);
    // A channel not held gets no answer at all.
    if (found == state.channels.end() || !found->second.Holds(session)) return;
    state.Leave(session, key);
    state.Notify(session, [id = session->id, name](InProcessChatClient& client) { client.Unsubscribed(id, name); });
  });
}

// Lists the channels in the order in which their subscriptions were confirmed to this device.
std::vector<std::string> InProcessChatClient::SubscribedChannels() const {
  std::vector<std::string> names;
  for (const auto& entry : roster_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> InProcessChatClient::Subscribers(std::string_view channel) const {
  const std::string name = CanonicalName(channel);
  for (const auto& entry : roster_) {
    if (entry.first == name) return entry.second;
  }
  return {};
}

// Errors come only from what the device can check itself. A message lost on the way out still
// returns ok, as the sender could not know.
engine::Status InProcessChatClient::Publish(std::string_view channel, const nlohmann::json& message) {
  const std::string name = CanonicalName(channel);
  if (!connected_) return engine::Error{"not connected"};
  if (!Holds(name)) return engine::Error{"not subscribed to " + name};
  if (auto checked = CheckMessage(message); !checked) return checked;
  {
    std::lock_guard lock(state_->mutex);
    // Loss is rolled here for the sender's link and again in DeliverMessage for each receiver.
    // With 0.1 on both, 0.9 x 0.9 = 0.81 of the messages arrive. The lock is released before
    // Request takes it again.
    if (state_->Chance(state_->Link(session_->userId).lossRate)) return {};
  }
  Request([name, message](InProcessChatService::State& state, const SessionPtr& session) {
    const auto found = state.channels.find(State::ChannelKey(*session, name));
    if (found == state.channels.end() || !found->second.Holds(session)) return;
    // The sender is among the subscribers, so its own copy makes the same trip. All copies are
    // queued within one request, which gives every member the same order.
    for (const auto& to : found->second.subscribers) {
      state.DeliverMessage(to, session->userId, name, message,
                           [id = to->id, name, sender = session->userId, message](InProcessChatClient& client) {
                             client.PublicMessage(id, name, sender, message);
                           });
    }
  });
  return {};
}

engine::Status InProcessChatClient::SendPrivateMessage(std::string_view userId, const nlohmann::json& message) {
  const std::string target = CanonicalName(userId);
  if (!connected_) return engine::Error{"not connected"};
  if (!UsableName(target)) return engine::Error{"unusable user id"};
  if (auto checked = CheckMessage(message); !checked) return checked;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->Chance(state_->Link(session_->userId).lossRate)) return {};
  }
  Request([target, message](InProcessChatService::State& state, const SessionPtr& session) {
    const auto found = state.openByUser.find(target);
    // A target without an accepted connection in the same region gets nothing, now or later, and
    // the sender is not told.
    if (found == state.openByUser.end() || found->second->region != session->region) return;
    const SessionPtr& to = found->second;
    state.DeliverMessage(to, session->userId, {}, message,
                         [id = to->id, sender = session->userId, message](InProcessChatClient& client) {
                           client.PrivateMessage(id, sender, message);
                         });
  });
  return {};
}

void InProcessChatClient::SetOnlineStatus(int status) {
  Request([status](InProcessChatService::State& state, const SessionPtr& session) {
    session->status = status;
    // Followers are told on every call, even if the status has not changed.
    state.NotifyFollowers(*session);
  });
}

void InProcessChatClient::AddFriends(const std::vector<std::string>& userIds) {
  std::vector<std::string> ids;
  for (const auto& id : userIds) ids.push_back(CanonicalName(id));
  Request([ids](InProcessChatService::State& state, const SessionPtr& session) {
    for (const auto& friendId : ids) {
      // Followed before the status is read, all in one request, so no change can slip in between.
      // Each id gets an answer at once, offline if it has no accepted connection in this region.
      session->following.insert(friendId);
      const auto found = state.openByUser.find(friendId);
      const int status = found != state.openByUser.end() && found->second->region == session->region
                             ? found->second->status
                             : kStatusOffline;
      state.Notify(session, [id = session->id, friendId, status](InProcessChatClient& client) {
        client.Presence(id, friendId, status);
      });
    }
  });
}

void InProcessChatClient::RemoveFriends(const std::vector<std::string>& userIds) {
  std::vector<std::string> ids;
  for (const auto& id : userIds) ids.push_back(CanonicalName(id));
  Request([ids](InProcessChatService::State&, const SessionPtr& session) {
    // Presence notices already in the inbox are still delivered.
    for (const auto& friendId : ids) session->following.erase(friendId);
  });
}

}  // namespace

InProcessChatService::InProcessChatService(std::uint64_t seed) : state_(std::make_shared<State>(seed)) {}

InProcessChatService::~InProcessChatService() {
  std::lock_guard lock(state_->mutex);
  // Clients that outlive the service find their connections closed.
  for (const auto& [user, session] : state_->latestByUser) {
    // Closed sessions stay in latestByUser and have had their notice if one was due.
    if (session->closed) continue;
    session->closed = true;
    session->inbox.clear();
    state_->TellDropped(*session);
  }
  state_->openByUser.clear();
  // Logins and other requests still under way never take effect.
  state_->arrivals.clear();
}

void InProcessChatService::SetRefusingLogins(bool refusing) {
  std::lock_guard lock(state_->mutex);
  state_->refusingLogins = refusing;
}

std::unique_ptr<ChatClient> InProcessChatService::NewClient() {
  return std::make_unique<InProcessChatClient>(state_);
}

double InProcessChatService::Now() const {
  std::lock_guard lock(state_->mutex);
  return state_->now;
}

void InProcessChatService::AdvanceTime(double seconds) {
  std::lock_guard lock(state_->mutex);
  // Zero or a negative amount leaves the clock alone but still runs what is due.
  if (seconds > 0) state_->now += seconds;
  state_->Pump();
}

void InProcessChatService::SetLinkFaults(std::string_view userId, LinkFaults faults) {
  std::lock_guard lock(state_->mutex);
  // Replaces all earlier faults of this user and applies to what is sent from now on, also on
  // connections already open.
  state_->links[CanonicalName(userId)] = faults;
}

void InProcessChatService::SetDeliveryFilter(std::function<DeliveryFate(const Delivery&)> filter) {
  std::lock_guard lock(state_->mutex);
  state_->filter = std::move(filter);
}

// The connection stays up: others still see the user online and in its channels, and messages to
// it pile up in its inbox.
void InProcessChatService::Freeze(std::string_view userId) {
  std::lock_guard lock(state_->mutex);
  state_->frozen.insert(CanonicalName(userId));
}

void InProcessChatService::Thaw(std::string_view userId) {
  std::lock_guard lock(state_->mutex);
  const std::string user = CanonicalName(userId);
  // The mark must be gone before the held requests go out, or Send would hold them again.
  if (!state_->frozen.erase(user)) return;
  const auto latest = state_->latestByUser.find(user);
  if (latest == state_->latestByUser.end()) return;
  SessionPtr session = latest->second;
  // Taken out first, since Send may write to the same queue. Close empties it, so a session that
  // ended while frozen sends nothing.
  auto held = std::move(session->heldOutgoing);
  session->heldOutgoing.clear();
  for (auto& request : held) state_->Send(session, std::move(request));
}

// Ends the latest connection from the service's side, with no link delay. The freeze is lifted
// too, so the device's next Service can deliver the loss.
void InProcessChatService::Kill(std::string_view userId) {
  std::lock_guard lock(state_->mutex);
  const std::string user = CanonicalName(userId);
  state_->frozen.erase(user);
  const auto latest = state_->latestByUser.find(user);
  if (latest == state_->latestByUser.end() || latest->second->closed) return;
  SessionPtr session = latest->second;
  state_->Close(session);
  state_->TellDropped(*session);
}

std::vector<std::string> InProcessChatService::ChannelSubscribers(std::string_view channel,
                                                                  std::string_view region) const {
  std::lock_guard lock(state_->mutex);
  const std::string name = CanonicalName(channel);
  const std::string where = region.empty() ? std::string(kDefaultRegion) : CanonicalName(region);
  // App versions are not told apart: if the same room is open in 1.0 and 1.1, the list for 1.0 is
  // returned, as its key sorts first.
  for (const auto& [key, room] : state_->channels) {
    if (room.name == name && room.region == where) return room.SubscriberIds();
  }
  return {};
}

// Means an accepted connection, whatever status the user has set.
bool InProcessChatService::IsOnline(std::string_view userId) const {
  std::lock_guard lock(state_->mutex);
  return state_->openByUser.count(CanonicalName(userId)) > 0;
}

}  // namespace platform::chat
