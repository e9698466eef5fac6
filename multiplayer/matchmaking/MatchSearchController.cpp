/*
 * Takes one search for a match from the request to the loading of the table scene. Begin resets
 * the state, starts the countdown and, unless the player was invited, has the connection look for
 * a channel; connection events then seat players, form teams and change rooms. FinishSearch runs
 * when the countdown ends or the channel is full, and either leads to PlayAlone or sends a load
 * command. Online matches load through OnLoadScene and WaitForSeatsAndLoad. The stages share
 * isSearchFinished, which closes the search, and loadCommandTaken_, which shuts out later
 * commands, while waiting_ and finishing_ hold the routines in progress.
 */
#include "multiplayer/matchmaking/MatchSearchController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Device.h"
#include "multiplayer/LocalPlayer.h"
#include "multiplayer/MultiplayerHandler.h"
#include "multiplayer/RoomType.h"
#include "multiplayer/matchmaking/ChannelNames.h"
#include "multiplayer/matchmaking/SearchSeating.h"
#include "multiplayer/sync/MultiplayerDataController.h"
#include "multiplayer/sync/SeatList.h"
#include "platform/chat/ChatClient.h"
#include "remote_content/localization/LocalizationController.h"
#include "table/match/MatchSettings.h"
#include "table/scene/TableScene.h"

