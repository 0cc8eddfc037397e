// Money against the computer at the real table scene: stakes, payouts, clearing, the note value,
// the two boxes, and the wallet across visits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/state_dump.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "storage/save_load_data.h"
#include "platform/ui/text.h"
#include "support/store_builder.h"
#include "support/table_rig.h"
#include "table/table_texts.h"
#include "table/seed_deal.h"
#include "flow/modules.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

using testing::FreshDataDir;
using testing::StoreWith;
using Table = testing::TableRig;

struct Stored {
  std::string wallet, high;
  float noteValue;
};

Stored ReadStore(const std::string& dir) {
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  testing::ProcessGlobalsScope globals(nullptr, store.get());
  return Stored{SaveLoadData::LoadData("moneyTotal", true), SaveLoadData::LoadData("highMoney", true),
                store->GetFloat("moneyBet", -1)};
}

/// The open bowl's seeds have been counted and the result is due on the next frame.
bool Counted(const GameMain& g) {
  nlohmann::json d;
  g.DumpState(d);
  return d["flags"]["isCountSeed"].get<bool>();
}

/// A stored value as the live table's own store holds it (ReadStore would unbind that store).
std::string StoredNow(const std::string& key) { return SaveLoadData::LoadData(key, true); }

/// Drags the covered bowl aside, as TableRig::OpenBowl does, and holds it there, stopping in the
/// frame the seeds are counted; false when they never are.
bool DragAsideUntilCounted(Table& t) {
  const Vec2 from = t.BowlOnScreen();
  const Vec2 to = t.Screen(Vec3(9, 0, -3));
  t.input().Down(from);
  t.Frames(1);
  for (int i = 1; i <= 360 && !Counted(*t.game()); ++i) {
    t.input().Move(from + (to - from) * (std::min(i, 12) / 12.0f));
    t.Frames(1);
  }
  return Counted(*t.game());
}

/// Points on the two halves of the mat, clear of the plate and the bowl.
Vec2 EvenSpot(Table& t) { return t.Screen(Vec3(-9, 0, -4)); }
Vec2 OddSpot(Table& t) { return t.Screen(Vec3(9, 0, -4)); }

/// The first release of a visit enables staking; a tap on an empty corner does it.
void EnableStaking(Table& t) { t.Tap(Vec2(2, 478)); }

/// One note laid on a side: press and release at once.
void Stake(Table& t, Vec2 where) { t.Tap(where); }

/// Plays turns with this seed until the wanted result comes (the seeds decide, not the test).
template <class Body>
void WithResult(const std::string& wanted, int wallet, float noteValue, Body body) {
  for (uint64_t seed = 1; seed < 40; ++seed) {
    const std::string dir = StoreWith("result" + wanted + std::to_string(seed), {.wallet = wallet, .noteValue = noteValue});
    Table t(true, seed, dir);
    EnableStaking(t);
    if (!body(t, dir, /*beforeResult=*/true)) return;
    t.ShakeAndSettle();
    t.OpenBowl();
    if (!t.WaitForResult()) continue;
    if (t.game()->result() != wanted) continue;
    body(t, dir, /*beforeResult=*/false);
    return;
  }
  ADD_FAILURE() << "no seed gave " << wanted;
}

TEST(TableMoney, AStakeOfTenOnOddIsPaidEvenMoneyOrLost) {
  // ODD wins: the wallet shows 90 while the note lies on the mat, 100 after the result with the
  // stake still there (saved 100), 110 once the note is taken back.
  WithResult("ODD", 100, 10, [](Table& t, const std::string& dir, bool before) {
    GameMain* g = t.game();
    if (before) {
      Stake(t, OddSpot(t));
      EXPECT_EQ(g->moneyTotalValue(), 90);
      EXPECT_EQ(g->stakeOdd(), 10);
      EXPECT_EQ(g->notesOdd(), 1);
      return true;
    }
    EXPECT_EQ(g->moneyTotalValue(), 100);
    EXPECT_EQ(g->stakeOdd(), 10);
    EXPECT_EQ(StoredNow("moneyTotal"), "100");
    EXPECT_EQ(StoredNow("highMoney"), "100");
    t.Seconds(2);
    t.input().Click("CleanBet");
    t.Frames(2);
    EXPECT_EQ(g->moneyTotalValue(), 110);
    EXPECT_EQ(g->stakeOdd(), 0);
    t.engine().SetPaused(true);  // going to the background stores the new high score
    EXPECT_EQ(StoredNow("moneyTotal"), "110");
    EXPECT_EQ(StoredNow("highMoney"), "110");
    return true;
  });
  // EVEN wins: 90 stays, saved 90, the note flies into the centre.
  WithResult("EVEN", 100, 10, [](Table& t, const std::string& dir, bool before) {
    GameMain* g = t.game();
    if (before) {
      Stake(t, OddSpot(t));
      return true;
    }
    EXPECT_EQ(g->moneyTotalValue(), 90);
    EXPECT_EQ(g->stakeOdd(), 0);
    EXPECT_EQ(g->notesOdd(), 0);
    EXPECT_EQ(StoredNow("moneyTotal"), "90");
    return true;
  });
}

