/*
 * Counts the player's wins on the boards, sends them to the server, asks for the prizes of
 * finished periods and reads board entries. A win moves its boards into the server's current
 * period, raises the local count and joins a queue that Upload empties one answer at a time. The
 * prize check walks the boards in order and waits for each claim, popup included, before the next.
 * Nothing is counted until there is an account and a server date. Wins and period ids are kept in
 * the profile's feature block, while the queue and the cached entries live only in memory.
 */
#include "leaderboards/store/CloudLeaderboardHandler.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "accounts/cloud/CloudConnection.h"
#include "accounts/profile/FeatureBlocks.h"
#include "accounts/profile/ProfileHandler.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/core/Routine.h"
#include "shell/menu/ServerClock.h"
#include "table/match/MatchSettings.h"

namespace quorrel {

namespace {

// A win that found no server is sent again after these many seconds, doubling up to the last.
constexpr double kFirstRetrySeconds = 2;
// Successive waits are 2, 4, 8, 16, 32 and then 60 seconds, since 64 is cut to the limit.
constexpr double kLongestRetrySeconds = 60;

// Held per device and not as a plain global, so two devices in one process keep their own values.
struct MaxPlayersSlot {
  std::int32_t value = CloudLeaderboardHandler::kDefaultMaxPlayers;
};

struct PrizeShowerSlot {
  CloudLeaderboardHandler::PrizeShower shower;
};

platform::cloud::CloudClient* Client() {
  CloudConnection* connection = CloudConnection::Instance();
  return connection ? &connection->Client() : nullptr;
}

// 24 hexadecimal digits, 96 bits. The id is drawn once per win and sent again unchanged on a
// retry, so a repeated send can be told from a new win.
std::string NewWinId() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  constexpr char kDigits[] = "0123456789abcdef";
  std::string id(24, '0');
  for (char& c : id) c = kDigits[generator() % 16];
  return id;
}

// A failed answer, or a server fault that may pass: the same request is worth sending again.
bool IsTransient(const platform::cloud::CloudAnswer& answer) { return answer.failed || answer.status >= 500; }

std::string Quoted(const std::string& text) { return engine::QuoteForLog(text); }

}  // namespace

std::int32_t CloudLeaderboardHandler::MaxPlayers() { return engine::Device::Current().Static<MaxPlayersSlot>().value; }

// Takes 64 bits so that an oversized value is checked before it is narrowed. An unusable value
// brings back the default, not the size set before.
void CloudLeaderboardHandler::SetMaxPlayers(std::int64_t value) {
  const bool usable = IsUsableLeaderboardSize(value);
  if (!usable) engine::DeviceLog().Warning("Leaderboards: a board size of " + std::to_string(value) + " is not used");
  engine::Device::Current().Static<MaxPlayersSlot>().value = usable ? static_cast<std::int32_t>(value) : kDefaultMaxPlayers;
}

void CloudLeaderboardHandler::SetPrizeShower(PrizeShower shower) {
  engine::Device::Current().Static<PrizeShowerSlot>().shower = std::move(shower);
}

void CloudLeaderboardHandler::Awake() {
  RegisterInstance(this);
  // Server callbacks hold a weak pointer to this token and return at once when it has expired, so
  // an answer that arrives after the handler is gone touches nothing.
  life_ = std::make_shared<int>(0);
  // A type's number is its index in boards_. This must be set before the block is registered,
  // because reading and writing the block look up each board's keys through its type.
  for (std::size_t i = 0; i < boards_.size(); ++i) boards_[i].Leaderboard = static_cast<LeaderboardType>(i);
  const auto registered = FeatureBlocks::Register(
      {.prefsKey = std::string(kPrefsKey), .get = [this](UserData map) { return GetLeaderboardData(std::move(map)); },
       .set = [this](const UserData* map) { SetLeaderboardData(map); }});
  ownsBlock_ = registered.ok();
  if (!registered) engine::DeviceLog().Error("Leaderboards: " + registered.error().message);
}

void CloudLeaderboardHandler::OnEnable() { MatchObservers::Add(this); }
void CloudLeaderboardHandler::OnDisable() { MatchObservers::Remove(this); }

void CloudLeaderboardHandler::OnDestroy() {
  // A handler whose registration failed must not remove a block that another one registered under
  // the same key.
  if (ownsBlock_) FeatureBlocks::Unregister(kPrefsKey);
  ClearInstance(this);
}

