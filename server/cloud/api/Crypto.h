#pragma once
// Random tokens, hashes and signatures, all from libsodium.
#include <string>
#include <string_view>

namespace cloud {

// bytes random bytes as unpadded base64url: 32 bytes give 43 characters.
std::string RandomToken(std::size_t bytes = 32);
// length characters of [a-z0-9], so account ids fit the chat server's user names.
std::string RandomLowerAlnum(std::size_t length);
// length decimal digits.
std::string RandomDigits(std::size_t length);
// length characters of [A-Za-z0-9].
std::string RandomBase62(std::size_t length);
std::string Sha256Hex(std::string_view text);
std::string HmacSha256Hex(std::string_view key, std::string_view message);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

}  // namespace cloud