TEST(TableMoney, AllInWithTheWalletSmallerThanTheNoteLaysTwelveNotesWorthNinetyNine) {
  Table t(true, 3, StoreWith("allin", {.wallet = 99, .noteValue = 100}));
  EnableStaking(t);
  Stake(t, EvenSpot(t));
  GameMain* g = t.game();
  EXPECT_EQ(g->notesEven(), 12);
  EXPECT_EQ(g->stakeEven(), 99);
  EXPECT_EQ(g->moneyTotalValue(), 0);
}

TEST(TableMoney, AHoldOnEvenMovesTheOddStackAcrossOnTheFirstTick) {
  Table t(true, 3, StoreWith("move", {.wallet = 100, .noteValue = 10}));
  EnableStaking(t);
  for (int i = 0; i < 3; ++i) Stake(t, OddSpot(t));
  GameMain* g = t.game();
  ASSERT_EQ(g->stakeOdd(), 30);
  t.input().Down(EvenSpot(t));
  t.Frames(1);
  EXPECT_EQ(g->stakeEven(), 30);
  EXPECT_EQ(g->stakeOdd(), 0);
  EXPECT_EQ(g->notesEven(), 3);
  EXPECT_EQ(g->moneyTotalValue(), 70);
  t.Seconds(0.27f);  // the hold timer wraps: one more note
  EXPECT_EQ(g->stakeEven(), 40);
  t.input().Up(EvenSpot(t));
  t.Frames(1);
}

TEST(TableMoney, ClearBetsOnceTakesOneNotePerSideTwiceQuicklyTakesTheRest) {
  struct Case {
    float apart;
    int notesLeft;
  } cases[] = {{0.3f, 0}, {0.8f, 2}};
  for (const Case& c : cases) {
    Table t(true, 3, StoreWith("clear" + std::to_string(c.notesLeft), {.wallet = 100, .noteValue = 5}));
    EnableStaking(t);
    for (int i = 0; i < 4; ++i) Stake(t, EvenSpot(t));
    GameMain* g = t.game();
    t.input().Click("CleanBet");
    t.Frames(1);
    EXPECT_EQ(g->notesEven(), 3) << c.apart;
    t.Seconds(c.apart);
    t.input().Click("CleanBet");
    t.Frames(1);
    EXPECT_EQ(g->notesEven(), c.notesLeft) << c.apart;
    EXPECT_EQ(g->stakeEven(), 5.0f * c.notesLeft);
    EXPECT_EQ(g->moneyTotalValue() + g->stakeEven(), 100);
  }
}

TEST(TableMoney, TheNoteValueStepsOncePerHandTapCycle) {
  Table t(true, 3, StoreWith("notevalue", {.wallet = 100, .noteValue = 100}));
  GameMain* g = t.game();
  EXPECT_EQ(g->noteValue(), 100);
  GameObject* hand = t.engine().FindWithTag("HandBet");
  ASSERT_NE(hand, nullptr);
  const Vec2 at = t.Screen(hand->transform().position());
  t.Tap(at);
  EXPECT_EQ(g->noteValue(), 1);  // 100 steps round to 1
  t.Seconds(0.3f);
  t.Tap(at);  // within 0.75 s: ignored
  EXPECT_EQ(g->noteValue(), 1);
  t.Seconds(0.8f);
  t.Tap(at);
  EXPECT_EQ(g->noteValue(), 2);
}

