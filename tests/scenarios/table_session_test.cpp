// Long sessions against the computer: money is never created or lost, the wallet never goes below
// zero, and a session killed at any moment leaves a stored wallet that reads back and passes its
// check.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>

#include "app/state_dump.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "storage/save_load_data.h"
#include "support/table_rig.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

using testing::FreshDataDir;
using Table = testing::TableRig;

struct Ledger {
  double start = 0, grants = 0, net = 0;  // net: sum over settled turns of won - lost
  double rewards = 0;                      // rewarded ads paid to the table
};

/// Sometimes opens the drop-down and asks for the rewarded ad: watched to the end it pays $100,
/// closed early nothing.
void MaybeWatchReward(Table& t, std::mt19937& rng, Ledger& ledger) {
  AdController* ads = AdController::instance.get();
  if (!ads || rng() % 8 != 0 || !ads->HaveRewardVideo()) return;
  const int creditedBefore = ads->rewardsCredited();
  t.input().Click("DropButton");
  t.Frames(2);
  t.input().Click("ClickShowRewardAd");
  t.Frames(2);
  t.Seconds(rng() % 3 ? 5.2f : 1.5f);  // to the end, or closed early
  t.CloseAd();
  t.Seconds(0.6f);                     // the reward's half-second hand-over
  ledger.rewards += 100.0 * (ads->rewardsCredited() - creditedBefore);
  t.input().Click("DropButton");
  t.Frames(2);
}

/// One random turn: stakes by taps on either half (moving stacks across), sometimes a new note
/// value or a clear-bets press, then shake, open and read. Returns false when no result came.
void AnswerBoxes(Table& t, std::mt19937& rng, Ledger& ledger);

bool PlayRandomTurn(Table& t, std::mt19937& rng, Ledger& ledger, float settle = 1.5f) {
  GameMain* g = t.game();
  AnswerBoxes(t, rng, ledger);
  MaybeWatchReward(t, rng, ledger);
  const Vec2 even = t.Screen(Vec3(-9, 0, -4)), odd = t.Screen(Vec3(9, 0, -4));
  const int taps = static_cast<int>(rng() % 4);
  for (int i = 0; i < taps; ++i) t.Tap(rng() % 2 ? even : odd);
  if (rng() % 5 == 0) {
    g->OnButtonClick("MoneyBet");
    t.Seconds(0.8f);
  }
  if (rng() % 6 == 0) {
    t.input().Click("CleanBet");
    t.Frames(2);
  }
  const float stakeEven = g->stakeEven(), stakeOdd = g->stakeOdd();
  t.ShakeAndSettle(2, settle);
  t.OpenBowl();
  if (!t.WaitForResult()) {
    if (std::getenv("TARVONA_DEBUG")) {
      auto d = DumpState(t.engine());
      d.erase("buttons");
      std::printf("no result: %s\n", d.dump().c_str());
    }
    return false;
  }
  const bool odd_ = g->result() == "ODD";
  ledger.net += odd_ ? (stakeOdd - stakeEven) : (stakeEven - stakeOdd);
  t.input().Click("ResetPosition");  // the reset button puts the bowl back over fresh seeds
  t.Frames(2);
  if (g->moneyTotalValue() == 0) t.Seconds(2.1f);  // an empty wallet brings up its box
  return true;
}

/// Answers an open box as a player would: the grant (or not) in the out-of-money box, OK in the
/// bet-limit box.
void AnswerBoxes(Table& t, std::mt19937& rng, Ledger& ledger) {
  GameMain* g = t.game();
  if (g->_messageBoxAni->gameObject()->activeInHierarchy() &&
      g->_messageBoxAni->GetCurrentStateName() == "MessageBoxShow") {
    const float before = g->moneyTotalValue();
    t.input().Click(rng() % 4 ? "ShowADS" : "Cancel");
    t.Frames(2);
    ledger.grants += g->moneyTotalValue() - before;
    t.CloseAd();  // the grant comes with an interstitial ad
    t.Seconds(1.1f);
  }
  if (g->_messageboxMoneyAni->gameObject()->activeInHierarchy() &&
      g->_messageboxMoneyAni->GetCurrentStateName() == "MessageBoxShow") {
    t.input().Click("OK");
    t.Seconds(1.1f);
  }
}

