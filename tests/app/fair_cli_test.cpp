// The fairness commands from the outside: the dealing audit, the history of a scripted session,
// verify over it, and a stored seed or result edited by hand named by its turn.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "support/process_globals_scope.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using tv::testing::Outcome;
using tv::testing::Tarvona;

fs::path TempDir(const std::string& name) { return tv::testing::FreshTempDir("fair", name); }

// Turns against the computer: `notes` taps on EVEN before each shake, shake, drag the bowl aside,
// wait for the result, then the reset button puts the bowl back.
std::string Session(int turns, int notes) {
  std::ostringstream s;
  double t = 0.5;
  for (int i = 0; i < turns; ++i) {
    for (int n = 0; n < notes; ++n, t += 0.3) s << "at " << t << " pointer down 170 150\nat " << t + 0.1 << " pointer up 170 150\n";
    s << "at " << t + 0.2 << " shake 2\n";
    t += 2.2;
    s << "at " << t << " pointer down 400 250\nat " << t + 0.1 << " pointer move 500 262\nat " << t + 0.2
      << " pointer move 600 275\nat " << t + 0.3 << " pointer move 655 285\nat " << t + 0.5 << " pointer up 655 285\n";
    t += 2.5;
    s << "at " << t << " click ResetPosition\n";
    t += 0.5;
  }
  s << "# end " << t << "\n";
  return s.str();
}

double EndOf(const std::string& script) { return std::stod(script.substr(script.rfind("# end ") + 6)) + 0.5; }

Outcome Play(const fs::path& dir, const std::string& script, int seed, bool dump = false) {
  std::ofstream(dir / "turns.txt") << script;
  return tv::testing::RunCommand(TARVONA_EXE " --headless --scene GameMain --mode computer --seed " + std::to_string(seed) + " --seconds " +
                 std::to_string(EndOf(script)) + " --data-dir " + dir.string() + " --script " +
                 (dir / "turns.txt").string() + (dump ? " --dump-state" : "") + " 2>&1");
}

void Sql(const fs::path& dir, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST(FairCli, AuditOfDealsPassesEveryTestInTextAndJson) {
  // (At alpha = 0.01 one run in ten fails one of its 13 tests by chance: seed 1 is such a run.)
  Outcome r = Tarvona("audit --deals 100000 --seed 2", true);
  EXPECT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("every test passes at alpha = 0.01"), std::string::npos) << r.out;
  for (const char* name : {"counts", "P(EVEN)", "seed 4", "keeps 1", "patterns", "lag-1", "runs"})
    EXPECT_NE(r.out.find(name), std::string::npos) << name;
  Outcome j = Tarvona("audit --deals 20000 --json --seed 2", true);
  ASSERT_EQ(j.code, 0) << j.out;
  const auto parsed = nlohmann::json::parse(j.out);
  EXPECT_EQ(parsed["turns"], 20000);
  EXPECT_EQ(parsed["tests"].size(), 13u);
  EXPECT_EQ(Tarvona("audit", true).code, 2);
}

// The shakes audit plays the real table with friends: it must reach the table and read every
// shake, whatever the statistics of a handful of shakes say.
TEST(FairCli, AuditOfShakesReadsEveryShake) {
  Outcome j = Tarvona("audit --shakes 12 --json --seed 3", true);
  ASSERT_TRUE(j.code == 0 || j.code == 1) << j.out;
  const std::string json = j.out.substr(j.out.find('{'));
  const auto parsed = nlohmann::json::parse(json.substr(0, json.rfind('}') + 1));
  EXPECT_EQ(parsed["turns"], 12);
  EXPECT_EQ(parsed["what"], "shakes");
  // At one strength the audit says which; a strength goes with shakes only, within a swing's range.
  Outcome s = Tarvona("audit --shakes 6 --strength 0.5 --json --seed 3");
  ASSERT_TRUE(s.code == 0 || s.code == 1) << s.out;
  const std::string sj = s.out.substr(s.out.find('{'));
  EXPECT_EQ(nlohmann::json::parse(sj.substr(0, sj.rfind('}') + 1))["strength"], 0.5);
  EXPECT_EQ(Tarvona("audit --deals 10 --strength 2").code, 2);
  EXPECT_NE(Tarvona("audit --shakes 5 --strength 11").code, 0);
}

