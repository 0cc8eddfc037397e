// SHA-256, the seeded stream and the chain of turn seeds.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"

namespace tv {
namespace {

// Checks digests against known values, hex conversion in both directions, and two sources of
// repeatable bytes: a stream expanded from a 32-byte key and a chain of turn seeds. The chain is
// process-wide, so Reproducible and FromSystem change what later Next calls return.
TEST(Crypto, Sha256OfKnownTextsAndHexRoundTrip) {
  EXPECT_EQ(ToHex(Sha256("abc", 3)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(ToHex(Sha256("", 0)), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  const Bytes32 h = Sha256("abc", 3);
  EXPECT_EQ(Bytes32FromHex(ToHex(h)), h);
  EXPECT_EQ(Bytes32FromHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"), h);
  // Lengths 63 and 65 miss the required 64 by one on either side; the 'g' text has the right
  // length but is not hex.
  for (const std::string& bad : {std::string(""), std::string(63, 'a'), std::string(64, 'g'), std::string(65, 'a')})
    EXPECT_FALSE(Bytes32FromHex(bad)) << bad;
}

TEST(Crypto, SeededBytesRepeatForAKeyAndDifferBetweenKeys) {
  Bytes32 k1{}, k2{};
  // The keys differ in their last byte alone, so a stream that ignored the key's tail would fail
  // here.
  k2[31] = 1;
  uint8_t a[64], b[64], c[64];
  SeededBytes(k1, a, 64);
  SeededBytes(k1, b, 64);
  SeededBytes(k2, c, 64);
  EXPECT_EQ(std::string(a, a + 64), std::string(b, b + 64));
  EXPECT_NE(std::string(a, a + 64), std::string(c, c + 64));
}

TEST(Crypto, TurnSeedsRepeatFromASeedAndComeFreshFromTheSystem) {
  TurnSeeds::Reproducible(42);
  const Bytes32 a1 = TurnSeeds::Next(), a2 = TurnSeeds::Next();
  // Seeding again restarts the chain, so a1 and a2 must come back in the same order.
  TurnSeeds::Reproducible(42);
  EXPECT_EQ(TurnSeeds::Next(), a1);
  EXPECT_EQ(TurnSeeds::Next(), a2);
  EXPECT_NE(a1, a2);
  TurnSeeds::Reproducible(43);
  EXPECT_NE(TurnSeeds::Next(), a1);
  TurnSeeds::FromSystem();
  EXPECT_NE(TurnSeeds::Next(), TurnSeeds::Next());
}

}  // namespace
}  // namespace tv
