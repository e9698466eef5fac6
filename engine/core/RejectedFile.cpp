/*
 * Keeps the content of a rejected file under a second name in the same directory. KeepRejectedFile
 * first looks through the earlier copies and returns one that matches. Otherwise it picks an
 * unused timestamped name and links or copies the file there. Trimming comes last, so a failed
 * attempt removes nothing.
 */
#include "engine/core/RejectedFile.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "engine/core/AtomicFile.h"

namespace engine {

namespace {

std::string Prefix(const std::filesystem::path& file) { return file.filename().string() + ".corrupt-"; }

// The kept copies of the file, oldest first (the names sort by their time).
std::vector<std::filesystem::path> KeptCopies(const std::filesystem::path& file) {
  // If the directory cannot be opened, the iterator starts at its end and the list comes back
  // empty.
  std::vector<std::filesystem::path> copies;
  std::error_code error;
  const std::string prefix = Prefix(file);
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
    if (entry.path().filename().string().starts_with(prefix)) copies.push_back(entry.path());
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

bool SameContent(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  // A hard link made earlier may still be the very same file, which settles the question without
  // reading it.
  if (std::filesystem::equivalent(a, b, error)) return true;
  if (std::filesystem::file_size(a, error) != std::filesystem::file_size(b, error) || error) return false;
  const auto left = ReadWholeFile(a);
  const auto right = ReadWholeFile(b);
  return left && right && left.value() == right.value();
}

std::string UtcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

}  // namespace

Result<std::filesystem::path> KeepRejectedFile(const std::filesystem::path& file) {
  auto copies = KeptCopies(file);
  for (const auto& copy : copies) {
    if (SameContent(file, copy)) return copy;
  }
  const std::string base = file.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path kept = base;
  std::error_code error;
  // A second rejection within the same second finds the name taken and gets "-2", the next "-3".
  for (int n = 2; std::filesystem::exists(kept, error); ++n) kept = base + "-" + std::to_string(n);
  // The link shares the file's data, so it preserves the old content only while saves replace the
  // file instead of writing into it.
  std::filesystem::create_hard_link(file, kept, error);
  if (error) {
    error.clear();
    std::filesystem::copy_file(file, kept, error);
    if (error) return Error{"cannot keep " + file.string() + " as " + kept.string() + ": " + error.message()};
  }
  copies.push_back(kept);
  // With 5 copies and a limit of 3, indices 0 and 1 go. A failed removal does not change the
  // result.
  for (std::size_t i = 0; i + kKeptRejectedFiles < copies.size(); ++i) std::filesystem::remove(copies[i], error);
  return kept;
}

}  // namespace engine