CloudLeaderboard& CloudLeaderboardHandler::Leaderboard(LeaderboardType type) {
  return boards_[static_cast<std::size_t>(Board(type).type)];
}
const CloudLeaderboard& CloudLeaderboardHandler::Leaderboard(LeaderboardType type) const {
  return boards_[static_cast<std::size_t>(Board(type).type)];
}

// Also true while a win waits for a retry or for a client, not only while a request is on its way.
bool CloudLeaderboardHandler::IsUploading() const {
  return std::any_of(boards_.begin(), boards_.end(), [](const CloudLeaderboard& b) { return b.uploading || !b.pendingWins.empty(); });
}

std::string CloudLeaderboardHandler::AccountId() const {
  platform::cloud::CloudClient* client = Client();
  return client && client->Session() ? client->Session()->uid : std::string();
}

// Empty until the server's date is known. The device's own date is not used in its place.
std::optional<std::string> CloudLeaderboardHandler::ServerPeriod(const CloudLeaderboard& board) const {
  const ServerClock& clock = ServerClock::Current();
  if (!clock.IsDateFetched()) return std::nullopt;
  return PeriodIdAt(board.Info(), clock.Now());
}

std::string CloudLeaderboardHandler::CurrentPeriodId(LeaderboardType type) const {
  const CloudLeaderboard& board = Leaderboard(type);
  return ServerPeriod(board).value_or(board.CurrentTime);
}

// A win reported twice for the same deal counts once. AddWin itself makes no such check.
void CloudLeaderboardHandler::OnLeaderboardWin(int kind) {
  const std::int32_t deal = MatchSettings::Current().DealSerial;
  if (deal == lastCountedDeal_) {
    engine::DeviceLog().Info("Leaderboards: the match's win was counted already");
    return;
  }
  lastCountedDeal_ = deal;
  AddWin(kind);
}

void CloudLeaderboardHandler::AddWin(int kind) { AddWin(kind, NewWinId()); }

void CloudLeaderboardHandler::AddWin(int kind, const std::string& winId) {
  if (AccountId().empty() || !ServerClock::Current().IsDateFetched()) {
    engine::DeviceLog().Info("Leaderboards: no account or no server date, the win is not counted");
    return;
  }
  // Each board of the kind gets the same win id but has its own queue, so a slow board does not
  // hold up the others.
  for (LeaderboardType type : BoardsOfKind(kind)) {
    CloudLeaderboard& board = Leaderboard(type);
    // Moving comes before counting because it sets the wins to 0. The period can be dereferenced
    // since the server date was checked above. An older prize that was still due is claimed here,
    // as the board no longer remembers it.
    if (auto overdue = MoveToPeriod(board, *ServerPeriod(board))) Claim(type, *overdue, {});
    ++board.Wins;
    board.pendingWins.push_back(winId);
    Upload(board);
  }
}

