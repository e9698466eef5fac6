#pragma once
// The server's clock as the menu sees it: whether the server date is known, the server's current
// time and whether that time starts a new day for the daily bonus. Day boundaries come from the
// server, never from the device clock. Until a real clock is installed the date is unknown.
#include <chrono>
#include <memory>

namespace quorrel {

class ServerClock {
 public:
  virtual ~ServerClock() = default;

  virtual bool IsDateFetched() const = 0;
  // The server's current time (UTC); meaningful only once the date is fetched.
  virtual std::chrono::sys_seconds Now() const = 0;
  // The server date starts a new day for the daily bonus.
  virtual bool IsNewDay() const = 0;

  // The clock in force on the current device.
  static const ServerClock& Current();
  // Installs a clock on the current device; none restores the unknown date.
  static void Install(std::shared_ptr<const ServerClock> clock);

  // Seconds from `now` to the next midnight (UTC) of its date: 86400 at midnight itself.
  static std::int64_t SecondsToNextMidnight(std::chrono::sys_seconds now);
};

}  // namespace quorrel
