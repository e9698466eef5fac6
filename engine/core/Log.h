#pragma once
// The engine log: plain diagnostic lines, never shown to the player. Each device prefixes its name
// so that four devices in one process stay readable; tests can read back what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  using Sink = std::function<void(std::string_view line)>;

  explicit Log(std::string deviceName);

  void Info(std::string_view message);
  void Warning(std::string_view message);
  void Error(std::string_view message);

  // Lines kept in memory for tests (bounded, oldest dropped).
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;
  void SetEcho(bool echoToStderr) { echo_ = echoToStderr; }
  void SetSink(Sink sink) { sink_ = std::move(sink); }

 private:
  void Write(std::string_view level, std::string_view message);

  std::string deviceName_;
  std::vector<std::string> lines_;
  Sink sink_;
  bool echo_ = true;
};

}  // namespace engine