// One win in flight per board: the next goes when the server has answered this one, so the
// answers arrive in order and the count only grows.
void CloudLeaderboardHandler::Upload(CloudLeaderboard& board) {
  platform::cloud::CloudClient* client = Client();
  if (board.uploading || board.pendingWins.empty() || !client) return;
  board.uploading = true;
  const LeaderboardType type = board.Leaderboard;
  const LeaderboardPlayer me = GetCurrentPlayer(type);
  // The win stays at the front of the queue until it is answered, so a failed send loses nothing.
  // No period is sent, so the server's answer tells which one the win went to.
  client->AddLeaderboardWin(
      std::string(board.Info().collection), board.pendingWins.front(), me.profile.ToShortDictionary(),
      [this, type, life = std::weak_ptr<int>(life_)](const platform::cloud::CloudAnswer& answer) {
        if (life.expired()) return;
        CloudLeaderboard& b = Leaderboard(type);
        b.uploading = false;
        if (IsTransient(answer)) {
          const double wait = std::min(kLongestRetrySeconds, kFirstRetrySeconds * std::pow(2.0, b.failedSends++));
          engine::DeviceLog().Warning("Leaderboards: a win did not reach the server (" + answer.error + "), sent again in " +
                                      std::to_string(static_cast<int>(wait)) + " s");
          b.uploading = true;  // nothing else goes before it
          // The lambda captures nothing and takes its values as parameters, which are copied into
          // the coroutine. Captures would live in the temporary lambda, which is gone by the time
          // the wait ends.
          StartRoutine([](CloudLeaderboardHandler* self, LeaderboardType t, double seconds) -> engine::Routine {
            co_await engine::WaitForRealSeconds(seconds);
            self->Leaderboard(t).uploading = false;
            self->Upload(self->Leaderboard(t));
          }(this, type, wait));
          return;
        }
        // The front is still the win that was sent, since additions go to the back and nothing is
        // sent meanwhile. A refused win is dropped here too, because sending it again would bring
        // the same refusal. Removing it first also keeps it out of the pending wins added to the
        // server's count below.
        b.pendingWins.pop_front();
        b.failedSends = 0;
        if (!answer.ok()) {
          engine::DeviceLog().Warning("Leaderboards: the server refused a win: " + Quoted(answer.error));
        } else if (answer.body.is_object() && answer.body.contains("period") && answer.body["period"].is_string() &&
                   answer.body["period"].get<std::string>() == b.CurrentTime) {
          // An answer of another period (the day turned meanwhile) says nothing of this one.
          // The server's count is the count, plus the wins still on their way to it.
          const auto wins = answer.body.value("wins", nlohmann::json());
          // A server count of 7 with 2 wins still queued gives 9. A missing or non-integer count
          // leaves the local one as it is. The sum is made in 64 bits and then capped, so it
          // cannot overflow.
          if (wins.is_number_integer()) {
            const auto counted = std::clamp<std::int64_t>(wins.get<std::int64_t>(), 0, INT32_MAX - kBoardCount);
            b.Wins = static_cast<std::int32_t>(std::min<std::int64_t>(counted + static_cast<std::int64_t>(b.pendingWins.size()), INT32_MAX));
          }
          if (auto players = ParsePlayers(answer.body.value("players", nlohmann::json()))) {
            b.cachePeriod = b.CurrentTime;
            b.players = std::move(*players);
          }
        }
        Upload(b);
      });
}

void CloudLeaderboardHandler::CheckForPrize(std::function<void()> done) { CheckBoard(0, std::move(done)); }

// Handles one board and passes on a callback that starts the next, so popups follow one another
// and `done` runs after the last board. Without an account the boards are passed over, but `done`
// is still called.
void CloudLeaderboardHandler::CheckBoard(std::size_t index, std::function<void()> done) {
  if (index >= PrizeCheckOrder().size()) {
    if (done) done();
    return;
  }
  const LeaderboardType type = PrizeCheckOrder()[index];
  CloudLeaderboard& board = Leaderboard(type);
  auto next = [this, index, done = std::move(done)]() mutable { CheckBoard(index + 1, std::move(done)); };
  engine::DeviceLog().Info("Last: " + board.LastTime + " Current: " + board.CurrentTime);
  if (AccountId().empty()) return next();
  // With LastTime 20261214, CurrentTime 20261215 and the server at 20261217, the 14th is claimed
  // here without holding up the chain, and the 15th becomes due and is claimed below.
  if (auto current = ServerPeriod(board)) {
    if (auto overdue = MoveToPeriod(board, *current)) Claim(type, *overdue, {});
  }
  if (!board.IsPrizeDue()) return next();
  // Without cached entries, the next fetch for a known server date reads the board anew.
  board.players.reset();
  Claim(type, board.LastTime, std::move(next));
}

