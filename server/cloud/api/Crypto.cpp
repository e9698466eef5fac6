/*
 * Wraps libsodium for random strings, digests and comparison, returning text that can be stored or
 * sent as it is. The random strings draw on its secure generator, and both digests share one
 * lower-case hex form, so they can be compared as strings.
 */
#include "server/cloud/api/Crypto.h"

#include <sodium.h>

#include <vector>

namespace cloud {

namespace {

std::string Hex(const unsigned char* bytes, std::size_t size) {
  // One byte extra for the terminating zero that sodium_bin2hex writes, which is then dropped.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), bytes, size);
  hex.pop_back();
  return hex;
}

std::string RandomFrom(std::string_view alphabet, std::size_t length) {
  std::string text(length, ' ');
  // randombytes_uniform picks without the bias that a plain remainder would give to the first
  // letters.
  for (char& c : text) c = alphabet[randombytes_uniform(static_cast<std::uint32_t>(alphabet.size()))];
  return text;
}

}  // namespace

std::string RandomToken(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // The encoded length counts the terminating zero, so the text is cut at it afterwards: 32 bytes
  // give 43 characters.
  std::string text(sodium_base64_ENCODED_LEN(bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), raw.data(), raw.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::string RandomLowerAlnum(std::size_t length) { return RandomFrom("abcdefghijklmnopqrstuvwxyz0123456789", length); }

std::string RandomDigits(std::size_t length) { return RandomFrom("0123456789", length); }

std::string RandomBase62(std::size_t length) {
  return RandomFrom("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", length);
}

std::string Sha256Hex(std::string_view text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  return Hex(digest, sizeof digest);
}

std::string HmacSha256Hex(std::string_view key, std::string_view message) {
  // The multi-part calls accept a key of any length, whereas the one-shot function expects exactly
  // 32 bytes.
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
  unsigned char mac[crypto_auth_hmacsha256_BYTES];
  crypto_auth_hmacsha256_final(&state, mac);
  return Hex(mac, sizeof mac);
}

// The sizes must match before sodium_memcmp reads both. Its time does not depend on where the
// bytes differ; only a length mismatch returns early.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace cloud