namespace quorrel {

namespace {

using Json = nlohmann::json;

MultiplayerHandler* Connection() { return MultiplayerHandler::Instance(); }
MultiplayerDataController* MatchData() { return MultiplayerDataController::Instance(); }

// Two clocks are in use: the countdown shown to the player runs on game time, the waits for the
// master's command and for the seat list on real time.
double RealNow() { return engine::CurrentDevice().GetClock().RealTime(); }
double GameNow() { return engine::CurrentDevice().GetClock().GameTime(); }

}  // namespace

const SearchPopup MatchSearchController::kNoInternetPopup{"NO INTERNET",
                                                          "Internet connection is not available. Please check your internet."};
const SearchPopup MatchSearchController::kHostClosedPopup{"GAME CLOSED", "Host has closed the game."};
const SearchPopup MatchSearchController::kGameEndedPopup{"", "Game has ended. Please start new game."};

// Rounds up, so a started second counts in full: a wait of 30 with 4.2 elapsed and 5 extra gives
// 30.8 and shows 31. The extra pads the estimate alone; the countdown itself ends at waitTime,
// while the text still shows some seconds left.
std::string WaitingText(double waitTime, double elapsed, double extra, const std::string& dots) {
  const auto seconds = static_cast<long long>(std::ceil(waitTime - elapsed + extra));
  return Localized("Waiting for players (Est: {0}s) {1}", {std::to_string(seconds), dots});
}

void MatchSearchController::Awake() {
  RegisterInstance(this);
  Subscribe();
}

void MatchSearchController::OnDestroy() {
  Unsubscribe();
  ClearInstance(this);
  MultiplayerDataController* data = MatchData();
  if (data && entry_ != Entry::None) data->OnlinePlayersUpdateCallback = nullptr;
  // A match that is loading goes on in the current room, so the connection must survive this
  // screen. Without a search begun there is no room of its own to give up.
  if (loadingMatch_ || DonotDisconnectOnDestroy || entry_ == Entry::None) return;
  // Closed without a match to load: the search is given up with its room.
  if (data) data->Disconnect();
  if (MultiplayerHandler* connection = Connection()) connection->Disconnect();
}

void MatchSearchController::Subscribe() {
  auto& events = MultiplayerEvents::Current();
  const int joined = events.OnPlayerJoinedOrLeft.Subscribe([this](const std::string& u, bool j) { OnPlayerJoinedOrLeft(u, j); });
  const int details = events.OnUserDetailsEvent.Subscribe([this](const std::string& s, const Json& p) { OnUserDetails(s, p); });
  const int team = events.OnTeamFormedEvent.Subscribe([this](const std::string& s, const Json&) { OnTeamFormed(s); });
  const int join = events.OnJoinRoomEvent.Subscribe([this](const std::string& s, const Json& p) { OnJoinRoom(s, p); });
  const int load = events.OnLoadSceneEvent.Subscribe([this](const std::string& s, const Json& p) { OnLoadScene(s, p); });
  const int status = events.OnUserStatusEvent.Subscribe([this](const std::string& u, int s) { OnUserStatus(u, s); });
  const int failed = events.OnConnectFailedEvent.Subscribe([this] { OnConnectFailed(); });
  // Unsubscribe takes these ids by position, so the order here must match its indices. A new event
  // needs a place in both and a change to the count tested there.
  subscriptions_ = {joined, details, team, join, load, status, failed};
}

void MatchSearchController::Unsubscribe() {
  // Makes a second call, or one without a Subscribe before it, do nothing.
  if (subscriptions_.size() != 7) return;
  auto& events = MultiplayerEvents::Current();
  events.OnPlayerJoinedOrLeft.Unsubscribe(subscriptions_[0]);
  events.OnUserDetailsEvent.Unsubscribe(subscriptions_[1]);
  events.OnTeamFormedEvent.Unsubscribe(subscriptions_[2]);
  events.OnJoinRoomEvent.Unsubscribe(subscriptions_[3]);
  events.OnLoadSceneEvent.Unsubscribe(subscriptions_[4]);
  events.OnUserStatusEvent.Unsubscribe(subscriptions_[5]);
  events.OnConnectFailedEvent.Unsubscribe(subscriptions_[6]);
  subscriptions_.clear();
}

// Entry points.

void MatchSearchController::JoinRandomRoom() { Begin(Entry::Random); }

void MatchSearchController::StartHosting(const std::string& partner, const Json& profile) {
  // Brought to canonical form because partnerId is later compared directly with the ids of senders
  // and of users in the room.
  partnerId = platform::chat::CanonicalName(partner);
  hostProfile_ = profile;
  Begin(Entry::Hosting);
}

void MatchSearchController::JoinInvitedRoom(const std::string& hostId, const Json& profile) {
  partnerId = platform::chat::CanonicalName(hostId);
  hostProfile_ = profile;
  Begin(Entry::Invited);
}

// Begins the same kind of search again. Begin resets the progress but leaves partnerId and
// hostProfile_ as they stand; before a first search, or once a match is loading, nothing happens.
void MatchSearchController::Retry() {
  if (entry_ != Entry::None && !loadingMatch_) Begin(entry_);
}

void MatchSearchController::OnApplicationPaused() {
  StopSearchRoutines();
  // On the chat connection, a plain Disconnect would open a new connection shortly afterwards;
  // this call leaves it closed.
  if (MultiplayerHandler* connection = Connection()) connection->DisconnectImmediately();
  if (MultiplayerDataController* data = MatchData()) data->Disconnect();
  entry_ = Entry::None;  // nothing is left to give up when the screen closes
  if (onCancelled) onCancelled();
}

void MatchSearchController::Begin(Entry entry) {
  MultiplayerHandler* connection = Connection();
  MultiplayerDataController* data = MatchData();
  if (!connection || !data) return;
  // A countdown left from an earlier search would otherwise run on and finish the new one too
  // soon.
  StopSearchRoutines();
  entry_ = entry;
  waitTime = kSearchSeconds;
  isSearchFinished = false;
  isGameRoomJoined = false;
  leaderId_.clear();
  gameRoomNamed_ = false;
  loadCommandTaken_ = false;
  data->ResetData();
  data->OnlinePlayers.clear();
  data->OnlinePlayersUpdateCallback = [this](const std::vector<OnlinePlayerData>& seats) {
    // Once the search is over, PlayAlone or WaitForSeatsAndLoad fills the seats shown, and a late
    // list must not overwrite them.
    if (isSearchFinished) return;
    // Cleared first, so a player who left disappears from the screen.
    seatProfiles = {};
    for (const OnlinePlayerData& seat : seats) {
      // Bots and indices outside 0 to 3 are passed over: during the search a bot's seat looks like
      // one still waiting for a player.
      if (seat.localIndex >= 0 && seat.localIndex < 4 && !seat.isBot) seatProfiles[static_cast<std::size_t>(seat.localIndex)] = seat.profile;
    }
    if (onChanged) onChanged();
  };
  seatProfiles = {};
  seatProfiles[0] = LocalPlayer::Current().shortProfile;
  // The wait runs before the search is asked for: a connection that fails at once stops it.
  waiting_ = StartRoutine(WaitForPlayers(entry != Entry::Invited));
  const std::string type = GetCurrentRoomType();
  switch (entry) {
    case Entry::Random: connection->JoinRandomOrCreate(type); break;
    case Entry::Hosting:
      // Seat 0 shows this player and seat 2 the partner, who is known before the connection has
      // seated anybody.
      if (!partnerId.empty()) seatProfiles[2] = hostProfile_;
      connection->JoinRandomTeamMatchOrCreate(partnerId, type);
      break;
    // An invited player enters no search channel but waits for the host's command. The host is
    // added to the followed friends if missing, because OnUserStatus learns from presence that the
    // host has gone. The countdown was started so that its end does not finish the search.
    case Entry::Invited:
      seatProfiles[2] = hostProfile_;
      if (std::find(connection->UserFriendIds.begin(), connection->UserFriendIds.end(), partnerId) ==
          connection->UserFriendIds.end()) {
        auto followed = connection->UserFriendIds;
        followed.push_back(partnerId);
        connection->AddFriends(followed);
      }
      break;
    case Entry::None: break;
  }
  if (onChanged) onChanged();
}

void MatchSearchController::SetStatus(std::string text) {
  statusText = std::move(text);
  if (onChanged) onChanged();
}

void MatchSearchController::StopSearchRoutines() {
  if (waiting_) StopRoutine(waiting_);
  if (finishing_) StopRoutine(finishing_);
  waiting_ = {};
  finishing_ = {};
}

// Seating, by the channel's master.

void MatchSearchController::PublishSeats() {
  MultiplayerHandler* connection = Connection();
  MultiplayerDataController* data = MatchData();
  if (!connection || !data) return;
  std::vector<OnlinePlayerData> arrivals;
  for (const std::string& user : connection->PlayersInRoom()) {
    if (user == connection->UserId) continue;
    // A user whose details have not arrived is left out for now; OnUserDetails publishes again
    // when they come.
    if (const auto details = connection->PlayersData.find(user); details != connection->PlayersData.end()) {
      arrivals.push_back(details->second);
    }
  }
  MakeOrRenumberBotSeats(data->BotPlayers);
  const bool inGameRoom = !IsSearchChannel(connection->RoomName);
  // A full list with this device in front is taken as one this device drew up. In a game room its
  // seats are kept and arrivals fitted in; in a search channel, or with another list, the seats
  // are generated anew.
  const bool ownList = data->OnlinePlayers.size() == static_cast<std::size_t>(kSeatCount) &&
                       data->OnlinePlayers.front().userId == connection->UserId;
  if (inGameRoom && ownList) {
    data->SetSeatsAndPublish(KeepSeatsAndAddArrivals(data->OnlinePlayers, arrivals, partnerId));
    return;
  }
  OnlinePlayerData own;
  own.userId = connection->UserId;
  own.profile = LocalPlayer::Current().shortProfile;
  data->SetSeatsAndPublish(GenerateRandomMatchSeats(own, arrivals, data->BotPlayers, partnerId));
}

// Who was in a room before its master entered it sends no entry notice: the master asks them.
void MatchSearchController::GreetRoom() {
  MultiplayerHandler* connection = Connection();
  // Leaves the work to the master, and does nothing in a room with nobody else in it.
  if (!connection || !connection->IsMaster() || connection->GetPlayersCountInCurrentRoom() <= 1) return;
  for (const std::string& user : connection->PlayersInRoom()) {
    if (user != connection->UserId && !connection->PlayersData.contains(user)) connection->AskUserDetails(user);
  }
  // Published straight away with the details at hand; each answer to the questions above leads to
  // another round through OnUserDetails.
  PublishSeats();
}

// The commands that move this device on come from the room's master, the partner, or the leader of
// a team this device joined; nobody else may pull it into a room.
bool MatchSearchController::TakesCommandFrom(const std::string& sender) const {
  const MultiplayerHandler* connection = Connection();
  // The empty sender is refused first: MasterUserId, partnerId and leaderId_ can all be empty, and
  // an empty id would match them.
  if (!connection || sender.empty()) return false;
  return sender == connection->MasterUserId || sender == partnerId || sender == leaderId_;
}

// Events.

void MatchSearchController::OnPlayerJoinedOrLeft(const std::string& userId, bool joined) {
  MultiplayerHandler* connection = Connection();
  if (entry_ == Entry::None || !connection || !connection->IsMaster() || userId == connection->UserId) return;
  // Between the end of the search and the game room, comings and goings concern a channel that is
  // about to be left.
  if (isSearchFinished && !isGameRoomJoined) return;
  if (joined) {
    connection->AskUserDetails(userId);
  } else if (!isGameRoomJoined) {
    // In a search channel a departure frees the seat at once. In the game room the published seats
    // stay as they are, and a newcomer is seated only after answering with details.
    PublishSeats();
  }
}

void MatchSearchController::OnUserDetails(const std::string& sender, const Json& /*payload*/) {
  MultiplayerHandler* connection = Connection();
  if (entry_ == Entry::None || !connection || !connection->IsMaster()) return;
  // Details come also from friends who have nothing to do with this search.
  const auto room = connection->PlayersInRoom();
  if (std::find(room.begin(), room.end(), sender) == room.end()) return;
  // Done even when the search is over, because WaitForSeatsAndLoad on the devices in the game room
  // waits for this list to be complete.
  PublishSeats();
  if (isSearchFinished) return;
  // A full channel ends the search without waiting for the countdown; FinishSearch stops it.
  if (connection->EndSearchIfAllConnected()) {
    finishing_ = StartRoutine(FinishSearch());
    return;
  }
  if (!MatchSettings::Current().Is2v2) return;
  if (IsTeamChannel(connection->RoomName, SearchKind::TeamForTeam) && !partnerId.empty() && !gameRoomNamed_) {
    gameRoomNamed_ = true;  // two team leaders met: one game room for both teams
    connection->AskPlayerToJoinMatch(partnerId);
  } else if (IsTeamChannel(connection->RoomName, SearchKind::SoloForPartner) && partnerId.empty()) {
    // The first user whose details arrive becomes the partner. The team command then brings both
    // devices to OnTeamFormed, where partnerId tells the leader from the follower.
    partnerId = sender;
    connection->SendTeamFormedCommand();
  }
}

void MatchSearchController::OnTeamFormed(const std::string& sender) {
  MultiplayerHandler* connection = Connection();
  if (entry_ == Entry::None || !connection || isSearchFinished) return;
  if (!IsTeamChannel(connection->RoomName, SearchKind::SoloForPartner) || sender != connection->MasterUserId) return;
  // Read before the room is left, since leaving may change who is master.
  const bool leads = connection->IsMaster() && !partnerId.empty();
  connection->LeaveCurrentRoom();
  if (leads) {
    // Only the leader goes on to look for another team. The follower stays out of the search
    // channels and waits to be called.
    connection->JoinRandomTeamMatchOrCreate(partnerId, GetCurrentRoomType());
  } else {
    // The leader starts a second search, so the follower must hold out longer; WaitForPlayers
    // picks up the new value on its next round.
    waitTime += static_cast<float>(kTeamFormedExtraSeconds);
    // Once the channel is left, the leader may no longer be its master here, so the id is kept for
    // TakesCommandFrom to accept the later commands.
    leaderId_ = sender;
  }
}

void MatchSearchController::OnJoinRoom(const std::string& sender, const Json& payload) {
  MultiplayerHandler* connection = Connection();
  if (entry_ == Entry::None || !connection || loadCommandTaken_) return;
  if (!TakesCommandFrom(sender)) return engine::DeviceLog().Warning("Dropped a room change from a player who leads no search here");
  if (!payload.is_object() || !payload.contains("R")) return;
  if (!payload["R"].is_string() || !IsUsableRoomName(platform::chat::CanonicalName(payload["R"].get<std::string>()))) {
    return engine::DeviceLog().Warning("Dropped a room change with an unusable room name");
  }
  const std::string room = platform::chat::CanonicalName(payload["R"].get<std::string>());
  // The same command can arrive twice, sent to the room and to the player, or passed on by a
  // partner. Ignoring the room already held stops the repeat from joining and forwarding again.
  if (room == connection->RoomName) return;
  connection->JoinNewRoomAndLeaveOlder(room, [this](bool joined) {
    if (joined) GreetRoom();
  });
  // The partner may not be in the channel where the teams met, so the name is passed on. A command
  // that came from the partner is not sent back.
  if (!partnerId.empty() && sender != partnerId) connection->SendJoinRoomCommand(partnerId, Json{{"R", room}});
}

void MatchSearchController::OnLoadScene(const std::string& sender, const Json& payload) {
  MultiplayerHandler* connection = Connection();
  MultiplayerDataController* data = MatchData();
  if (entry_ == Entry::None || !connection || !data || loadCommandTaken_) return;
  if (!TakesCommandFrom(sender)) return engine::DeviceLog().Warning("Dropped a scene load from a player who leads no search here");
  std::string room;
  // The room name is optional: without one the match starts in the current room. A name that is
  // present but unusable drops the whole command, before any state has changed.
  if (payload.contains("R")) {
    if (!payload["R"].is_string() || !IsUsableRoomName(platform::chat::CanonicalName(payload["R"].get<std::string>()))) {
      return engine::DeviceLog().Warning("Dropped a scene load with an unusable room name");
    }
    room = platform::chat::CanonicalName(payload["R"].get<std::string>());
  }
  // Set before the room change, so a second command cannot redirect the device halfway. It also
  // ends the wait in WaitForMasterCommand.
  loadCommandTaken_ = true;
  data->IsMultiplayer = true;
  if (!isSearchFinished) {
    isSearchFinished = true;
    StopSearchRoutines();
  } else if (waiting_) {
    StopRoutine(waiting_);
    waiting_ = {};
  }
  if (!room.empty() && room != connection->RoomName) {
    connection->JoinNewRoomAndLeaveOlder(room, [this](bool joined) {
      // Set whether or not the join worked. A failed join shows up later, when WaitForSeatsAndLoad
      // gets no seat list in time.
      isGameRoomJoined = true;
      if (joined) GreetRoom();
    });
  } else {
    isGameRoomJoined = true;
  }
  // FinishSearch may still be waiting for this very command; it is replaced, so that a single
  // routine carries the match on.
  if (finishing_) StopRoutine(finishing_);
  finishing_ = StartRoutine(WaitForSeatsAndLoad());
}

void MatchSearchController::OnUserStatus(const std::string& userId, int status) {
  if (entry_ != Entry::Invited || userId != partnerId || status != MultiplayerHandler::kOffline || loadingMatch_) return;
  // Without the id, TakesCommandFrom no longer accepts this host as partner, and a late command
  // cannot pull the player in on that ground.
  partnerId.clear();
  StopSearchRoutines();
  if (onPopup) onPopup(kHostClosedPopup);
}

void MatchSearchController::OnConnectFailed() {
  if (entry_ == Entry::None || isSearchFinished || loadingMatch_) return;
  // entry_ is left as it is, so Retry can begin the same search again after the popup.
  StopSearchRoutines();
  SetStatus("");
  if (onPopup) onPopup(kNoInternetPopup);
}

// Steps.

engine::Routine MatchSearchController::WaitForPlayers(bool shouldFinishSearch) {
  const double start = GameNow();
  std::string dots = ".";
  const double extra = static_cast<double>(engine::CurrentDevice().Random().Range(2.0f, 15.0f));
  // The wait is read afresh each time: a team formed meanwhile lengthens it.
  while (GameNow() - start < static_cast<double>(waitTime)) {
    if (!isSearchFinished) SetStatus(WaitingText(static_cast<double>(waitTime), GameNow() - start, extra, dots));
    dots += ".";
    // Runs through one, two and three dots, then starts over with one.
    if (dots.size() > 3) dots = ".";
    co_await engine::WaitForSeconds(kDotsPeriod);
  }
  // Cleared before FinishSearch starts, which stops the routine named by waiting_, and that would
  // be this one, still running.
  waiting_ = {};
  if (shouldFinishSearch && !isSearchFinished) finishing_ = StartRoutine(FinishSearch());
}

engine::Routine MatchSearchController::FinishSearch() {
  MultiplayerHandler* connection = Connection();
  MultiplayerDataController* data = MatchData();
  if (!connection || !data || isSearchFinished) co_return;
  // Set before the first wait, so a second FinishSearch, started by the countdown or by a full
  // channel, returns at once.
  isSearchFinished = true;
  if (waiting_) StopRoutine(waiting_);
  waiting_ = {};
  co_await engine::WaitForRealSeconds(kFinishDelay);
  // Counted after the delay, so a player who came or left during it is taken into account.
  const bool others = connection->GetPlayersCountInCurrentRoom() > 1;
  const bool withPartner = MatchSettings::Current().Is2v2 && !partnerId.empty();
  // Only the room's master moves the room on: two devices naming two game rooms would split it.
  if (others && !connection->IsMaster() && !connection->MasterUserId.empty()) {
    co_await WaitForMasterCommand();
    // OnLoadScene has taken over with its own routine, so there is nothing left to do here.
    if (loadCommandTaken_) co_return;
    // The master stayed silent. Out of its room, this device goes on by itself: with a partner it
    // names a game room below, otherwise it holds no channel and plays alone.
    connection->LeaveCurrentRoom();
  }
  if (withPartner) {
    data->IsMultiplayer = true;
    // The load command goes out in this device's name; with its own id as master, TakesCommandFrom
    // accepts the command here as well.
    if (connection->MasterUserId.empty()) connection->MasterUserId = connection->UserId;
    connection->SendSceneLoadCommandToPlayer(partnerId);
  } else {
    // The call returns true when nobody else is there, hence the negation: false from it means a
    // load command was sent and the match is online.
    data->IsMultiplayer = !connection->DisconnectIfSinglePlayerOrSendSceneLoadCommand();
  }
  if (data->IsMultiplayer) co_return;  // the scene-load command does the rest
  co_await PlayAlone();
}

// Returns on the command or on the time limit without saying which; FinishSearch reads
// loadCommandTaken_ to find out.
engine::Routine MatchSearchController::WaitForMasterCommand() {
  const double start = RealNow();
  const auto commanded = [this, start] { return loadCommandTaken_ || RealNow() - start >= kFollowerWaitSeconds; };
  co_await engine::WaitUntil(commanded);
}

engine::Routine MatchSearchController::PlayAlone() {
  SetStatus(Localized(kAllPlayersJoinedAlone));
  seatProfiles[0] = LocalPlayer::Current().shortProfile;
  // Seats 1 to 3 get made-up guests, so the table looks full before the offline match loads.
  for (std::size_t seat = 1; seat < seatProfiles.size(); ++seat) seatProfiles[seat] = MakeGuestProfile();
  if (onChanged) onChanged();
  co_await engine::WaitForRealSeconds(kShowSeatsSeconds);
  LoadMatch(false);
}

engine::Routine MatchSearchController::WaitForSeatsAndLoad() {
  const double start = RealNow();
  // Four seats are not enough: one of them must be this device's, or the list was drawn up without
  // it.
  const auto seated = [] {
    const MultiplayerDataController* data = MatchData();
    return data && data->OnlinePlayers.size() == static_cast<std::size_t>(kSeatCount) &&
           std::any_of(data->OnlinePlayers.begin(), data->OnlinePlayers.end(),
                       [data](const OnlinePlayerData& seat) { return data->IsPlayerLocal(seat); });
  };
  const auto seatedOrLate = [seated, start] { return seated() || RealNow() - start >= kSeatListWaitSeconds; };
  co_await engine::WaitUntil(seatedOrLate);
  // Asked again because the wait also ends on the time limit; a list completed at the last moment
  // still counts.
  if (!seated()) {
    // The match would start without this device: it must not play a seat of its own making.
    if (MultiplayerDataController* data = MatchData()) data->IsMultiplayer = false;
    if (MultiplayerHandler* connection = Connection()) connection->LeaveCurrentRoom();
    SetStatus("");
    if (onPopup) onPopup(kGameEndedPopup);
    co_return;
  }
  SetStatus(Localized(kAllPlayersJoined));
  seatProfiles = {};
  // seated() has just found the instance, and nothing waits in between, so it is not tested again.
  // Bots are shown here too, unlike during the search.
  for (const OnlinePlayerData& seat : MatchData()->OnlinePlayers) {
    if (seat.localIndex >= 0 && seat.localIndex < 4) seatProfiles[static_cast<std::size_t>(seat.localIndex)] = seat.profile;
  }
  if (onChanged) onChanged();
  co_await engine::WaitForRealSeconds(kShowSeatsSeconds);
  LoadMatch(true);
}

void MatchSearchController::LoadMatch(bool multiplayer) {
  // Raised before the scene changes: OnDestroy reads it and then keeps the room instead of
  // disconnecting.
  loadingMatch_ = true;
  if (MultiplayerDataController* data = MatchData()) {
    data->IsMultiplayer = multiplayer;
    if (multiplayer) data->SaveCurrentRoomInfo();
  }
  // A handler, when set, takes the place of the scene change below and is told which kind of match
  // to start.
  if (onLoadMatch) return onLoadMatch(multiplayer);
  engine::CurrentDevice().Scenes().LoadScene(kTableSceneName);
}

}  // namespace quorrel