// The server answers the rank and whether this ask is the first: only the first shows the popup,
// on whichever device it comes from. LastTime moves on once the server has answered, so a period
// that found no server is asked for again at the next check.
void CloudLeaderboardHandler::Claim(LeaderboardType type, const std::string& period, std::function<void()> done) {
  platform::cloud::CloudClient* client = Client();
  CloudLeaderboard& board = Leaderboard(type);
  // A period already being asked for is not asked for twice, for example when a win and a prize
  // check meet. `done` still runs, or the chain of boards would stop here.
  if (!client || !board.claiming.insert(period).second) {
    if (done) done();
    return;
  }
  client->ClaimLeaderboardPrize(
      std::string(board.Info().collection), period,
      [this, type, period, done = std::move(done), life = std::weak_ptr<int>(life_)](
          const platform::cloud::CloudAnswer& answer) mutable {
        if (life.expired()) return;
        CloudLeaderboard& b = Leaderboard(type);
        b.claiming.erase(period);
        auto finish = [&] {
          if (done) done();
        };
        // LastTime is left alone here, which keeps the prize due for the next check. A 409 counts
        // as "not yet" along with the passing faults.
        if (IsTransient(answer) || answer.status == 409) {
          engine::DeviceLog().Warning("Leaderboards: the prize of " + period + " is asked for again later (" +
                                      Quoted(answer.error) + ")");
          return finish();
        }
        // The comparison matters when an older, overdue period is answered: LastTime may already
        // name a newer one whose prize has not been asked for. A refusal moves it on too, so a
        // refused period is not asked for again.
        if (b.LastTime == period) b.LastTime = b.CurrentTime;
        if (!answer.ok() || !answer.body.is_object()) {
          engine::DeviceLog().Warning("Leaderboards: the prize of " + period + " was refused: " + Quoted(answer.error));
          return finish();
        }
        const auto rank = answer.body.value("rank", nlohmann::json());
        // Comparing with true accepts only a JSON boolean, so a missing value or the text "true"
        // does not count as claimed.
        const bool claimed = answer.body.value("claimed", nlohmann::json()) == true;
        const bool ranked = rank.is_number_integer() && rank.get<std::int64_t>() >= 1 && rank.get<std::int64_t>() <= MaxPlayers();
        const PrizeShower& shower = engine::Device::Current().Static<PrizeShowerSlot>().shower;
        if (!claimed || !ranked || !shower) return finish();
        // `done` now belongs to the popup, which calls it when finished. That is what holds the
        // next board's claim back.
        shower(type, static_cast<std::int32_t>(rank.get<std::int64_t>()), [done = std::move(done)] {
          if (done) done();
        });
      });
}

// Without a server date the entries cached for the last known period are the best answer, and
// having none is a failure. Cached answers call `done` before this method returns, so a caller
// must be ready for that.
void CloudLeaderboardHandler::FetchLeaderboardPlayers(LeaderboardType type, ReadDone done) {
  CloudLeaderboard& board = Leaderboard(type);
  const auto current = ServerPeriod(board);
  if (!current) {
    const auto* cached = board.CachedFor(board.CurrentTime);
    done(BoardRead{.failed = cached == nullptr, .players = cached ? *cached : std::vector<LeaderboardPlayer>{}});
    return;
  }
  if (const auto* cached = board.CachedFor(*current)) {
    done(BoardRead{.failed = false, .players = *cached});
    return;
  }
  Read(type, *current, true, std::move(done));
}

// Reads the given period from the server each time and leaves the cache alone, so browsing old
// periods does not displace the current board.
void CloudLeaderboardHandler::FetchLeaderboardPlayers(LeaderboardType type, const std::string& period, ReadDone done) {
  Read(type, period, false, std::move(done));
}

void CloudLeaderboardHandler::Read(LeaderboardType type, const std::string& period, bool cache, ReadDone done) {
  platform::cloud::CloudClient* client = Client();
  if (!client) {
    done(BoardRead{.failed = true, .players = {}});
    return;
  }
  client->ReadDocument(std::string(Board(type).collection), period,
                       [this, type, period, cache, done = std::move(done),
                        life = std::weak_ptr<int>(life_)](const platform::cloud::CloudAnswer& answer) {
                         if (life.expired()) return;
                         BoardRead read{.failed = true, .players = {}};
                         if (answer.ok() && answer.body.is_object()) {
                           const bool exists = answer.body.value("exists", false);
                           const auto fields = answer.body.value("fields", nlohmann::json::object());
                           // No document means that nobody has won in this period: an empty board,
                           // not a failure.
                           if (!exists) {
                             read.failed = false;
                           } else if (auto players = ParsePlayers(fields.value("players", nlohmann::json()))) {
                             read = {.failed = false, .players = std::move(*players)};
                           } else {
                             engine::DeviceLog().Warning("Leaderboards: the board of " + period + " is malformed");
                           }
                         }
                         // Failed reads are not cached, so the next fetch tries again. The period
                         // is stored with the entries, because the day may have turned while the
                         // answer was on its way.
                         if (!read.failed && cache) {
                           CloudLeaderboard& board = Leaderboard(type);
                           board.cachePeriod = period;
                           board.players = read.players;
                         }
                         done(read);
                       });
}

void CloudLeaderboardHandler::DeleteLeaderboard(LeaderboardType type, const std::string& period,
                                                std::function<void(bool)> done) {
  platform::cloud::CloudClient* client = Client();
  if (!client) {
    if (done) done(false);
    return;
  }
  // The callback uses nothing of the handler, so it needs no life check. `done` gets true only
  // when the server confirmed the deletion.
  client->DeleteDocument(std::string(Board(type).collection), period,
                         [period, done = std::move(done)](const platform::cloud::CloudAnswer& answer) {
                           if (!answer.ok()) {
                             engine::DeviceLog().Warning("Leaderboards: the board of " + period + " was not deleted: " +
                                                         Quoted(answer.error));
                           }
                           if (done) done(answer.ok());
                         });
}