// A long shakes audit stopped by SIGTERM (or Ctrl-C) ends soon, says so, exits 2 and leaves no
// data folder behind.
TEST(FairCli, AShakesAuditStopsWhenAskedAndClearsItsFolder) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execl(TARVONA_EXE, TARVONA_EXE, "audit", "--shakes", "1000000", static_cast<char*>(nullptr));
    _exit(127);
  }
  const fs::path folder = fs::temp_directory_path() / ("tarvona-audit-" + std::to_string(child));
  for (int i = 0; i < 300 && !fs::exists(folder); ++i) usleep(20000);
  usleep(500000);  // well into the shakes
  kill(child, SIGTERM);
  int status = 0;
  pid_t done = 0;
  for (int i = 0; i < 200 && done == 0; ++i) {
    done = waitpid(child, &status, WNOHANG);
    if (done == 0) usleep(50000);
  }
  if (done == 0) {  // never leave it running
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "the audit went on for 10 s after SIGTERM";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_FALSE(fs::exists(folder));
}

// 50 turns against the computer; verify names every one verified; a stored seed or result
// changed by hand makes it name exactly that turn and fail.
TEST(FairCli, FiftyTurnsVerifyAndAnEditedTurnIsNamed) {
  const fs::path dir = TempDir("verify");
  ASSERT_EQ(Play(dir, Session(50, 1), 21).code, 0);
  const std::string d = "--data-dir " + dir.string();
  Outcome v = Tarvona(d + " verify", true);
  EXPECT_EQ(v.code, 0) << v.out;
  EXPECT_NE(v.out.find("verified: 50 turns"), std::string::npos) << v.out;
  Outcome h = Tarvona(d + " history --json --limit 0", true);
  ASSERT_EQ(h.code, 0);
  const auto turns = nlohmann::json::parse(h.out);
  ASSERT_EQ(turns.size(), 50u);
  EXPECT_EQ(turns[0]["mode"], "computer");
  EXPECT_EQ(turns[0]["seed"].get<std::string>().size(), 64u);

  Sql(dir, "UPDATE turns SET seed = '" + std::string(64, '0') + "' WHERE id = 17");
  v = Tarvona(d + " verify", true);
  EXPECT_EQ(v.code, 1);
  EXPECT_NE(v.out.find("turn 17: the seed does not match its commitment"), std::string::npos) << v.out;
  EXPECT_EQ(v.out.find("turn 16: the"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("1 of 50 turns disagree"), std::string::npos) << v.out;

  const std::string flipped = turns[31]["result"] == "EVEN" ? "ODD" : "EVEN";
  Sql(dir, "UPDATE turns SET result = '" + flipped + "' WHERE id = 32");
  v = Tarvona(d + " verify 32", true);
  EXPECT_EQ(v.code, 1);
  EXPECT_NE(v.out.find("turn 32: the seed deals"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("the history says " + flipped), std::string::npos) << v.out;
  EXPECT_EQ(Tarvona(d + " verify 5", true).code, 0);
  EXPECT_EQ(Tarvona(d + " verify 999", true).code, 2);
}

// --trace: each turn is sealed the moment the turn before settles (the first when the table opens),
// before any stake or shake of it, and its seed appears nowhere in the trace before its result.
TEST(FairCli, TheTraceSealsEachTurnAsTheLastSettlesAndRevealsItOnlyAtItsResult) {
  const fs::path dir = TempDir("trace");
  const std::string script = Session(3, 1);
  std::ofstream(dir / "turns.txt") << script;
  Outcome r = tv::testing::RunCommand(TARVONA_EXE " --headless --scene GameMain --mode computer --seed 4 --trace --seconds " +
                                      std::to_string(EndOf(script)) + " --data-dir " + dir.string() + " --script " +
                                      (dir / "turns.txt").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  const std::string& tr = r.out;
  const size_t firstStake = tr.find("money saving");
  ASSERT_NE(firstStake, std::string::npos);
  EXPECT_LT(tr.find("turn 1 sealed "), firstStake) << "the first turn is sealed when the table opens";
  for (int n = 1; n <= 3; ++n) {
    const std::string N = std::to_string(n);
    const size_t revealed = tr.find("turn " + N + " revealed ");
    ASSERT_NE(revealed, std::string::npos) << N;
    const std::string seed = tr.substr(revealed + 15 + N.size(), 64);
    EXPECT_EQ(tr.find(seed.substr(0, 16)), revealed + 15 + N.size()) << "turn " << N << "'s seed shown before its result";
    // The next seal follows at once, on the very next line: before anything of the next turn.
    const size_t lineEnd = tr.find('\n', revealed);
    EXPECT_EQ(tr.substr(lineEnd + 1, std::string("[trace] turn " + std::to_string(n + 1) + " sealed ").size()),
              "[trace] turn " + std::to_string(n + 1) + " sealed ")
        << tr.substr(revealed, 300);
  }
}

// The deal of a turn is fixed by the seed alone: laying more notes before the lift (each note
// draws random numbers of its own) deals the very same seeds.
TEST(FairCli, NotesLaidBeforeTheLiftNeverChangeTheDeal) {
  auto seeds = [](int notes) {
    const fs::path dir = TempDir("notes" + std::to_string(notes));
    EXPECT_EQ(Play(dir, Session(3, notes), 8).code, 0);
    Outcome h = Tarvona("--data-dir " + dir.string() + " history --json", true);
    std::string seen;
    for (const auto& t : nlohmann::json::parse(h.out)) {
      if (notes > 0) {
        EXPECT_GT(t["stakeEven"].get<int>(), 0) << "notes were laid";
      }
      seen += t["seed"].get<std::string>() + t["result"].get<std::string>() + std::to_string(t["count"].get<int>()) + "\n";
    }
    return seen;
  };
  const std::string none = seeds(0);
  EXPECT_EQ(std::count(none.begin(), none.end(), '\n'), 3);
  EXPECT_EQ(none, seeds(4));
}

// The wallet as stored (it and the stake on the mat, each passing its check copy) and the kept
// turns, read through the game's own store.
struct Stored {
  bool opened = false;
  long long wallet = -1, stake = -1;
  std::vector<tv::TurnRecord> turns;
};

Stored ReadStore(const fs::path& dir) {
  Stored s;
  auto store = tv::SqlitePrefStore::Open((dir / "prefs.sqlite3").string());
  if (!store || !store->history()) return s;
  s.opened = true;
  tv::testing::ProcessGlobalsScope globals(nullptr, store.get());
  const std::string wallet = tv::SaveLoadData::LoadData(tv::MoneyRecord::kWalletKey, true);
  const std::string stake = tv::SaveLoadData::LoadData(tv::MoneyRecord::kStakeKey, true);
  // A value whose check copy disagrees reads empty: the stored pair must always pass.
  if (wallet == store->GetString(tv::MoneyRecord::kWalletKey, "") && !wallet.empty()) s.wallet = std::stoll(wallet);
  if (stake == store->GetString(tv::MoneyRecord::kStakeKey, "")) s.stake = stake.empty() ? 0 : std::stoll(stake);
  s.turns = store->history()->Recent(0);
  return s;
}

// Starts the session in the real program, waits until it stores money (its first note laid or
// turn settled), lets it play on for `playOn` seconds and kills it (SIGKILL); the child is reaped
// on every path. Answers what went wrong, or empty.
std::string PlayUntilKilled(const fs::path& dir, const std::string& script, int seed, double playOn,
                            const std::string& killAfter = "save moneyTotal") {
  std::ofstream(dir / "turns.txt") << script;
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const std::string seedText = std::to_string(seed), seconds = std::to_string(EndOf(script)),
                    data = dir.string(), file = (dir / "turns.txt").string();
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv("TARVONA_ADS", "none", 1);
    execl(TARVONA_EXE, TARVONA_EXE, "--headless", "--scene", "GameMain", "--mode", "computer", "--seed",
          seedText.c_str(), "--seconds", seconds.c_str(), "--data-dir", data.c_str(), "--script", file.c_str(),
          "--trace", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  using Clock = std::chrono::steady_clock;
  const auto giveUp = Clock::now() + std::chrono::seconds(60);
  auto killAt = Clock::time_point::max();
  std::string tail, why;
  std::array<char, 65536> buf{};
  for (;;) {
    const auto now = Clock::now();
    if (now >= killAt) break;
    if (now >= giveUp) {
      why = "the session stored no money within a minute";
      break;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = read(fds[0], buf.data(), buf.size());
    if (n <= 0) {
      why = "the session ended before its kill";
      break;
    }
    if (killAt != Clock::time_point::max()) continue;
    tail.append(buf.data(), static_cast<size_t>(n));
    if (tail.find(killAfter) != std::string::npos)
      killAt = Clock::now() + std::chrono::microseconds(static_cast<long long>(playOn * 1e6));
    else if (tail.size() > 256)
      tail.erase(0, tail.size() - 256);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(fds[0]);
  return why;
}

// A long session against the computer is killed (SIGKILL) at random moments, again and again on
// the same store. After every kill each kept turn is one the wallet was paid for and each payment
// has its turn: starting from the stored money, every turn's wallet plus the stake it left riding
// is the one before plus what the turn won or lost (the notes laid, refunds at the next start and
// notes taken back only move money between the wallet and the mat), and the stored wallet plus
// stake is exactly what the newest turn left. Every turn stakes on EVEN, so each one wins or loses
// something and a lost or extra turn cannot hide; only the newest turns are kept, and the chain
// carries on over those dropped. TARVONA_KILLS sets how many kills (the suite's
// full run, label "full", makes 100).
TEST(FairCli, KilledAtRandomMomentsTheHistoryHoldsExactlyTheSettledTurns) {
  const int kills = std::getenv("TARVONA_KILLS") ? std::max(1, std::atoi(std::getenv("TARVONA_KILLS"))) : 20;
  const fs::path dir = TempDir("killed");
  constexpr long long kStart = 1000000;  // enough that the session never runs dry (no grants)
  {
    auto store = tv::SqlitePrefStore::Open((dir / "prefs.sqlite3").string());
    ASSERT_NE(store, nullptr);
    tv::testing::ProcessGlobalsScope globals(nullptr, store.get());
    ASSERT_TRUE(tv::MoneyRecord::Save(static_cast<int>(kStart), 0));
  }
  const std::string script = Session(400, 2);
  std::mt19937 rng(14);
  int64_t lastId = 0;
  int roundsWithNewTurns = 0;
  std::map<int64_t, long long> totalAfter;  // wallet + riding after each turn read so far
  for (int round = 0; round < kills; ++round) {
    // Killed anywhere from its first stored note to some twenty turns on, however fast the machine.
    const std::string why = PlayUntilKilled(dir, script, 100 + round, (rng() % 1500) / 1000.0);
    ASSERT_EQ(why, "") << "round " << round;

    const Stored s = ReadStore(dir);
    ASSERT_TRUE(s.opened) << "round " << round;
    ASSERT_GE(s.wallet, 0) << "round " << round << ": the stored wallet fails its check";
    ASSERT_GE(s.stake, 0) << "round " << round << ": the stored stake fails its check";
    long long total = kStart;
    int64_t id = 0;
    if (!s.turns.empty() && s.turns.front().id > 1) {
      // The oldest turns have made room for new ones: the chain goes on from one read before.
      id = s.turns.front().id - 1;
      ASSERT_TRUE(totalAfter.count(id)) << "round " << round << ": turn " << id << " was never seen";
      total = totalAfter[id];
    }
    for (const tv::TurnRecord& t : s.turns) {
      const std::string at = "round " + std::to_string(round) + ", turn " + std::to_string(t.id);
      ASSERT_EQ(t.id, id + 1) << at << ": a turn is missing before it";
      ASSERT_EQ(t.mode, "computer") << at;
      const bool odd = t.result == "ODD";
      ASSERT_EQ(odd, t.count % 2 == 1) << at;
      ASSERT_GT(t.stakeEven, 0) << at << ": every turn staked on EVEN";
      ASSERT_EQ(t.net, odd ? t.stakeOdd - t.stakeEven : t.stakeEven - t.stakeOdd) << at;
      ASSERT_EQ(t.riding, odd ? t.stakeOdd : t.stakeEven) << at;
      ASSERT_EQ(t.wallet + t.riding, total + t.net) << at << ": the turn's wallet does not follow from the one before";
      total = t.wallet + t.riding;
      id = t.id;
      // A stored turn never changes.
      ASSERT_TRUE(totalAfter.emplace(id, total).first->second == total) << at << ": the turn changed";
    }
    ASSERT_EQ(s.turns.size(), static_cast<size_t>(std::min<int64_t>(id, tv::TurnHistory::kKeptTurns))) << "round " << round;
    ASSERT_EQ(s.wallet + s.stake, total) << "round " << round << ": the stored money is not what the newest of "
                                         << s.turns.size() << " turns left";
    if (id > lastId) ++roundsWithNewTurns;
    lastId = id;
  }
  // The kills did come mid-session, after turns were played.
  EXPECT_GT(roundsWithNewTurns, kills / 2);
  EXPECT_EQ(Tarvona("--data-dir " + dir.string() + " verify", true).code, 0);
}

// A peek, then the game ends before the result: killed (settled at the next start), the back key
// or the run's end (settled at once). In each case the turn is settled by its deal: one history
// row with the deal's result, the stake laid before the peek won or lost, never handed back.
TEST(FairCli, APeekThenAKillTheBackKeyOrTheEndSettlesTheTurnByItsDeal) {
  // A note on EVEN, a shake, the bowl lifted a little and put back: a peek. Then nothing for a while.
  const std::string peek =
      "at 0.5 pointer down 2 478\nat 0.55 pointer up 2 478\nat 1 pointer down 170 150\nat 1.05 pointer up 170 150\n"
      "at 1.5 shake 2\nat 3.5 pointer down 400 250\nat 3.6 pointer move 420 252\nat 3.7 pointer up 420 252\n";
  struct Case {
    const char* how;
    std::string tail;  // after the peek
    bool kill;
  } cases[] = {{"killed", "# end 3000\n", true}, {"back-key", "at 5 back\n# end 6\n", false}, {"run-ends", "# end 6\n", false}};
  for (const Case& c : cases) {
    const fs::path dir = TempDir(std::string("peek-") + c.how);
    const std::string script = peek + c.tail;
    if (c.kill) {
      ASSERT_EQ(PlayUntilKilled(dir, script, 12, 0.05, "turn 1 seen"), "") << c.how;
      // Nothing settled yet: the turn waits in the store for the next start.
      Outcome h = Tarvona("--data-dir " + dir.string() + " history --json");
      EXPECT_EQ(nlohmann::json::parse(h.out).size(), 0u) << c.how << h.out;
      ASSERT_EQ(Tarvona("--headless --scene GameMain --mode computer --seconds 0.2 --data-dir " + dir.string()).code, 0);
    } else {
      ASSERT_EQ(Play(dir, script, 12).code, 0) << c.how;
    }
    Outcome h = Tarvona("--data-dir " + dir.string() + " history --json");
    const auto rows = nlohmann::json::parse(h.out);
    ASSERT_EQ(rows.size(), 1u) << c.how << h.out;
    EXPECT_EQ(rows[0]["nonce"], 1) << c.how;
    EXPECT_EQ(rows[0]["stakeEven"], 1) << c.how;
    const bool even = rows[0]["result"] == "EVEN";
    EXPECT_EQ(rows[0]["net"], even ? 1 : -1) << c.how;
    EXPECT_EQ(Tarvona("--data-dir " + dir.string() + " verify").code, 0) << c.how;
    // The riding stake, if any, is back in the wallet: $25 and the $1 won, or lost.
    Outcome w = Tarvona("--data-dir " + dir.string() + " prefs get moneyTotal");
    EXPECT_NE(w.out.find(even ? "26" : "24"), std::string::npos) << c.how << ": " << w.out;
    Outcome seen = Tarvona("--data-dir " + dir.string() + " prefs get turnSeen");
    EXPECT_EQ(seen.out.find("seed"), std::string::npos) << c.how << ": the seen turn is cleared";
  }
}

}  // namespace
