// What the table offers on top of EVEN and ODD, at the real table scene: Rebet, the gift a day and
// the history box and side bets.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"
#include "platform/ui/ui_system.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "table/daily_gift.h"
#include "table/gift_panel.h"
#include "table/history_viewer.h"
#include "table/seed_deal.h"
#include "table/side_bets.h"
#include "table/table_tuning.h"
#include "table/turn_check.h"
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
    if (c.withComputer) {
      EXPECT_EQ(o.stored, static_cast<int>(c.wallet)) << "stored with the wallet at once";
    }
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

/// A data folder whose history holds `computer` turns against the computer dealt by real turn
/// seeds ($2 on EVEN each), one with friends, and then one whose stored count was changed after.
std::string StoreWithHistory(const std::string& name, int computer) {
  const std::string dir = StoreWith(name, {.wallet = 100, .noteValue = 1});
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  auto turn = [](int i) {
    TurnRecord t;
    t.time = 1800000000 + i * 60;
    t.mode = "computer";
    t.scheme = TurnRecord::kFirstScheme;  // the seed alone deals: no player's seed to make up
    const Bytes32 seed = Sha256(&i, sizeof i);
    const Deal d = FirstSchemeDeal(seed);
    t.count = d.count();
    for (const SeedPlacement& p : d.seeds) t.faces += p.turnedOver() ? '1' : '0';
    t.result = d.odd() ? "ODD" : "EVEN";
    t.stakeEven = 2;
    t.net = d.odd() ? -2 : 2;
    t.riding = d.odd() ? 0 : 2;
    t.seed = ToHex(seed);
    t.commitment = ToHex(Sha256(seed));
    return t;
  };
  for (int i = 0; i < computer; ++i) {
    TurnRecord t = turn(i);
    store->history()->Append(t);
  }
  TurnRecord friends;
  friends.mode = "friends";
  friends.result = "EVEN";
  friends.count = 2;
  store->history()->Append(friends);
  TurnRecord changed = turn(computer);
  changed.result = changed.result == "ODD" ? "EVEN" : "ODD";  // a result changed after the turn
  changed.count = changed.count % 2 ? (changed.count + 1) % 4 : changed.count + 1;
  changed.faces = "";
  store->history()->Append(changed);
  return dir;
}

nlohmann::json ViewerDump(Table& t) {
  nlohmann::json d;
  t.game()->historyViewer->DumpState(d);
  return d["historyViewer"];
}

TEST(TableHistory, ATapOnTheBoardOpensThisModesTurnsNewestFirstAndATurnShowsItsSealSeedAndCheck) {
  Table t(true, 3, StoreWithHistory("history", 20));
  t.CloseAd();
  GameObject* board = t.engine().Find("HistoryBoard");
  ASSERT_NE(board, nullptr);
  Rect r;
  ASSERT_TRUE(t.engine().Get<UISystem>()->ScreenRect(board, r));
  t.Tap(Vec2(r.x + r.width / 2, r.y + r.height / 2));
  t.Seconds(0.5f);
  nlohmann::json v = ViewerDump(t);
  ASSERT_TRUE(v["open"]);
  EXPECT_EQ(v["turns"], 21) << "the friends' turn is not among them";
  EXPECT_EQ(v["pages"], 3);
  ASSERT_EQ(v["rows"].size(), HistoryViewer::kRows);
  EXPECT_EQ(v["rows"][0][0], "22") << "the newest first";
  EXPECT_EQ(v["rows"][1][0], "20");
  EXPECT_EQ(v["rows"][1][5], "E$2");
  t.input().Click("HistoryNext");
  t.input().Click("HistoryNext");
  t.Frames(3);
  v = ViewerDump(t);
  EXPECT_EQ(v["page"], 3);
  EXPECT_EQ(v["rows"].size(), 5u);

  struct Case {
    int page;  // shown first
    int row;
    const char* turn;
    bool passes;
  } cases[] = {{3, 4, "1", true}, {1, 1, "20", true}, {1, 0, "22", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.turn);
    while (ViewerDump(t)["page"] > c.page) {
      t.input().Click("HistoryPrev");
      t.Frames(2);
    }
    t.input().Click("HistoryRow" + std::to_string(c.row));
    t.Frames(2);
    v = ViewerDump(t);
    ASSERT_EQ(v["shownTurn"], std::stoi(c.turn));
    const std::string detail = v["detail"];
    const TurnRecord turn = *SqlitePrefStore::Open(t.dataDir() + "/prefs.sqlite3")->history()->Get(std::stoi(c.turn));
    EXPECT_NE(detail.find(turn.commitment.substr(0, 32)), std::string::npos) << "the seal, whole";
    EXPECT_NE(detail.find(turn.seed.substr(32)), std::string::npos) << "the seed, whole";
    EXPECT_NE(detail.find("player's seed"), std::string::npos);
    EXPECT_EQ(detail.find("\u2714") != std::string::npos, c.passes) << "the tick: " << detail;
    if (!c.passes) {
      EXPECT_NE(detail.find("the history says"), std::string::npos) << detail;
    }
    t.input().Click("HistoryBack");
    t.Frames(2);
    EXPECT_EQ(ViewerDump(t)["shownTurn"], nullptr);
  }
  t.input().Back();
  t.Seconds(2.5f);
  EXPECT_FALSE(ViewerDump(t)["open"]) << "the back key closes the box";
  EXPECT_NE(t.game(), nullptr) << "... and stays at the table";
}

