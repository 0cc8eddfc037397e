// The tarvona program stopped from outside with stakes riding on the mat: SIGTERM and SIGINT end
// the run the way closing the window does, so the stakes go back into the wallet and are saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

/// The stored text under `key` (plain, as the store holds it), or "" when missing.
std::string Stored(const fs::path& dir, const std::string& key) {
  sqlite3* db = nullptr;
  std::string value;
  if (sqlite3_open_v2((dir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

TEST(Signals, StopTheRunTakeTheStakesBackAndSave) {
  for (int sig : {SIGTERM, SIGINT}) {
    const fs::path dir = tv::testing::MakeTestDir("signal-" + std::to_string(sig));
    // The first release enables staking; then two $1 notes on EVEN. No end is given: the run goes
    // on until the signal comes.
    const std::string script =
        (fs::path(TARVONA_SOURCE_DIR) / "tests" / "scripts" / "table-two-notes-on-even.txt").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const std::string data = dir.string();
      execl(TARVONA_EXE, TARVONA_EXE, "--headless", "--scene", "GameMain", "--mode", "computer", "--data-dir",
            data.c_str(), "--script", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Wait until the stakes are on record (stored with the wallet as they were laid).
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Stored(dir, "moneyStake") != "2" && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (Stored(dir, "moneyStake") != "2") {
      kill(child, SIGKILL);  // the run has no end of its own
      waitpid(child, nullptr, 0);
      FAIL() << "the stakes were never stored";
    }
    EXPECT_EQ(Stored(dir, "moneyTotal"), "23");
    kill(child, sig);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed the program instead of ending its run";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Stored(dir, "moneyStake"), "0") << "signal " << sig;
    EXPECT_EQ(Stored(dir, "moneyTotal"), "25") << "signal " << sig;
    fs::remove_all(dir);
  }
}

TEST(Signals, StopALongAuditAndACountNoAuditCanMeetIsRefusedNamingTheLimit) {
  // The largest count of deals, and one past it, are refused before any work, naming the limit.
  for (const char* count : {"9223372036854775807", "100000001"}) {
    const std::string cmd = std::string(TARVONA_EXE) + " audit --deals " + count + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string said;
    char buf[512];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) said.append(buf, n);
    const int status = pclose(p);
    EXPECT_NE(WEXITSTATUS(status), 0) << count;
    EXPECT_NE(said.find("1 to 100000000 deals"), std::string::npos) << said;
  }
  // A long audit (the most deals one takes) stops at Ctrl+C or a polite kill, saying how far it got.
  for (int sig : {SIGTERM, SIGINT}) {
    int err[2];
    ASSERT_EQ(pipe(err), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(err[1], STDERR_FILENO);
      close(err[0]);
      execl(TARVONA_EXE, TARVONA_EXE, "audit", "--deals", "100000000", "--seed", "1", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(err[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(child, sig);
    int status = 0;
    waitpid(child, &status, 0);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(err[0]);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed the audit instead of stopping it";
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(said.find("interrupted after"), std::string::npos) << said;
  }
}

}  // namespace
