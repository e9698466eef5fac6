/*
 * Checks the search for the asset directory with the environment variable set to a temporary
 * directory, first without and then with the pack file that marks it as holding assets. The
 * variable belongs to the whole process, so a guard object restores it when its scope ends.
 */
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include <unistd.h>

namespace engine {
namespace {

// Sets the asset variable for one test and puts the old value back.
class NamedAssetDir {
 public:
  explicit NamedAssetDir(const std::filesystem::path& dir) {
    // The old value is copied because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(Resources::kAssetDirVariable)) old_ = old;
    setenv(Resources::kAssetDirVariable, dir.c_str(), 1);
  }
  ~NamedAssetDir() {
    if (old_) {
      setenv(Resources::kAssetDirVariable, old_->c_str(), 1);
    } else {
      // A variable that was unset before is removed again, not left empty.
      unsetenv(Resources::kAssetDirVariable);
    }
  }

 private:
  std::optional<std::string> old_;
};

TEST(ResourcesTest, ANamedAssetDirectoryIsTheOnlyOneTriedAndMustHoldTheAssets) {
  const auto dir = std::filesystem::temp_directory_path() / ("quorrel-assets-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "Data");
  {
    NamedAssetDir named(dir);
    const auto missing = Resources::FindAssetDir();
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find(dir.string()), std::string::npos) << missing.error().message;
    // The directory is listed although it fails the check, since the candidates are not filtered.
    EXPECT_EQ(Resources::AssetDirCandidates().size(), 1u) << "no silent fallback";

    std::ofstream(dir / "Data/ReferenceDeck.json") << "[]";
    const auto found = Resources::FindAssetDir();
    ASSERT_TRUE(found) << found.error().message;
    EXPECT_EQ(found.value(), dir);
  }
  std::filesystem::remove_all(dir);
  // Runs after the guard's scope, with the variable back at its former value.
  EXPECT_GE(Resources::AssetDirCandidates().size(), 2u) << "beside the program, the install prefix, the source tree";
}

}  // namespace
}  // namespace engine