// The wins are the local count, including those not yet uploaded. Without a profile handler the
// profile stays at its defaults.
LeaderboardPlayer CloudLeaderboardHandler::GetCurrentPlayer(LeaderboardType type) const {
  LeaderboardPlayer player{.uid = AccountId(), .profile = {}, .wins = Leaderboard(type).Wins};
  if (ProfileHandler* profile = ProfileHandler::Instance()) player.profile = profile->Profile();
  return player;
}

double CloudLeaderboardHandler::GetDailyLeaderboardTimeLeft() const {
  const ServerClock& clock = ServerClock::Current();
  if (!clock.IsDateFetched()) return 0;
  return static_cast<double>(ServerClock::SecondsToNextMidnight(clock.Now()));
}

double CloudLeaderboardHandler::GetWeeklyLeaderboardTimeLeft() const {
  const ServerClock& clock = ServerClock::Current();
  if (!clock.IsDateFetched()) return 0;
  const auto now = clock.Now();
  const BoardInfo& weekly = Board(LeaderboardType::Weekly);
  const std::string week = PeriodIdAt(weekly, now);
  auto day = std::chrono::floor<std::chrono::days>(now);
  // Steps from midnight to midnight until the week id changes, so the rule for where a week ends
  // stays in PeriodIdAt. From Monday 21:00 it stops at the next Monday, 147 hours or 529200
  // seconds later.
  do {
    day += std::chrono::days{1};
  } while (PeriodIdAt(weekly, day) == week);
  return static_cast<double>((day - now).count());
}

// Adds three text values per board to the given map and keeps its other keys. A value that is not
// an object is replaced by an empty one.
UserData CloudLeaderboardHandler::GetLeaderboardData(UserData data) const {
  if (!data.is_object()) data = UserData::object();
  for (LeaderboardType type : StoredBlockOrder()) {
    const CloudLeaderboard& board = Leaderboard(type);
    data[std::string(board.Info().winsKey)] = std::to_string(board.Wins);
    data[std::string(board.Info().currentKey)] = board.CurrentTime;
    data[std::string(board.Info().lastKey)] = board.LastTime;
  }
  return data;
}

namespace {

// A stored period id: the board's digits only (a day or a week), else nothing.
std::optional<std::string> StoredPeriod(const UserData& data, std::string_view key, bool daily) {
  const auto found = data.find(std::string(key));
  if (found == data.end() || !found->is_string()) return std::nullopt;
  const std::string& text = found->get_ref<const std::string&>();
  // The fixed length and plain digits are what let IsPrizeDue compare periods as text: 20261214
  // sorts before 20261215.
  if (text.size() != (daily ? 8u : 6u) || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return text;
}

std::int32_t StoredWins(const UserData& data, std::string_view key) {
  const auto found = data.find(std::string(key));
  if (found == data.end() || !found->is_string()) return 0;
  const std::string& text = found->get_ref<const std::string&>();
  // Nine digits reach at most 999999999, which fits 32 bits, so std::stoi cannot throw. Signs,
  // blanks and longer texts give 0.
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return 0;
  }
  return std::stoi(text);
}

}  // namespace

// Null or unusable data resets each board to 0 wins in the server's period. A stored period that
// has since ended is kept as it is: the next win or prize check moves the board on and makes that
// period's prize due. Wins still waiting to be sent are not touched.
void CloudLeaderboardHandler::SetLeaderboardData(const UserData* data) {
  for (CloudLeaderboard& board : boards_) {
    const BoardInfo& info = board.Info();
    board.Wins = 0;
    board.CurrentTime = board.LastTime = ServerPeriod(board).value_or("");
    board.players.reset();
    if (!data || !data->is_object()) continue;
    board.Wins = StoredWins(*data, info.winsKey);
    if (auto current = StoredPeriod(*data, info.currentKey, info.daily)) board.CurrentTime = *current;
    // Without a valid last period it equals the current one, so no prize is due.
    board.LastTime = StoredPeriod(*data, info.lastKey, info.daily).value_or(board.CurrentTime);
  }
}

}  // namespace quorrel
