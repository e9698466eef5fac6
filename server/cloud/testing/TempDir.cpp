/*
 * Makes a uniquely named directory under /tmp and removes its whole tree at the end, ignoring
 * errors since a destructor must not throw.
 */
#include "server/cloud/testing/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace cloud::testing {

TempDir::TempDir() {
  std::string pattern = "/tmp/qc-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace cloud::testing
