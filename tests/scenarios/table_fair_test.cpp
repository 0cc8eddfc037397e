// The sealed turn at the real table against the computer: sealed when the table opens and as each
// turn settles, before any input of the turn; its seed shown nowhere until its result; the
// player's seed taken as it stands when a turn is sealed.
#include <gtest/gtest.h>

#include "app/state_dump.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"
#include "support/table_rig.h"
#include "table/fair_turn.h"
#include "table/player_seed.h"
#include "flow/modules.h"

namespace tv {
namespace {

using Table = testing::TableRig;

Vec2 EvenSpot(Table& t) { return t.Screen(Vec3(-9, 0, -4)); }

std::string Sealed(Table& t) { return DumpState(t.engine())["sealed"]["commitment"].get<std::string>(); }

// Everything a player (or a script) can read of the table: the whole state dump, the board's text.
std::string Shown(Table& t) { return DumpState(t.engine()).dump(); }

TEST(TableFair, EachTurnIsSealedBeforeItsInputAndItsSeedShownOnlyAtItsResult) {
  Table t(true, 31);
  t.CloseAd();
  nlohmann::json d = DumpState(t.engine());
  ASSERT_TRUE(d["sealed"].is_object());
  EXPECT_EQ(d["sealed"]["turn"], 1);
  EXPECT_TRUE(d["revealed"].is_null());
  const std::string c1 = Sealed(t);
  ASSERT_EQ(c1.size(), 64u);
  EXPECT_NE(d["historyBoard"]["seal"].get<std::string>().find(c1.substr(0, FairTurn::kSealDigits)), std::string::npos)
      << d["historyBoard"]["seal"];

  // Two turns; what could be seen before each turn's result is kept, to look for its seed in.
  std::vector<std::string> commitments, seen, seeds;
  for (int turn = 1; turn <= 2; ++turn) {
    std::string before;
    commitments.push_back(Sealed(t));
    t.Tap(Vec2(2, 478));  // enables staking
    t.Tap(EvenSpot(t));
    before += Shown(t);
    t.ShakeAndSettle();
    before += Shown(t);
    EXPECT_EQ(Sealed(t), commitments.back()) << "stakes and a shake keep the seal of turn " << turn;
    t.OpenBowl();
    ASSERT_TRUE(t.WaitForResult());
    d = DumpState(t.engine());
    ASSERT_EQ(d["revealed"]["turn"], turn);
    const std::string seed = d["revealed"]["seed"];
    seeds.push_back(seed);
    seen.push_back(before);
    // The seal binds the seed and the turn's number, whole.
    const Bytes32 bytes = *Bytes32FromHex(seed);
    EXPECT_EQ(ToHex(FairTurn::CommitmentOf(bytes, turn)), commitments.back());
    EXPECT_EQ(d["revealed"]["commitment"], commitments.back());
    // The next turn is sealed already, with a commitment of its own and no seed in sight.
    EXPECT_EQ(d["sealed"]["turn"], turn + 1);
    EXPECT_NE(Sealed(t), commitments.back());
    t.CloseBowl();
  }
  for (size_t i = 0; i < seeds.size(); ++i) {
    EXPECT_EQ(seen[i].find(seeds[i]), std::string::npos) << "turn " << i + 1 << "'s seed was shown before its result";
    EXPECT_EQ(seen[i].find(seeds[i].substr(0, 16)), std::string::npos) << "a part of turn " << i + 1 << "'s seed";
  }
  // The history holds both turns with their seals, seeds and numbers.
  const auto rows = t.store().history()->Recent(0);
  ASSERT_EQ(rows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(rows[i].id, static_cast<int64_t>(i + 1));
    EXPECT_EQ(rows[i].nonce, rows[i].id);
    EXPECT_EQ(rows[i].commitment, commitments[i]);
    EXPECT_EQ(rows[i].seed, seeds[i]);
  }
}

TEST(TableFair, APlayersSeedChangedMidTurnAppliesFromTheNextSealedTurn) {
  Table t(true, 32);
  t.CloseAd();
  const std::string first = DumpState(t.engine())["sealed"]["clientSeed"];
  ASSERT_TRUE(PlayerSeed::IsValid(first));
  ASSERT_TRUE(PlayerSeed::Set(t.store(), "lucky pick"));
  EXPECT_EQ(DumpState(t.engine())["sealed"]["clientSeed"], first) << "the sealed turn keeps its seed";
  t.ShakeAndSettle();
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  EXPECT_EQ(DumpState(t.engine())["sealed"]["clientSeed"], "lucky pick");
  t.CloseBowl();
  t.ShakeAndSettle();
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  const auto rows = t.store().history()->Recent(0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].clientSeed, first);
  EXPECT_EQ(rows[1].clientSeed, "lucky pick");
  // A seed that is no seed is refused and the stored one stays.
  for (const std::string& bad : {std::string(), std::string(65, 'a'), std::string("line\nbreak"), std::string("caf\xc3\xa9")})
    EXPECT_FALSE(PlayerSeed::Set(t.store(), bad)) << bad;
  EXPECT_EQ(PlayerSeed::Current(t.store()), "lucky pick");
}

// A tap on the board's seal line opens the seal box: the whole commitment, the player's seed and
// the turn's number, in either language; NEW SEED stores a fresh player's seed, which the box says
// deals from the next turn, while the sealed turn keeps its own.
TEST(TableFair, TheSealBoxShowsTheWholeSealThePlayersSeedAndTheTurn) {
  Table t(true, 33);
  t.CloseAd();
  for (int language : {0, 1}) {
    Modules::SetLanguage(language);
    t.input().Click("Seal");
    t.Seconds(1);
    nlohmann::json d = DumpState(t.engine());
    ASSERT_EQ(d["openBoxes"], nlohmann::json::array({"SealBox"})) << d["openBoxes"];
    const std::string body = d["sealBox"]["body"], title = d["sealBox"]["title"];
    const std::string c = d["sealed"]["commitment"];
    EXPECT_NE(body.find(c.substr(0, 32) + "\n" + c.substr(32)), std::string::npos) << body;
    EXPECT_NE(body.find(d["sealed"]["clientSeed"].get<std::string>()), std::string::npos) << body;
    EXPECT_NE(title.find(language == 1 ? "VÁN 1" : "TURN 1"), std::string::npos) << title;
    t.input().Click("SealClose");
    t.Seconds(1.5f);
    EXPECT_EQ(DumpState(t.engine())["openBoxes"].size(), 0u);
  }
  Modules::SetLanguage(0);
  const std::string before = PlayerSeed::Current(t.store());
  t.input().Click("Seal");
  t.Seconds(1);
  t.input().Click("SealNewSeed");
  t.Frames(2);
  const std::string fresh = PlayerSeed::Current(t.store());
  EXPECT_NE(fresh, before);
  nlohmann::json d = DumpState(t.engine());
  EXPECT_EQ(d["sealed"]["clientSeed"], before) << "the sealed turn keeps its seed";
  EXPECT_NE(d["sealBox"]["body"].get<std::string>().find("From the next turn: " + fresh), std::string::npos)
      << d["sealBox"]["body"];
}

}  // namespace
}  // namespace tv