TEST(TableHistory, TheWholeBoxIsOnTheScreenAtEveryShape) {
  Table t(true, 3, StoreWithHistory("historyshape", 3));
  t.CloseAd();
  t.game()->OnButtonClick("History");
  t.Seconds(0.5f);
  GameObject* card = t.game()->historyViewer->card;
  for (const auto& [w, h] : {std::pair{800, 480}, {480, 640}, {360, 640}, {1920, 1080}, {1024, 768}, {2400, 1080}}) {
    SCOPED_TRACE(::testing::Message() << w << "x" << h);
    t.engine().screen().width = w;
    t.engine().screen().height = h;
    t.Frames(2);
    Rect r;
    ASSERT_TRUE(t.engine().Get<UISystem>()->ScreenRect(card, r));
    EXPECT_GE(r.x, 0);
    EXPECT_LE(r.x + r.width, w + 0.5f);
    EXPECT_GE(r.y, 0);
    EXPECT_LE(r.y + r.height, h + 0.5f);
    EXPECT_GE(r.width, 0.85f * std::min<float>(w, h * 760 / 440.0f)) << "as large as the screen allows";
  }
}

/// Turns the side bets on in the store of `dir`.
std::string SideBetsOn(const std::string& dir) {
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  store->SetInt("sideBets", 1);
  return dir;
}

Vec2 SpotOnScreen(Table& t, int spot) {
  return t.Screen(t.game()->sideSpots[static_cast<size_t>(spot)]->transform().position());
}

