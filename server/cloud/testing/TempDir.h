#pragma once
// A private temporary directory with a short path (PostgreSQL's socket path must stay short),
// removed with everything in it.
#include <filesystem>

namespace cloud::testing {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace cloud::testing
