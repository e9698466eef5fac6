#pragma once
// The server's time for the whole run: taken once from the "date" header of a cloud answer and
// advanced from then on by the app's real seconds since start, so the device clock plays no part.
// Day boundaries are UTC midnights of Now.
#include <chrono>
#include <functional>
#include <string_view>

namespace quorrel {

class ServerDataTimeHandler {
 public:
  // The app's real seconds since start (the engine clock; virtual in tests).
  using SecondsSinceStart = std::function<double()>;

  explicit ServerDataTimeHandler(SecondsSinceStart secondsSinceStart);

  // Takes the time from the first answer of the run whose date header parses; later answers
  // change nothing. False when the header does not parse.
  bool TakeAnswerDate(std::string_view dateHeader);

  bool IsDateFetched() const { return fetched_; }
  // serverTime plus the real seconds since the answer; meaningful only once fetched.
  std::chrono::sys_seconds Now() const;
  // Whether the UTC day changed since "LastLogin"; records the new login when it did. An empty
  // "LastLogin" stores now and answers returnTrueOnFirstTime.
  bool IsNewDay(bool returnTrueOnFirstTime) const;

 private:
  SecondsSinceStart secondsSinceStart_;
  std::chrono::sys_seconds serverTime_ = std::chrono::sys_seconds::min();
  double startTime_ = 0;
  bool fetched_ = false;
};

}  // namespace quorrel