TEST(TableSideBets, OneNoteOnEverySpotPaysTheOddsOfEachCountAndTheHistoryAndItsCheckAgree) {
  // $100 and four $1 notes, one a spot (FOUR WHITE, FOUR RED, THREE WHITE, THREE RED). The spot of
  // the count is paid 15 to 1 (four of a colour) or 3 to 1 (three and one) and its note rides;
  // the other notes are swept. A count of two pays no spot.
  struct Case {
    float wallet;
    int riding;  // the spot whose note rides, -1 none
  } cases[5] = {{111, 1}, {99, 3}, {96, -1}, {99, 2}, {111, 0}};
  std::set<int> seen;
  for (uint64_t seed = 1; seed < 400 && seen.size() < 5; ++seed) {
    Table t(true, seed, SideBetsOn(StoreWith("side" + std::to_string(seed), {.wallet = 100, .noteValue = 1})));
    GameMain* g = t.game();
    ASSERT_TRUE(g->sideBetsOn());
    EnableStaking(t);
    for (int i = 0; i < side_bets::kSpots; ++i) t.Tap(SpotOnScreen(t, i));
    ASSERT_EQ(g->moneyTotalValue(), 96);
    for (int i = 0; i < side_bets::kSpots; ++i) ASSERT_EQ(g->sideStake(i), 1) << side_bets::kNames[i];
    ASSERT_EQ(g->stakeEven() + g->stakeOdd(), 0);
    t.ShakeAndSettle();
    t.OpenBowl();
    if (!t.WaitForResult() || !seen.insert(g->countSeed()).second) continue;
    const int count = g->countSeed();
    const Case& c = cases[count];
    SCOPED_TRACE(::testing::Message() << "count " << count << ", seed " << seed);
    t.Seconds(1);
    EXPECT_EQ(g->moneyTotalValue(), c.wallet);
    for (int i = 0; i < side_bets::kSpots; ++i) {
      EXPECT_EQ(g->sideStake(i), i == c.riding ? 1 : 0) << side_bets::kNames[i];
      EXPECT_EQ(g->notesOnSpot(i), i == c.riding ? 1 : 0) << side_bets::kNames[i];
    }
    EXPECT_EQ(MoneyRecord::LoadWallet(), static_cast<int>(c.wallet)) << "stored with the settlement";
    EXPECT_EQ(MoneyRecord::LoadStake(), c.riding >= 0 ? 1 : 0) << "the riding note is on record";
    const auto row = t.store().history()->Last("computer");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->sideStakes, (std::array<int64_t, 4>{1, 1, 1, 1}));
    EXPECT_EQ(row->net, static_cast<int64_t>(c.wallet) + (c.riding >= 0 ? 1 : 0) - 100);
    EXPECT_TRUE(CheckTurn(*row).empty()) << CheckTurn(*row).front();
    nlohmann::json d;
    g->DumpState(d);
    ASSERT_EQ(d["sideBets"].size(), 4u);
    EXPECT_EQ(d["sideBets"][0]["name"], "FourWhite");
    EXPECT_EQ(d["sideBets"][0]["rect"].size(), 4u);
    EXPECT_EQ(d["sideStakes"]["FourRed"], c.riding == 1 ? 1 : 0);
    if (count == 2) {
      // The history box lists the turn's stakes by spot.
      g->OnButtonClick("History");
      t.Seconds(0.5f);
      EXPECT_EQ(ViewerDump(t)["rows"][0][5], "4W$1 4R$1 3W$1 3R$1");
      t.input().Click("HistoryClose");
      t.Seconds(1.5f);
      // Everything was lost: Rebet lays a note on every spot again.
      t.input().Click("Rebet");
      t.Seconds(1.5f);
      for (int i = 0; i < side_bets::kSpots; ++i) EXPECT_EQ(g->sideStake(i), 1) << "rebet " << side_bets::kNames[i];
      EXPECT_EQ(g->moneyTotalValue(), 92);
    }
  }
  EXPECT_EQ(seen.size(), 5u) << "every count came";
}

TEST(TableSideBets, TakeBackReturnsSpotNotesWithTheRest) {
  Table t(true, 3, SideBetsOn(StoreWith("sidetake", {.wallet = 100, .noteValue = 5})));
  GameMain* g = t.game();
  EnableStaking(t);
  t.Tap(SpotOnScreen(t, 0));
  t.Tap(SpotOnScreen(t, 0));
  t.Tap(EvenSpot(t));
  ASSERT_EQ(g->sideStake(0), 10);
  ASSERT_EQ(g->stakeEven(), 5);
  EXPECT_EQ(MoneyRecord::LoadStake(), 15) << "the spot's stake is on record with the rest";
  t.input().Click("CleanBet");
  t.Frames(2);
  EXPECT_EQ(g->sideStake(0), 5) << "one note a side and a spot";
  EXPECT_EQ(g->stakeEven(), 0);
  EXPECT_EQ(g->moneyTotalValue(), 95);
  t.input().Click("CleanBet");
  t.Frames(2);
  EXPECT_EQ(g->sideStake(0), 0);
  EXPECT_EQ(g->moneyTotalValue(), 100);
}

TEST(TableSideBets, OffByDefaultOrWithFriendsThereAreNoSpotsAndTheirPlaceIsTheMatsHalf) {
  for (bool withFriends : {false, true}) {
    SCOPED_TRACE(withFriends ? "with friends" : "off");
    std::string dir = StoreWith(withFriends ? "sidefriends" : "sideoff", {.wallet = 100, .noteValue = 1});
    if (withFriends) SideBetsOn(dir);
    Table u(!withFriends, 3, dir);
    EXPECT_FALSE(u.game()->sideBetsOn());
    for (GameObject* spot : u.game()->sideSpots) EXPECT_FALSE(spot->activeInHierarchy());
    nlohmann::json d;
    u.game()->DumpState(d);
    EXPECT_TRUE(d["sideBets"].empty());
    if (withFriends) continue;
    EnableStaking(u);
    u.Tap(u.Screen(Vec3(kSideSpotX[1], 0.43f, kSideSpotZ)));
    EXPECT_EQ(u.game()->stakeEven(), 1);
  }
}

}  // namespace
}  // namespace tv