TEST(TableMoney, TheGrantFromAnEmptyWalletGivesTwentyFiveOnceSavesAndClosesTheBox) {
  Table t(true, 3, StoreWith("grant", {.wallet = 100, .noteValue = 1}));
  GameMain* g = t.game();
  g->AddValue(-static_cast<int>(g->moneyTotalValue()));  // spent to the last dollar
  t.input().Click("ShowADS");  // no box is open: nothing to grant
  t.Frames(2);
  EXPECT_EQ(g->moneyTotalValue(), 0);
  g->ShowMessageBox();
  t.Frames(3);
  t.input().Click("ShowADS");  // still opening: not yet
  t.Frames(2);
  EXPECT_EQ(g->moneyTotalValue(), 0);
  t.Seconds(1);
  t.input().Click("ShowADS");
  t.Frames(2);
  EXPECT_EQ(g->moneyTotalValue(), 25);
  EXPECT_EQ(ReadStore(t.dataDir()).wallet, "25");
  for (int i = 0; i < 5; ++i) {  // pressed again while the box closes: granted once only
    t.input().Click("ShowADS");
    t.Frames(3);
  }
  EXPECT_EQ(g->moneyTotalValue(), 25);
  t.Seconds(3);
  nlohmann::json d = DumpState(t.engine());
  EXPECT_TRUE(d["openBoxes"].empty()) << d["openBoxes"];
}

TEST(TableMoney, TheHundredAndFirstNoteOpensTheBetLimitBoxOnce) {
  Table t(true, 3, StoreWith("limit", {.wallet = 1000, .noteValue = 1}));
  EnableStaking(t);
  GameMain* g = t.game();
  t.input().Down(EvenSpot(t));
  // One note on the press frame, then one each time the 0.25 s hold timer wraps (every 16th frame
  // at 60 frames a second: the frame that wraps it, the next that stakes).
  t.Frames(16 * 100 + 8);
  EXPECT_EQ(g->notesEven(), 100);
  EXPECT_EQ(g->stakeEven(), 100);
  t.Seconds(1);
  nlohmann::json d = DumpState(t.engine());
  ASSERT_EQ(d["openBoxes"].size(), 1u);
  const std::string box = d["openBoxes"][0];
  t.Seconds(1);  // further ticks leave the open box alone
  EXPECT_EQ(g->notesEven(), 100);
  EXPECT_EQ(DumpState(t.engine())["openBoxes"].size(), 1u);
  t.input().Up(EvenSpot(t));
  t.Frames(1);
  EXPECT_EQ(g->moneyTotalValue(), 900);
}

TEST(TableMoney, LeavingWithFriendsTouchesNoStoredMoney) {
  const std::string dir = StoreWith("friends", {.wallet = 77, .noteValue = 5});
  {
    Table t(false, 3, dir);
    t.Seconds(1.5f);
    t.input().Back();
    t.Seconds(0.5f);
    EXPECT_EQ(t.engine().activeScene(), "GameMenu");
  }
  Stored s = ReadStore(dir);
  EXPECT_EQ(s.wallet, "77");
  EXPECT_EQ(s.noteValue, 5);
}

TEST(TableMoney, LeavingBeforeTheResultRefundsTheStakesAndPaysNothingMore) {
  const std::string dir = StoreWith("leave", {.wallet = 100, .noteValue = 10});
  {
    Table t(true, 3, dir);
    t.Seconds(1.5f);
    EnableStaking(t);
    Stake(t, EvenSpot(t));
    t.ShakeAndSettle();  // shaken, not opened: the turn is not settled
    t.input().Back();
    t.Seconds(0.5f);
  }
  EXPECT_EQ(ReadStore(dir).wallet, "100");
}

