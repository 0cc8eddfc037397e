#pragma once
// Cryptographic services the fair deal needs: SHA-256, HMAC-SHA-256, the operating system's entropy
// source and a seeded stream. Backed by libsodium (audited, constant-time); the game never includes it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tv {

/// 32 bytes: a turn seed, a SHA-256 digest, a stream key.
using Bytes32 = std::array<uint8_t, 32>;

/// SHA-256 of `size` bytes at `data`.
Bytes32 Sha256(const void* data, size_t size);
inline Bytes32 Sha256(const Bytes32& b) { return Sha256(b.data(), b.size()); }
/// HMAC-SHA-256 of `size` bytes at `data` under a 32-byte key.
Bytes32 HmacSha256(const Bytes32& key, const void* data, size_t size);
/// `size` bytes from the operating system's entropy source.
void EntropyBytes(void* out, size_t size);
/// The first `size` bytes of the ChaCha20 stream keyed by `key`: the same key always gives the
/// same bytes, on every platform.
void SeededBytes(const Bytes32& key, void* out, size_t size);

/// Lower-case hexadecimal, two digits a byte.
std::string ToHex(const uint8_t* data, size_t size);
inline std::string ToHex(const Bytes32& b) { return ToHex(b.data(), b.size()); }
/// 64 hexadecimal digits (either case) back into 32 bytes; nullopt for anything else.
std::optional<Bytes32> Bytes32FromHex(const std::string& hex);

}  // namespace tv
