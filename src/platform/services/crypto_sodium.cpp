// The cryptographic services over libsodium.
#include <sodium.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/services/crypto.h"

namespace tv {

namespace {
// sodium_init is safe to call again; it must have run once before the entropy source is used.
void Ready() {
  // The initialiser of a function-local static runs once, even when several threads arrive
  // together, and nobody gets past it before sodium_init has finished. Later calls just pass
  // through.
  static const bool ok = [] {
    if (sodium_init() < 0) {
      Log::Error("crypto: libsodium could not start; no random bytes can be had");
      std::abort();  // dealing without entropy would be worse than stopping
    }
    return true;
  }();
  (void)ok;
}
}  // namespace

Bytes32 Sha256(const void* data, size_t size) {
  Ready();
  static_assert(crypto_hash_sha256_BYTES == 32);
  Bytes32 out{};
  crypto_hash_sha256(out.data(), static_cast<const unsigned char*>(data), size);
  return out;
}

Bytes32 HmacSha256(const Bytes32& key, const void* data, size_t size) {
  Ready();
  static_assert(crypto_auth_hmacsha256_BYTES == 32 && crypto_auth_hmacsha256_KEYBYTES == 32);
  Bytes32 out{};
  crypto_auth_hmacsha256(out.data(), static_cast<const unsigned char*>(data), size, key.data());
  return out;
}

void EntropyBytes(void* out, size_t size) {
  Ready();
  randombytes_buf(out, size);
}

// The same key gives the same bytes: TurnSeeds::Next draws 64 of them under its chain key and
// relies on getting them again in a replayed run.
void SeededBytes(const Bytes32& key, void* out, size_t size) {
  Ready();
  static_assert(randombytes_SEEDBYTES == 32);
  randombytes_buf_deterministic(out, size, key.data());
}

std::string ToHex(const uint8_t* data, size_t size) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(size * 2);
  for (size_t i = 0; i < size; ++i) {
    // High half first: 0x3f gives '3' and then 'f', the order Bytes32FromHex reads back.
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

std::optional<Bytes32> Bytes32FromHex(const std::string& hex) {
  // Checked before the loop, which reads characters 0 to 63 without looking at the length again.
  if (hex.size() != 64) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Bytes32 out{};
  for (size_t i = 0; i < 32; ++i) {
    const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    // One bad digit rejects the whole text, so a partly filled result is never returned.
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return out;
}

}  // namespace tv