TEST(TableMoney, PausingBeforeTheResultPaysNothingAndTheResultStillSettlesOnce) {
  // Ten on EVEN; seeds are tried until EVEN wins, so that a second payment would show.
  for (uint64_t seed = 1; seed < 40; ++seed) {
    Table t(true, seed, StoreWith("pause" + std::to_string(seed), {.wallet = 100, .noteValue = 10}));
    EnableStaking(t);
    GameMain* g = t.game();
    Stake(t, EvenSpot(t));
    t.ShakeAndSettle();
    t.engine().SetPaused(true);
    t.engine().SetPaused(false);
    EXPECT_EQ(g->moneyTotalValue(), 90);
    EXPECT_FALSE(g->turnSettled());
    // A pause in the frame the seeds have been counted, before the result shows, settles the
    // turn; the result shown on the next frame must not pay it again.
    ASSERT_TRUE(DragAsideUntilCounted(t));
    ASSERT_FALSE(g->resultShown());
    if (g->countSeed() % 2 == 1) continue;
    t.engine().SetPaused(true);
    t.engine().SetPaused(false);
    EXPECT_TRUE(g->turnSettled());
    EXPECT_EQ(g->moneyTotalValue(), 100);
    ASSERT_TRUE(t.WaitForResult());
    EXPECT_EQ(g->result(), "EVEN");
    EXPECT_EQ(g->moneyTotalValue(), 100);
    t.engine().SetPaused(true);
    t.engine().SetPaused(false);
    EXPECT_EQ(g->moneyTotalValue(), 100);
    return;
  }
  ADD_FAILURE() << "no seed gave EVEN";
}

TEST(TableMoney, AShakeWhileTheResultPanelIsUpStillGetsItsOwnResult) {
  Table t(true, 21, StoreWith("quickshake", {.wallet = 100, .noteValue = 1}));
  GameMain* g = t.game();
  t.ShakeAndSettle();
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  ASSERT_TRUE(g->PanelResuilt->activeSelf());
  t.input().Click("ResetPosition");  // bowl back at once, and shaken again before the panel hides
  t.Frames(2);
  t.ShakeAndSettle(2, 0.3f);
  t.Seconds(1.5f);  // the panel of the previous turn hides meanwhile
  EXPECT_FALSE(g->PanelResuilt->activeSelf());
  t.OpenBowl();
  EXPECT_TRUE(t.WaitForResult());
}

TEST(TableMoney, DamagedOrOddStoredValuesStartFromSoundDefaults) {
  enum class Edit { None, PlainChangedByHand, CheckCopyDeleted };
  struct Case {
    const char* wallet;
    Edit edit;
    float noteValue;
    float expectWallet, expectNote;
  } cases[] = {
      {"abc", Edit::None, 3, 25, 1},   {"12.5", Edit::None, 7, 25, 1},
      {"0", Edit::None, 100, 25, 100}, {"-5", Edit::None, 10, 25, 10},
      {"40", Edit::None, 2, 40, 2},    {"40", Edit::PlainChangedByHand, 5, 25, 5},
      {"40", Edit::CheckCopyDeleted, 5, 25, 5},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = FreshDataDir("odd" + std::to_string(n++));
    {
      auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
      testing::ProcessGlobalsScope globals(nullptr, store.get());
      SaveLoadData::SaveData("moneyTotal", c.wallet, true);
      if (c.edit == Edit::PlainChangedByHand) store->SetString("moneyTotal", "5000");
      if (c.edit == Edit::CheckCopyDeleted) store->DeleteKey("moneyTotalmh");
      store->SetFloat("moneyBet", c.noteValue);
    }
    Table t(true, 3, dir);
    EXPECT_EQ(t.game()->moneyTotalValue(), c.expectWallet) << c.wallet << " edit " << static_cast<int>(c.edit);
    EXPECT_EQ(t.game()->noteValue(), c.expectNote) << c.wallet;
  }
}

// The wallet's own field, reached as a memory editor reaches it (an explicit instantiation may
// name a private member): the check copy beside it is left as it was.
struct WalletField {
  using type = float GameMain::*;
  friend type Wallet(WalletField);
};
template <class Tag, typename Tag::type Member>
struct Reach {
  friend typename Tag::type Wallet(Tag) { return Member; }
};
template struct Reach<WalletField, &GameMain::_moneyTotal>;

TEST(TableMoney, AWalletChangedBehindItsCheckCopyTakesNoStakeAndNoReward) {
  Table t(true, 3, StoreWith("tampered", {.wallet = 100, .noteValue = 10}));
  EnableStaking(t);
  GameMain* g = t.game();
  g->*Wallet(WalletField{}) = 5000;
  Stake(t, EvenSpot(t));
  g->RewardAd();
  EXPECT_EQ(g->notesEven(), 0);
  EXPECT_EQ(g->stakeEven(), 0);
  EXPECT_EQ(g->moneyTotalValue(), 5000);
  t.engine().SetPaused(true);  // a save now must not turn the changed figure into a valid wallet
  EXPECT_EQ(StoredNow("moneyTotal"), "100");
}

