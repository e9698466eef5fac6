/*
 * Checks the token format against a fixed signature, then the limits of the validity check, and
 * finally the token source that signs with a local key. The clock and the lifetime are passed in,
 * so no test depends on the real time.
 */
#include "platform/chat/ChatToken.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/chat/SelfHostedTokenSource.h"

namespace platform::chat {
namespace {

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

TEST(ChatToken, IsTheSignedUserIdAndExpiryInLowerCaseHex) {
  // The signature as any HMAC-SHA256 implementation computes it.
  EXPECT_EQ(MakeChatToken(kKey, "player-1", 2000000000).value(),
            "qt1.player-1.2000000000.5676d5215bfebb8f9e6225a28da733121d2bb954899d9c4c0b58f949e941c47d");
  EXPECT_FALSE(MakeChatToken(kKey, "Player", 2000000000).ok());
  // 65 characters are one too many; the 64 below are just allowed.
  EXPECT_FALSE(MakeChatToken(kKey, std::string(65, 'a'), 2000000000).ok());
  EXPECT_FALSE(MakeChatToken("", "player", 2000000000).ok());
  EXPECT_TRUE(IsChatUserId(std::string(64, 'z')));
  EXPECT_FALSE(IsChatUserId("a.b"));
}

TEST(ChatToken, OpensOnlyItsOwnUserIdUntilItExpires) {
  const std::string token = MakeChatToken(kKey, "u0", 5000).value();
  EXPECT_TRUE(ChatTokenIsValid(kKey, "u0", token, 4999));
  // The expiry second itself no longer counts as valid.
  EXPECT_FALSE(ChatTokenIsValid(kKey, "u0", token, 5000));
  EXPECT_FALSE(ChatTokenIsValid(kKey, "u1", token, 10));
  EXPECT_FALSE(ChatTokenIsValid("another key of at least 32 bytes!", "u0", token, 10));
  std::string upper = token;
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  // The signature covers the expiry, so moving it from 5000 to 9000 under the old signature must
  // fail.
  EXPECT_FALSE(ChatTokenIsValid(kKey, "u0", "qt1.u0.9000." + token.substr(token.rfind('.') + 1), 10));
  for (const std::string& bad : {std::string(), std::string("qt1.u0"), std::string("qt1.u0.x.y"), token + "0", upper}) {
    EXPECT_FALSE(ChatTokenIsValid(kKey, "u0", bad, 10)) << bad;
  }
}

TEST(SelfHostedTokenSource, AnswersOnTheNextServiceWithATokenThatLastsItsLifetime) {
  // The clock stands at 1000 and the lifetime is 600, hence the expiry of 1600 below.
  SelfHostedTokenSource source(kKey, 600, [] { return std::int64_t{1000}; });
  std::string token;
  source.RequestToken("u0", [&](engine::Result<std::string> answer) { token = answer.value(); });
  // The answer must not arrive inside RequestToken.
  EXPECT_TRUE(token.empty());
  source.Service();
  EXPECT_EQ(token, MakeChatToken(kKey, "u0", 1600).value());
}

TEST(SelfHostedTokenSource, ReadsTheServersKeyFileWithoutItsLineEnd) {
  // The process id keeps test runs at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("quorrel-key-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "token.key") << kKey << "\n";
  std::ofstream(dir / "short.key") << "abc\n";
  EXPECT_EQ(LoadTokenKey(dir / "token.key").value(), kKey);
  EXPECT_FALSE(LoadTokenKey(dir / "short.key").ok());
  EXPECT_FALSE(LoadTokenKey(dir / "missing.key").ok());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform::chat
