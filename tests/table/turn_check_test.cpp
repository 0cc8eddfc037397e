// Checking history rows: a sound row of each mode passes, and each way a row can lie is named,
// even when the editor wrote the row's chain hash again to match (so only the rule itself can
// catch it). Row against row: numbers, the chain and the wallet.
#include <gtest/gtest.h>

#include <functional>

#include "platform/services/turn_seeds.h"
#include "table/fair_turn.h"
#include "table/turn_check.h"

namespace tv {
namespace {

// A sound row against the computer, as the table records it: sealed turn `n`, dealt, settled with
// $5 on EVEN from a wallet of `walletBefore`.
TurnRecord ComputerRow(int64_t n, int64_t walletBefore, const std::string& prevChain) {
  FairTurn f;
  f.Seal(n, "my seed");
  const Deal d = f.deal();
  TurnRecord t;
  t.id = n;
  t.time = 1767571200 + n;
  t.mode = "computer";
  t.count = d.count();
  t.result = d.odd() ? "ODD" : "EVEN";
  for (const SeedPlacement& s : d.seeds) t.faces += s.turnedOver() ? '1' : '0';
  t.stakeEven = 5;
  t.net = d.odd() ? -5 : 5;
  t.riding = d.odd() ? 0 : 5;
  t.wallet = walletBefore - 5 + (d.odd() ? 0 : 10) - t.riding;
  t.commitment = ToHex(f.commitment);
  t.seed = ToHex(f.serverSeed);
  t.clientSeed = f.clientSeed;
  t.nonce = n;
  t.prevChain = prevChain;
  t.chain = ChainOf(t, prevChain);
  return t;
}

TurnRecord FriendsRow(int64_t n, const std::string& prevChain) {
  TurnRecord t;
  t.id = n;
  t.mode = "friends";
  t.result = "ODD";
  t.count = 1;
  t.faces = "0100";
  t.prevChain = prevChain;
  t.chain = ChainOf(t, prevChain);
  return t;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& p : v) s += p + "\n";
  return s;
}

TEST(TurnCheck, EachWayARowCanLieIsNamedEvenWithItsChainWrittenAgain) {
  TurnSeeds::Reproducible(41);
  const TurnRecord sound = ComputerRow(3, 100, kChainStart);
  ASSERT_TRUE(CheckTurn(sound).empty()) << Joined(CheckTurn(sound));
  ASSERT_TRUE(CheckTurn(FriendsRow(4, kChainStart)).empty());
  auto hexFlip = [](std::string& h, size_t i) { h[i] = h[i] == '0' ? '1' : '0'; };
  struct Case {
    const char* name;
    std::function<void(TurnRecord&)> edit;
    const char* named;
  } cases[] = {
      // A seal compared by a prefix only would let these two through.
      {"the commitment's last digit", [&](TurnRecord& t) { hexFlip(t.commitment, 63); }, "does not match its commitment"},
      {"the commitment's 33rd digit", [&](TurnRecord& t) { hexFlip(t.commitment, 32); }, "does not match its commitment"},
      {"the seed", [&](TurnRecord& t) { hexFlip(t.seed, 0); }, "does not match its commitment"},
      {"the nonce", [](TurnRecord& t) { t.nonce = 4; }, "is not its turn number"},
      {"the player's seed", [](TurnRecord& t) { t.clientSeed = "another seed"; }, "the seed deals"},
      {"a face", [](TurnRecord& t) { t.faces[0] = t.faces[0] == '1' ? '0' : '1'; }, "faces"},
      {"the result", [](TurnRecord& t) { t.result = t.result == "ODD" ? "EVEN" : "ODD"; }, "the seed deals"},
      {"the net", [](TurnRecord& t) { t.net += 1; }, "make"},
      {"the stake riding", [](TurnRecord& t) { t.riding += 5; }, "riding"},
      {"relabelled friends", [](TurnRecord& t) { t.mode = "friends"; }, "moves no money"},
      {"a wallet below 0", [](TurnRecord& t) { t.wallet = -1; }, "below 0"},
      {"money gone outside a turn", [](TurnRecord& t) { t.added = -3; }, "left the wallet"},
  };
  for (const Case& c : cases) {
    TurnRecord t = sound;
    c.edit(t);
    t.chain = ChainOf(t, t.prevChain);  // the editor covers the chain
    const std::string found = Joined(CheckTurn(t));
    EXPECT_NE(found.find(c.named), std::string::npos) << c.name << ":\n" << found;
    // And without writing the chain again, the chain alone names it.
    TurnRecord plain = sound;
    c.edit(plain);
    EXPECT_NE(Joined(CheckTurn(plain)).find("chain hash does not match"), std::string::npos) << c.name;
  }
  // A player's seed that changes the deal: the case above must not be a no-op.
  ASSERT_NE(DealForTurn(*Bytes32FromHex(sound.seed), "another seed", 3).faces(),
            DealForTurn(*Bytes32FromHex(sound.seed), sound.clientSeed, 3).faces());
}

TEST(TurnCheck, RowAgainstRowTheNumbersTheChainAndTheWalletMustFollow) {
  TurnSeeds::Reproducible(42);
  std::vector<TurnRecord> rows;
  std::string prev = kChainStart;
  int64_t total = 100;
  for (int64_t n = 1; n <= 6; ++n) {
    rows.push_back(n == 3 ? FriendsRow(n, prev) : ComputerRow(n, total, prev));
    if (n != 3) total = rows.back().wallet + rows.back().riding;
    prev = rows.back().chain;
  }
  ASSERT_EQ(CheckHistory(rows).bad(), 0) << Joined(CheckHistory(rows).rows[0].problems);

  auto rechained = [](std::vector<TurnRecord> v) {
    std::string p = v.front().prevChain;
    for (TurnRecord& t : v) {
      t.prevChain = p;
      t.chain = ChainOf(t, p);
      p = t.chain;
    }
    return v;
  };
  struct Case {
    const char* name;
    std::function<void(std::vector<TurnRecord>&)> edit;
    int64_t firstBad;
    const char* named;
  } cases[] = {
      {"a row deleted", [](auto& v) { v.erase(v.begin() + 3); }, 5, "missing before it"},
      {"a row repeated", [](auto& v) { v.insert(v.begin() + 4, v[3]); }, 4, "out of order or repeated"},
      {"two rows swapped", [](auto& v) { std::swap(v[3], v[4]); }, 5, ""},
      {"a wallet raised", [](auto& v) { v[4].wallet += 50; }, 5, "does not follow from turn 4"},
      {"money added unaccounted", [](auto& v) { v[5].wallet += 10; }, 6, "does not follow"},
  };
  for (const Case& c : cases)
    for (bool chainWritten : {false, true}) {
      std::vector<TurnRecord> v = rows;
      c.edit(v);
      if (chainWritten) v = rechained(v);
      const HistoryFindings f = CheckHistory(v);
      EXPECT_EQ(f.firstBad(), c.firstBad) << c.name << (chainWritten ? " (chain written again)" : "");
      std::string all;
      for (const auto& r : f.rows) all += Joined(r.problems);
      EXPECT_NE(all.find(c.named), std::string::npos) << c.name << ":\n" << all;
    }
  // Money that came in between turns and says so passes.
  std::vector<TurnRecord> granted = rows;
  granted[4].wallet += 25;
  granted[4].added = 25;
  granted[5] = ComputerRow(6, granted[4].wallet + granted[4].riding, "");
  EXPECT_EQ(CheckHistory(rechained(granted)).bad(), 0);
}

}  // namespace
}  // namespace tv
