/*
 * Hashes a fixed prefix, the machine's identity and the absolute data directory into a hex id. The
 * identity is the first line of a system file or, failing that, of a seed file; a new seed is
 * drawn only when all of them give nothing. The same identity and directory give the same id.
 */
#include "engine/core/DeviceId.h"

#include <sodium.h>

#include <fstream>
#include <random>

#include "engine/core/AtomicFile.h"

namespace engine {

namespace {

// A file that cannot be opened gives an empty string, which MachineIdentity takes as a source to
// pass over.
std::string ReadFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The machine's identity, or a random one kept in the data directory where the machine has none.
std::string MachineIdentity(const std::filesystem::path& dataDir) {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    auto line = ReadFirstLine(file);
    if (!line.empty()) return line;
  }
  const auto kept = dataDir / "device-seed";
  auto line = ReadFirstLine(kept);
  if (!line.empty()) return line;
  std::random_device random;
  line = std::to_string(random()) + "-" + std::to_string(random()) + "-" + std::to_string(random());
  (void)WriteFileAtomically(kept, line + "\n");
  return line;
}

}  // namespace

std::string DeriveDeviceId(const std::filesystem::path& dataDir) {
  const std::string input = "quorrel-device:" + MachineIdentity(dataDir) + ":" +
                            std::filesystem::absolute(dataDir).lexically_normal().string();
  unsigned char hash[16];
  crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(input.data()), input.size(),
                     nullptr, 0);
  // Two digits for each of the 16 bytes and a closing zero: 33 characters.
  char hex[sizeof hash * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, hash, sizeof hash);
  return hex;
}

}  // namespace engine
