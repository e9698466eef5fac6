#pragma once
// Time stamps in stored maps: milliseconds since 1970-01-01 00:00:00 UTC.
#include <chrono>
#include <cstdint>
#include <string>

namespace quorrel {

using UtcMillis = std::chrono::sys_time<std::chrono::milliseconds>;

UtcMillis FromUnixTime(std::uint64_t ms);
// Dates before 1970 give 0: a stored stamp is never negative.
std::uint64_t ToUnixTime(UtcMillis date);
std::uint64_t GetCurrentTimeStamp();
// "2024-03-05 14:03:09" (UTC) for log lines.
std::string FormatUtc(std::chrono::sys_seconds when);

}  // namespace quorrel
