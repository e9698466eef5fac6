// What the operator publishes without a restart: the remote configuration file, read again at
// every fetch with values of the wrong kind left out, and the content directory, served by plain
// file names only.
#include <gtest/gtest.h>

#include <fstream>

#include "server/cloud/testing/CloudTestServer.h"

namespace cloud::testing {
namespace {

// Members initialize in declaration order, and the tests depend on it: the directory exists first,
// then both files are written, and the server starts last with their paths. Destruction runs the
// other way, so the server goes before the directory it reads.
class ContentTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the new text is in the file before
  // the next request. Existing text is replaced, not appended to.
  static void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  // An ofstream does not create directories, so the subfolder has to exist before a name such as
  // content/MoreGames.xml is written.
  static std::filesystem::path Made(const TempDir& dir, const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "content");
    Write(dir.Path() / name, text);
    return dir.Path() / name;
  }
  nlohmann::json Values() const {
    const HttpAnswer answer = server.Call("GET", "/v1/config");
    EXPECT_EQ(answer.status, 200);
    return answer.Json()["values"];
  }

  TempDir files;
  std::filesystem::path configFile = Made(files, "config.json", R"({"Version": "1.2.1"})");
  std::filesystem::path listFile = Made(files, "content/MoreGames.xml", "<root><MoreGames/></root>");
  CloudTestServer server{Engine::Sqlite, {"--config-file", configFile.string(), "--content-dir", (files.Path() / "content").string()}};
};

TEST_F(ContentTest, TheConfigurationFileIsReadAtEveryFetchAndValuesOfTheWrongKindAreNotServed) {
  EXPECT_EQ(Values()["Version"], "1.2.1");
  Write(configFile, R"({"ForceUpdate": "yes", "MaxLeaderboardPlayers": 100, "Unknown": 1, "IsNews": true})");
  const nlohmann::json edited = Values();
  EXPECT_EQ(edited["Version"], "1.2.0") << "a key the file no longer holds is its default again";
  EXPECT_EQ(edited["ForceUpdate"], false);
  EXPECT_EQ(edited["MaxLeaderboardPlayers"], 100);
  EXPECT_EQ(edited["IsNews"], true);
  EXPECT_FALSE(edited.contains("Unknown"));
  // The expected 1.2.1 tells two fallbacks apart: a readable file without Version gives 1.2.0, a
  // broken one gives the value from startup.
  Write(configFile, "{ half an edit");
  EXPECT_EQ(Values()["Version"], "1.2.1") << "an unreadable file leaves the values read at start";
}

TEST_F(ContentTest, TheContentDirectoryIsServedByPlainNamesOnly) {
  const HttpAnswer list = server.Call("GET", "/v1/content/MoreGames.xml");
  EXPECT_EQ(list.status, 200);
  EXPECT_EQ(list.body, "<root><MoreGames/></root>");
  EXPECT_EQ(list.headers.at("content-type"), "application/xml");
  // The file exists, so its 404 below comes from its name and not from its absence.
  Write(files.Path() / "content/.hidden", "secret");
  for (const char* path : {"/v1/content/..%2Fconfig.json", "/v1/content/../config.json", "/v1/content/.hidden",
                           "/v1/content/missing.png", "/v1/content/", "/v1/content/%2e%2e"}) {
    EXPECT_EQ(server.Call("GET", path).status, 404) << path;
  }
}

}  // namespace
}  // namespace cloud::testing
