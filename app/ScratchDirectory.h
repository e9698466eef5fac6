#pragma once
// A data directory of a tool run's own, removed at its end, so that a tool never touches the
// player's files.
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace quorrel {

struct ScratchDirectory {
  explicit ScratchDirectory(const std::string& tool)
      : path(std::filesystem::temp_directory_path() / ("quorrel-" + tool + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace quorrel