TEST(TableMoney, ARewardAfterTheTableWasLeftGoesToTheStoredWallet) {
  const std::string dir = StoreWith("reward", {.wallet = 40, .noteValue = 1});
  {
    Table t(true, 3, dir);
    t.Seconds(1.5f);
    t.input().Back();
    t.Seconds(0.5f);
    ASSERT_EQ(GameMain::instance.get(), nullptr);
    GameMain::RewardAdStored(100);
  }
  EXPECT_EQ(ReadStore(dir).wallet, "140");
}

TEST(TableMoney, APeekUnderTheBowlFixesTheTurnsMoneyUntilItsResult) {
  // After a shake, the bowl lifted a little (never past the open distance) and put back shows the
  // dealt seeds. Staking on the side they show, or taking back a stake they show lost, would win
  // every time: new notes, moves across, clear-bets and a fresh look at the plate all stay shut
  // until the turn's result is shown, and the result settles the stake laid before the peek.
  Table t(true, 5, StoreWith("peek", {.wallet = 100, .noteValue = 10}));
  GameMain* g = t.game();
  EnableStaking(t);
  Stake(t, EvenSpot(t));
  ASSERT_EQ(g->stakeEven(), 10);
  t.ShakeAndSettle();
  EXPECT_FALSE(g->turnSeen());

  const Vec2 from = t.BowlOnScreen();
  const Vec2 to = t.Screen(t.TablePoint(from) + Vec3(1.2f, 0, 0));
  t.input().Down(from);
  t.Frames(1);
  for (int i = 1; i <= 6; ++i) {
    t.input().Move(from + (to - from) * (static_cast<float>(i) / 6));
    t.Frames(1);
  }
  t.input().Up(to);
  t.Seconds(1);
  ASSERT_EQ(DumpState(t.engine())["bowl"], "covered") << "the peek put the bowl back";
  EXPECT_TRUE(g->turnSeen());

  for (int i = 0; i < 3; ++i) {
    Stake(t, EvenSpot(t));
    Stake(t, OddSpot(t));
  }
  EXPECT_EQ(g->stakeEven(), 10) << "no note after the peek";
  EXPECT_EQ(g->stakeOdd(), 0) << "no move across after the peek";
  EXPECT_EQ(g->moneyTotalValue(), 90);
  for (int press = 0; press < 2; ++press) {  // once, then twice quickly: take one note, take all
    t.input().Click("CleanBet");
    t.Frames(2);
  }
  EXPECT_EQ(g->stakeEven(), 10) << "no taking back after the peek";
  EXPECT_EQ(g->moneyTotalValue(), 90);
  const Deal dealt = g->fairTurn().deal();
  t.input().Click("ResetPosition");
  t.Frames(2);
  // A shake after the peek changes nothing either: the seen deal is the turn's.
  t.ShakeAndSettle();
  EXPECT_EQ(g->stakeEven(), 10);

  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  EXPECT_EQ(g->result(), dealt.odd() ? "ODD" : "EVEN") << "the result is the seen deal's";
  EXPECT_EQ(g->moneyTotalValue(), dealt.odd() ? 90 : 100) << "the stake laid before the peek is settled";
  EXPECT_FALSE(g->turnSeen());
  EXPECT_EQ(t.store().GetString("turnSeen", ""), "");
  t.CloseBowl();
  Stake(t, EvenSpot(t));
  EXPECT_GT(g->stakeEven(), dealt.odd() ? 0.0f : 10.0f) << "staking opens again once the result is shown";
}

