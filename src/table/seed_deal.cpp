#include "table/seed_deal.h"

#include <cstring>

namespace tv {

namespace {
constexpr int kGridMin = -3;  // grid points -3..2 on each axis (36 points for 4 seeds)
constexpr int kGridEnd = 3;
}  // namespace

int Deal::count() const {
  int n = 0;
  for (const SeedPlacement& s : seeds) n += s.turnedOver() ? 1 : 0;
  return n;
}

int Deal::faces() const {
  int bits = 0;
  for (int i = 0; i < 4; ++i)
    if (seeds[static_cast<size_t>(i)].turnedOver()) bits |= 1 << i;
  return bits;
}

Deal DealSeeds(const DrawWhole& range) {
  Deal d;
  for (size_t i = 0; i < d.seeds.size(); ++i) {
    SeedPlacement& s = d.seeds[i];
    // A free grid point: draw again while an earlier seed lies there.
    for (;;) {
      s.x = range(kGridMin, kGridEnd);
      s.z = range(kGridMin, kGridEnd);
      bool taken = false;
      for (size_t j = 0; j < i; ++j) taken = taken || (d.seeds[j].x == s.x && d.seeds[j].z == s.z);
      if (!taken) break;
    }
    s.u = range(0, 2);
    s.w = range(0, 360);
    s.v = range(0, 2);
  }
  return d;
}

DealStream::DealStream(const Bytes32& serverSeed, std::string clientSeed, int64_t nonce)
    : key_(serverSeed), prefix_(std::move(clientSeed) + ":" + std::to_string(nonce) + ":") {
  Refill();
}

void DealStream::Refill() {
  const std::string message = prefix_ + std::to_string(block_);
  buffer_ = HmacSha256(key_, message.data(), message.size());
  ++block_;
  at_ = 0;
}

uint32_t DealStream::Word() {
  if (at_ + 4 > buffer_.size()) Refill();
  const uint8_t* p = buffer_.data() + at_;
  at_ += 4;
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

namespace {
// A whole number in [a, b) from 32-bit words: words at or above the last whole multiple of the
// span are thrown back.
template <typename NextWord>
int TakeInRange(int a, int b, NextWord next) {
  if (b <= a) return a;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t w;
  do {
    w = next();
  } while (w >= limit);
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(w % span));
}

// The first scheme's stream, for rows recorded under it.
class FirstSchemeStream {
 public:
  explicit FirstSchemeStream(const Bytes32& seed) : key_(seed) { Refill(); }
  uint32_t Word() {
    if (at_ + 4 > buffer_.size()) Refill();
    const uint8_t* p = buffer_.data() + at_;
    at_ += 4;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
  }

 private:
  void Refill() {
    Bytes32 key = key_;
    if (block_ > 0) {
      uint8_t material[36];
      std::memcpy(material, key_.data(), 32);
      for (int i = 0; i < 4; ++i) material[32 + i] = static_cast<uint8_t>(block_ >> (8 * i));
      key = Sha256(material, sizeof material);
    }
    SeededBytes(key, buffer_.data(), buffer_.size());
    ++block_;
    at_ = 0;
  }
  Bytes32 key_;
  uint32_t block_ = 0;
  std::array<uint8_t, 256> buffer_{};
  size_t at_ = 0;
};
}  // namespace

int DealStream::Range(int a, int b) {
  return TakeInRange(a, b, [this] { return Word(); });
}

Deal DealForTurn(const Bytes32& serverSeed, const std::string& clientSeed, int64_t nonce) {
  DealStream stream(serverSeed, clientSeed, nonce);
  return DealSeeds([&](int a, int b) { return stream.Range(a, b); });
}

Deal FirstSchemeDeal(const Bytes32& turnSeed) {
  FirstSchemeStream stream(turnSeed);
  return DealSeeds([&](int a, int b) { return TakeInRange(a, b, [&] { return stream.Word(); }); });
}

}  // namespace tv
