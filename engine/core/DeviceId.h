#pragma once
// A stable identifier of this device: a hash of the machine's identity and the app's data
// directory, so that it never exposes the raw machine id and two app installs differ.
#include <filesystem>
#include <string>

namespace engine {

std::string DeriveDeviceId(const std::filesystem::path& dataDir);

}  // namespace engine