TEST(TableMoney, ANoteLandsOnTheHalfOfItsStakeClearOfThePlate) {
  // A hold begun on EVEN slides over the bowl onto ODD: every note of EVEN's stake still lands on
  // the EVEN half, off the plate; notes moved across to ODD land on the ODD half even when the
  // finger has slid back onto EVEN.
  Table t(true, 5, StoreWith("halves", {.wallet = 1000, .noteValue = 1}));
  GameMain* g = t.game();
  EnableStaking(t);
  Vec2 path[] = {EvenSpot(t), t.Screen(Vec3(-3, 0, -1)), t.Screen(Vec3(0, 0, 0)), t.Screen(Vec3(4, 0, 2)),
                       OddSpot(t), t.Screen(Vec3(14, 0, 8))};
  auto holdAlong = [&](Vec2 start) {
    t.input().Down(start);
    t.Frames(1);
    for (const Vec2& p : path) {
      t.input().Move(p);
      t.Frames(20);  // a note every 16 frames of a hold
    }
    t.input().Up(path[std::size(path) - 1]);
    t.Frames(2);
  };
  auto expectOnHalf = [&](bool even, const char* what) {
    for (const Vec3& p : g->notePlaces(even)) {
      EXPECT_TRUE(even ? p.x <= -1.4f : p.x >= 1.4f) << what << ": a note at x " << p.x;
      EXPECT_GE(std::hypot(p.x, p.z), 7.4f - 1e-3f) << what << ": a note on the plate at " << p.x << ", " << p.z;
    }
  };
  holdAlong(EvenSpot(t));
  ASSERT_GT(g->notesEven(), 5);
  ASSERT_EQ(g->notesOdd(), 0);
  expectOnHalf(true, "EVEN's notes");

  std::reverse(std::begin(path), std::end(path));
  holdAlong(OddSpot(t));  // the first tick moves EVEN's whole stack across to ODD
  ASSERT_EQ(g->notesEven(), 0);
  ASSERT_GT(g->notesOdd(), 5);
  expectOnHalf(false, "the notes moved to ODD");
}

TEST(TableMoney, EachResultShowsAnewWithTheCountAndTheTurnsWinOrLoss) {
  Table t(true, 5, StoreWith("detail", {.wallet = 100, .noteValue = 10}));
  GameMain* g = t.game();
  GameObject* detail = g->textResultDetail->gameObject()->transform().parent()->gameObject();
  const std::string turnedOver = TableTexts::For(Modules::language()).turnedOver;
  EnableStaking(t);
  for (int turn = 0; turn < 3; ++turn) {
    if (g->stakeEven() == 0) Stake(t, EvenSpot(t));
    ASSERT_EQ(g->stakeEven(), 10);
    t.ShakeAndSettle();
    // The last result has gone: the next one, even the same word again, is seen to come.
    EXPECT_EQ(g->textResuilt->text, "") << "turn " << turn;
    EXPECT_FALSE(detail->activeInHierarchy()) << "turn " << turn;
    t.OpenBowl();
    ASSERT_TRUE(t.WaitForResult());
    const bool won = g->result() == "EVEN";
    EXPECT_EQ(g->textResultDetail->text,
              std::to_string(g->countSeed()) + " " + turnedOver + " \u00b7 " + (won ? "+$10" : "\u2212$10"));
    // Won in green, lost in red.
    const Color c = g->textResultDetail->color;
    EXPECT_TRUE(won ? c.g > c.r : c.r > c.g) << (won ? "won" : "lost") << " in " << c.r << ", " << c.g << ", " << c.b;
    EXPECT_TRUE(detail->activeInHierarchy());
    EXPECT_TRUE(g->PanelResuilt->activeSelf());
    t.CloseBowl();
    t.Seconds(2);
  }
}


/// Lifts the shaken bowl a little (never past the open distance) and puts it back: the seeds are
/// dealt and seen, and staking closes until the turn's result is shown.
void Peek(Table& t) {
  const Vec2 from = t.BowlOnScreen();
  const Vec2 to = t.Screen(t.TablePoint(from) + Vec3(1.2f, 0, 0));
  t.input().Down(from);
  t.Frames(1);
  for (int i = 1; i <= 6; ++i) {
    t.input().Move(from + (to - from) * (static_cast<float>(i) / 6));
    t.Frames(1);
  }
  t.input().Up(to);
  t.Seconds(1);
}