TEST(TableSession, AThousandTurnsKeepEveryDollar) {
  Table t(true, 21);
  GameMain* g = t.game();
  Ledger ledger;
  ledger.start = g->moneyTotalValue();
  std::mt19937 rng(5);
  int turns = 0;
  const int kTurns = std::getenv("TARVONA_TURNS") ? std::atoi(std::getenv("TARVONA_TURNS")) : 1000;
  for (int i = 0; i < kTurns; ++i) {
    if (PlayRandomTurn(t, rng, ledger)) ++turns;
    const double held = g->moneyTotalValue() + g->stakeEven() + g->stakeOdd();
    ASSERT_EQ(held, ledger.start + ledger.grants + ledger.net + ledger.rewards) << "turn " << i;
    ASSERT_GE(g->moneyTotalValue(), 0) << "turn " << i;
  }
  EXPECT_GT(turns, kTurns * 95 / 100);
  EXPECT_GT(ledger.rewards, 0) << "the session watched no rewarded ad to its end";
}

TEST(TableSession, KilledAtAnyMomentTheStoredWalletStillReadsBack) {
  std::mt19937 rng(9);
  const std::string dir = FreshDataDir("killed");
  std::set<std::string> everSaved = {"", "25"};  // nothing stored yet, or the starting wallet
  for (int round = 0; round < 50; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // Report every wallet the session is about to store, then play on until killed.
      const int out = fds[1];
      Log::SetSink([out](LogLevel, std::string_view m) {
        constexpr std::string_view kSave = "save moneyTotal ";
        if (m.substr(0, kSave.size()) != kSave) return;
        const std::string w = std::string(m.substr(kSave.size())) + "\n";
        if (write(out, w.data(), w.size()) < 0) _exit(1);
      });
      Table t(true, 100 + static_cast<uint64_t>(round), dir);
      std::mt19937 r(static_cast<unsigned>(round));
      Ledger ledger;
      for (;;) PlayRandomTurn(t, r, ledger);
    }
    close(fds[1]);
    usleep(200000 + static_cast<useconds_t>(rng() % 1500000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string reported;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reported.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    for (size_t a = 0, b; (b = reported.find('\n', a)) != std::string::npos; a = b + 1)
      everSaved.insert(reported.substr(a, b - a));

    auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
    ASSERT_NE(store, nullptr) << "round " << round;
    std::string plain, loaded;
    {
      testing::ProcessGlobalsScope globals(nullptr, store.get());
      plain = store->GetString("moneyTotal", "");
      loaded = SaveLoadData::LoadData("moneyTotal", true);
    }
    EXPECT_EQ(loaded, plain) << "round " << round << ": the check copy disagrees";
    EXPECT_TRUE(everSaved.count(loaded)) << "round " << round << ": " << loaded << " was never a wallet";
  }
}

/// Wallet + stake of a "money saving W S" / "money saved W S" line.
long long TotalOf(const std::string& line, size_t from) {
  const size_t space = line.find(' ', from);
  return std::stoll(line.substr(from, space - from)) + std::stoll(line.substr(space + 1));
}

/// The stake of the last "money saved W S" line of `log` (0 when none).
long long StakeRiding(const std::string& log, const std::string& line = "money saved ") {
  const size_t at = log.rfind(line);
  if (at == std::string::npos) return 0;
  const size_t space = log.find(' ', at + line.size());
  const size_t end = log.find('\n', at);
  if (space == std::string::npos || end == std::string::npos || space > end) return 0;
  return std::stoll(log.substr(space + 1, end - space - 1));
}

/// Write faults switched on and off from outside while a session runs: a trigger on the store's
/// file refuses one kind of write in one of the ways SQLite can (the whole transaction rolled
/// back, as a full disk may; one statement aborted), or none.
class WriteFaults {
 public:
  explicit WriteFaults(std::string path) : path_(std::move(path)) {}
  /// Turns a random fault on, or all off; answers whether one is on.
  bool Switch(std::mt19937& rng) {
    static const char* kFaults[] = {
        "CREATE TRIGGER fault BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyTotal' BEGIN SELECT RAISE(ROLLBACK, 'full'); END",
        "CREATE TRIGGER fault BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyStakemh' BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "CREATE TRIGGER fault BEFORE INSERT ON turns BEGIN SELECT RAISE(ROLLBACK, 'io'); END",
        "CREATE TRIGGER fault BEFORE UPDATE ON prefs WHEN NEW.key = 'highMoney' BEGIN SELECT RAISE(FAIL, 'refused'); END",
    };
    const int pick = static_cast<int>(rng() % 6);
    Off();
    if (pick >= 4) return false;
    return Exec(kFaults[pick]);
  }
  void Off() { Exec("DROP TRIGGER IF EXISTS fault"); }

 private:
  bool Exec(const char* sql) {
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 5000);
      ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close(db);
    return ok;
  }
  std::string path_;
};

