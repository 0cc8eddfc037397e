// What the table offers on top of EVEN and ODD, at the real table scene: Rebet and the gift a day.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "table/daily_gift.h"
#include "table/gift_panel.h"
#include "support/process_globals_scope.h"
#include "support/store_builder.h"
#include "support/table_rig.h"

namespace tv {
namespace {

using testing::FreshDataDir;
using testing::StoreWith;
using Table = testing::TableRig;

Vec2 EvenSpot(Table& t) { return t.Screen(Vec3(-9, 0, -4)); }
/// The first release of a visit enables staking; a tap on an empty corner does it.
void EnableStaking(Table& t) { t.Tap(Vec2(2, 478)); }

/// A table whose first turn, $3 on EVEN in $1 notes, came out `wanted`; the seeds decide, so
/// seeds are tried until one does. Null when none of them did.
std::unique_ptr<Table> TurnWithThreeOnEven(const std::string& wanted, int wallet, const std::string& name) {
  for (uint64_t seed = 1; seed < 40; ++seed) {
    auto t = std::make_unique<Table>(true, seed, StoreWith(name + std::to_string(seed), {.wallet = wallet, .noteValue = 1}));
    EnableStaking(*t);
    for (int i = 0; i < 3; ++i) t->Tap(EvenSpot(*t));
    if (t->game()->stakeEven() != 3) return nullptr;
    t->ShakeAndSettle();
    t->OpenBowl();
    if (t->WaitForResult() && t->game()->result() == wanted) return t;
  }
  return nullptr;
}

void ClickRebetAndWait(Table& t) {
  t.input().Click("Rebet");
  t.Seconds(1.5f);  // one note a quarter second
}

TEST(TableRebet, AfterALostTurnWithThreeOnEvenRebetLaysThreeOnEvenAsFarAsTheWalletAllows) {
  struct Case {
    int wallet;
    float even;    // staked by Rebet
    float walletAfter;
  } cases[] = {
      {100, 3, 94},  // 100 - 3 lost - 3 laid again
      {5, 2, 0},     // 2 left after the loss: two of the three notes
  };
  for (const Case& c : cases) {
    auto t = TurnWithThreeOnEven("ODD", c.wallet, "rebetlost" + std::to_string(c.wallet));
    ASSERT_NE(t, nullptr);
    GameMain* g = t->game();
    ASSERT_EQ(g->stakeEven(), 0);
    ClickRebetAndWait(*t);
    EXPECT_EQ(g->stakeEven(), c.even) << c.wallet;
    EXPECT_EQ(g->notesEven(), static_cast<int>(c.even)) << c.wallet;
    EXPECT_EQ(g->stakeOdd(), 0);
    EXPECT_EQ(g->moneyTotalValue(), c.walletAfter) << c.wallet;
  }
}

TEST(TableRebet, DoesNothingWhileAStakeRidesAndLaysItAgainOnceTakenBack) {
  auto t = TurnWithThreeOnEven("EVEN", 100, "rebetwon");
  ASSERT_NE(t, nullptr);
  GameMain* g = t->game();
  ASSERT_EQ(g->stakeEven(), 3);
  ASSERT_EQ(g->moneyTotalValue(), 100);
  ClickRebetAndWait(*t);
  EXPECT_EQ(g->stakeEven(), 3);  // the winning stake rides: nothing more is laid
  EXPECT_EQ(g->moneyTotalValue(), 100);
  t->input().Click("CleanBet");
  t->Frames(3);
  t->input().Click("CleanBet");  // quickly twice: everything back
  t->Frames(3);
  ASSERT_EQ(g->stakeEven(), 0);
  ASSERT_EQ(g->moneyTotalValue(), 103);
  ClickRebetAndWait(*t);
  EXPECT_EQ(g->stakeEven(), 3);
  EXPECT_EQ(g->moneyTotalValue(), 100);
}

TEST(TableRebet, ANewVisitLaysTheLastStoredTurnsStakes) {
  std::string dir;
  {
    auto t = TurnWithThreeOnEven("ODD", 100, "rebetvisit");
    ASSERT_NE(t, nullptr);
    dir = t->dataDir();
  }
  Table again(true, 3, dir);
  EnableStaking(again);
  ClickRebetAndWait(again);
  EXPECT_EQ(again.game()->stakeEven(), 3);
  EXPECT_EQ(again.game()->moneyTotalValue(), 94);
}

TEST(TableRebet, WithFriendsThereIsNoRebet) {
  Table t(false);
  EXPECT_FALSE(t.game()->RebetButton->activeInHierarchy());
  t.game()->OnButtonClick("Rebet");
  t.Seconds(1);
  EXPECT_EQ(t.game()->notesEven() + t.game()->notesOdd(), 0);
}

/// The table opened on the date `day` (as TARVONA_TODAY gives it) with this data folder: the gift
/// it gave (0: none), the wallet it shows and the wallet it stored.
struct Opening {
  int gift;
  float wallet;
  int stored;
  bool shown;
};
Opening OpenOn(const char* day, const std::string& dir, bool withComputer = true) {
  ::setenv("TARVONA_TODAY", day, 1);
  Table t(withComputer, 3, dir);
  ::unsetenv("TARVONA_TODAY");
  Opening o{0, t.game()->moneyTotalValue(), MoneyRecord::LoadWallet(), t.game()->giftPanel->showing()};
  nlohmann::json d;
  t.game()->giftPanel->DumpState(d);
  const std::string amount = d["gift"]["amount"];
  if (o.shown) o.gift = std::stoi(amount.substr(2));  // "+$25"
  return o;
}

TEST(TableGift, ThreeDaysInARowGiveTwentyFiveThirtyThirtyFiveAndAMissedDayStartsAgain) {
  const std::string dir = StoreWith("gift", {.wallet = 100, .noteValue = 1});
  struct Case {
    const char* day;
    bool withComputer;
    int gift;
    float wallet;
  } cases[] = {
      {"2027-03-01", true, 25, 125},
      {"2027-03-01", true, 0, 125},   // the same day again: nothing more
      {"2027-03-02", false, 0, 0},    // with friends: no money, no gift, and the day is not spent
      {"2027-03-02", true, 30, 155},
      {"2027-03-03", true, 35, 190},
      {"2027-03-05", true, 25, 215},  // the 4th missed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.day) + (c.withComputer ? "" : " with friends"));
    const Opening o = OpenOn(c.day, dir, c.withComputer);
    EXPECT_EQ(o.gift, c.gift);
    EXPECT_EQ(o.wallet, c.wallet);
    if (c.withComputer) EXPECT_EQ(o.stored, static_cast<int>(c.wallet)) << "stored with the wallet at once";
  }
}

TEST(TableGift, TheCardPopsUpAndGoesAwayByItself) {
  ::setenv("TARVONA_TODAY", "2027-03-01", 1);
  Table t(true, 3, StoreWith("giftcard", {.wallet = 10, .noteValue = 1}));
  ::unsetenv("TARVONA_TODAY");
  GiftPanel* card = t.game()->giftPanel;
  ASSERT_TRUE(card->showing());
  EXPECT_TRUE(card->gameObject()->activeInHierarchy());
  t.Seconds(GiftPanel::kTime + 0.2f);
  EXPECT_FALSE(card->showing());
  EXPECT_FALSE(card->gameObject()->activeInHierarchy());
  EXPECT_EQ(t.game()->moneyTotalValue(), 35);
}

TEST(TableGift, AHeadlessRunWithoutAGivenDateReadsNoClockAndGivesNothing) {
  const std::string dir = StoreWith("giftclock", {.wallet = 100, .noteValue = 1});
  Table t(true, 3, dir);
  EXPECT_FALSE(t.game()->giftPanel->showing());
  EXPECT_EQ(t.game()->moneyTotalValue(), 100);
}

}  // namespace
}  // namespace tv