TEST(TableRefusals, AStakeAfterAPeekSaysBetsAreClosedInTheGamesLanguageAndTheNoticeGoes) {
  for (int lang : {0, 1}) {
    SCOPED_TRACE(lang ? "Vietnamese" : "English");
    const std::string dir = StoreWith("closed" + std::to_string(lang), {.wallet = 100, .noteValue = 10});
    SqlitePrefStore::Open(dir + "/prefs.sqlite3")->SetInt("strLang", lang);
    Modules::SetLanguage(lang);
    Table t(true, 5, dir);
    GameMain* g = t.game();
    EnableStaking(t);
    t.ShakeAndSettle();
    EXPECT_EQ(g->notice(), "") << "nothing said before anything was refused";
    Peek(t);
    Stake(t, OddSpot(t));
    EXPECT_EQ(g->stakeOdd(), 0);
    EXPECT_EQ(g->notice(), TableTexts::For(LanguageOf(lang)).betsClosed);
    EXPECT_EQ(DumpState(t.engine())["notice"], TableTexts::For(LanguageOf(lang)).betsClosed);
    t.Seconds(3);
    EXPECT_EQ(g->notice(), "") << "the notice stays for a moment only";
  }
  Modules::SetLanguage(0);
  EXPECT_EQ(TableTexts::For(Language::English).betsClosed, "Bets are closed until the bowl is lifted");
}

TEST(TableRefusals, StakingWithAnEmptyWalletOpensTheOutOfMoneyBoxEveryTime) {
  Table t(true, 5, StoreWith("empty", {.wallet = 100, .noteValue = 10}));
  GameMain* g = t.game();
  g->AddValue(-100);
  g->UpdateValue();
  EnableStaking(t);
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt + 1));
    Stake(t, attempt % 2 ? OddSpot(t) : EvenSpot(t));
    t.Seconds(1);
    EXPECT_EQ(g->stakeEven() + g->stakeOdd(), 0);
    ASSERT_TRUE(g->BoxInFront()) << "the out-of-money box did not open";
    EXPECT_TRUE(g->_messageBoxAni->gameObject()->activeSelf());
    t.input().Click("Cancel");  // declined: the wallet stays empty
    t.Seconds(2.5f);
    EXPECT_FALSE(g->BoxInFront());
  }
  EXPECT_EQ(g->moneyTotalValue(), 0);
}

TEST(TableRefusals, EnterTakesTheGrantOfTheOutOfMoneyBox) {
  Table t(true, 5, StoreWith("enter", {.wallet = 100, .noteValue = 10}));
  GameMain* g = t.game();
  g->AddValue(-100);
  g->ShowMessageBox();
  t.Seconds(1);
  ASSERT_TRUE(g->BoxInFront());
  t.input().Confirm();
  t.Seconds(2.5f);
  EXPECT_EQ(g->moneyTotalValue(), 25);
  EXPECT_FALSE(g->BoxInFront());
}

TEST(TableRefusals, TheBackKeyRightAfterABoxClosedLeavesTheTable) {
  Table t(true, 5, StoreWith("backafter", {.wallet = 100, .noteValue = 10}));
  GameMain* g = t.game();
  g->ShowMessageBox();
  t.Seconds(1);
  t.input().Back();  // closes the box, and only that
  t.Frames(3);
  EXPECT_EQ(t.engine().activeScene(), "GameMain");
  EXPECT_TRUE(g->_messageBoxAni->gameObject()->activeSelf()) << "closing, not yet swept away";
  t.input().Back();  // not ignored while the closed box waits for the sweep
  t.Seconds(1.5f);
  EXPECT_EQ(t.engine().activeScene(), "GameMenu");
}

TEST(TableRefusals, AVideoAskedForWhenNoneCanBeShownIsAnsweredOnTheScreen) {
  // Ads switched off: every load fails, so no video is ever ready.
  HouseAdSettings off;
  off.mode = HouseAdMode::None;
  Table t;
  Table::Options o;
  o.dataDir = StoreWith("novideo", {.wallet = 100, .noteValue = 10});
  o.makeAds = [off](Engine& e) { return std::unique_ptr<AdNetwork>(InstallHouseAds(e, off)); };
  ASSERT_TRUE(t.Load(o)) << t.error();
  t.Seconds(1.5f);
  GameMain* g = t.game();
  t.input().Click("DropButton");
  t.Frames(2);
  t.input().Click("ClickShowRewardAd");
  t.Frames(2);
  EXPECT_EQ(g->notice(), TableTexts::For(Language::English).noVideo);
  EXPECT_EQ(g->moneyTotalValue(), 100);
}

}  // namespace
}  // namespace tv