/// Kills a long session against the computer (SIGKILL) at random moments with stakes riding,
/// again and again on the same store, with write faults switched on and off during the run when
/// `faults`. After every kill the stored wallet and stake on the mat pass their checks and add up
/// to the last total the session stored (or the one it was storing when it died); the next start
/// refunds the stake into the wallet, so the player finds exactly that total: no dollar lost or
/// made, no split pair, no session that died by itself.
void KillRounds(int kills, bool faults) {
  std::mt19937 rng(faults ? 25 : 11);
  const std::string dir = FreshDataDir(faults ? "killed-stakes-faults" : "killed-stakes");
  WriteFaults fault(dir + "/prefs.sqlite3");
  int crashes = 0, faultsOn = 0;
  long long lastTotal = 25;  // a fresh store: the starting wallet, nothing on the mat
  int withStakes = 0, refundsSeen = 0;
  for (int round = 0; round < kills; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      const int out = fds[1];
      Log::SetSink([out](LogLevel, std::string_view m) {
        if (m.substr(0, 5) != "money" && m.substr(0, 5) != "prefs" && m.substr(0, 4) != "save") return;
        const std::string w = std::string(m) + "\n";
        if (write(out, w.data(), w.size()) < 0) _exit(1);
      });
      Table t(true, 500 + static_cast<uint64_t>(round), dir);
      std::mt19937 r(static_cast<unsigned>(round) * 7 + 1);
      Ledger ledger;
      for (;;) PlayRandomTurn(t, r, ledger, 0.5f);  // quick turns: more stakes and results per kill
    }
    close(fds[1]);
    // The kill comes at a random moment once the session has money riding on the mat (so a
    // slow, busy machine still kills mid-play, not mid-start).
    std::string reported;
    char buf[4096];
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // With faults on, the session may be unable to store anything: then its first try to store a
    // stake is the moment to wait for.
    const std::string waitFor = faults ? "money saving " : "money saved ";
    while (reported.find(waitFor) == std::string::npos || StakeRiding(reported, waitFor) == 0) {
      pollfd p{fds[0], POLLIN, 0};
      if (std::chrono::steady_clock::now() > giveUp || poll(&p, 1, 100) < 0) break;
      if (!(p.revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      reported.append(buf, static_cast<size_t>(n));
    }
    if (faults) {
      // The file refuses writes, or takes them again, at a random moment of the run.
      usleep(static_cast<useconds_t>(rng() % 200000));
      faultsOn += fault.Switch(rng) ? 1 : 0;
      usleep(static_cast<useconds_t>(rng() % 250000));
    } else {
      usleep(static_cast<useconds_t>(rng() % 450000));
    }
    // A session that ended before the kill crashed (it never ends by itself).
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      ++crashes;
      ADD_FAILURE() << "round " << round << ": the session died by itself (status " << status << ")";
    } else {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
    }
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) reported.append(buf, static_cast<size_t>(n));
    close(fds[0]);

    if (std::getenv("TARVONA_DEBUG")) std::printf("round %d:\n%s", round, reported.c_str());
    // What the session stored last, and what it may have been storing when it died.
    std::set<long long> allowed = {lastTotal};
    long long beforeSave = lastTotal;  // the total before the last stored save
    for (size_t a = 0, b; (b = reported.find('\n', a)) != std::string::npos; a = b + 1) {
      const std::string line = reported.substr(a, b - a);
      if (line.rfind("money saved ", 0) == 0) {
        beforeSave = lastTotal;
        lastTotal = TotalOf(line, 12);
        allowed = {lastTotal};
      } else if (line.rfind("money saving ", 0) == 0) {
        allowed.insert(TotalOf(line, 13));
      } else if (line.rfind("money: $", 0) == 0) {
        // The start refunded what the last session left on the mat: the same total.
        EXPECT_EQ(lastTotal, beforeSave) << "round " << round << ": the refund changed the total";
        ++refundsSeen;
      }
    }

    if (faults && rng() % 3 == 0) fault.Off();  // now and then the next start finds the file sound
    auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
    ASSERT_NE(store, nullptr) << "round " << round;
    SaveLoadData::SetStore(store.get());
    const std::string wallet = SaveLoadData::LoadData("moneyTotal", true);
    const std::string stake = SaveLoadData::LoadData("moneyStake", true);
    EXPECT_EQ(wallet, store->GetString("moneyTotal", "")) << "round " << round << ": the wallet's check copy disagrees";
    EXPECT_EQ(stake, store->GetString("moneyStake", "")) << "round " << round << ": the stake's check copy disagrees";
    SaveLoadData::SetStore(nullptr);
    const long long total = (wallet.empty() ? 25 : std::stoll(wallet)) + (stake.empty() ? 0 : std::stoll(stake));
    ASSERT_TRUE(allowed.count(total)) << "round " << round << ": stored " << wallet << " + " << stake
                                      << " was never the session's total (last " << lastTotal << ")\n" << reported;
    lastTotal = total;
    if (!stake.empty() && stake != "0") ++withStakes;
  }
  // The kills did land with money on the mat, and the starts after them did refund it.
  EXPECT_GT(withStakes, kills / 5);
  EXPECT_GT(refundsSeen, faults ? kills / 10 : kills / 5);
  EXPECT_EQ(crashes, 0);
  if (faults) {
    EXPECT_GT(faultsOn, kills / 5) << "the faults were on for part of the run";
  }
  std::printf("%d kills%s: %d with stakes on record, %d refunds seen, %d crashes, faults switched on %d times\n", kills,
              faults ? " with write faults" : "", withStakes, refundsSeen, crashes, faultsOn);
}

TEST(TableSession, KilledWithStakesRidingEveryNextStartRefundsThemAndKeepsTheTotal) {
  // TARVONA_KILLS sets how many kills (the suite's full run, label "full", makes 300).
  KillRounds(std::getenv("TARVONA_KILLS") ? std::max(1, std::atoi(std::getenv("TARVONA_KILLS"))) : 40, false);
}

TEST(TableSession, KilledWithStakesRidingWhileWritesFailAndRecoverNoDollarIsLost) {
  // TARVONA_FAULT_KILLS sets how many kills (label "full" makes 300; 1000 for the whole proof).
  const char* n = std::getenv("TARVONA_FAULT_KILLS");
  KillRounds(n ? std::max(1, std::atoi(n)) : 30, true);
}

}  // namespace
}  // namespace tv
