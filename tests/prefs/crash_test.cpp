// A writer process killed at random moments must never leave a store that fails to open or to
// pass SQLite's integrity check, nor lose or invent a committed value.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace tv {
namespace {

// About a hundred pages long, so that a half-written value would show.
std::string Blob(int n) {
  std::string s;
  while (s.size() < 400000) s += std::to_string(n) + ";";
  return s;
}

// -1 when the blob is not one whole Blob(n).
int BlobNumber(const std::string& s) {
  if (s.empty()) return 0;
  const int n = std::atoi(s.c_str());
  return s == Blob(n) ? n : -1;
}

// Child: counts up from what is stored, reporting each number once both of its writes returned.
[[noreturn]] void Writer(const std::string& path, int report) {
  auto store = SqlitePrefStore::Open(path);
  if (!store) _exit(3);
  for (int n = store->GetInt("counter", 0) + 1;; ++n) {
    store->SetInt("counter", n);
    store->SetString("blob", Blob(n));
    if (write(report, &n, sizeof n) != sizeof n) _exit(4);
  }
}

std::string IntegrityCheck(const std::string& path) {
  sqlite3* db = nullptr;
  std::string answer = "cannot open";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      answer = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return answer;
}

TEST(SqlitePrefStoreCrash, KilledWriterLeavesTheLastCommittedValues) {
  testing_support::TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  std::mt19937 rng(20261223);
  std::uniform_int_distribution<int> pause_us(0, 40000);
  // What the store must hold at least: the last reported number, or what the last round left.
  int committed = 0, committedBlob = 0;
  int writes_seen = 0;
  for (int round = 0; round < 48; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      Writer(path, fds[1]);
    }
    close(fds[1]);
    // Some kills land while the store is being opened or created, most amid writes.
    usleep(static_cast<useconds_t>(round % 8 == 0 ? 0 : pause_us(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
    for (int n; read(fds[0], &n, sizeof n) == sizeof n;) {
      committed = committedBlob = n;
      ++writes_seen;
    }
    close(fds[0]);

    if (std::filesystem::exists(path)) {
      ASSERT_EQ(IntegrityCheck(path), "ok");
    }
    std::string error;
    auto store = SqlitePrefStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    ASSERT_FALSE(std::filesystem::exists(path + ".damaged-1")) << "a sound store was set aside";
    // The number in flight may or may not have landed, its blob with it or not; nothing that was
    // committed may be lost, and no blob may be torn.
    const int counter = store->GetInt("counter", 0);
    const int blob = BlobNumber(store->GetString("blob"));
    const bool unchanged = counter == committed && blob == committedBlob;
    const bool nextLanded = counter == committed + 1 && (blob == committedBlob || blob == counter);
    ASSERT_TRUE(unchanged || nextLanded) << "counter " << counter << ", blob " << blob
                                         << "; committed " << committed << ", " << committedBlob;
    committed = counter;  // the next writer counts on from what is stored
    committedBlob = blob;
  }
  EXPECT_GT(writes_seen, 0) << "no kill landed after a write";
}

TEST(SqlitePrefStoreCrash, ValuesWrittenTogetherAreNeverSplitByAKill) {
  testing_support::TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> pause_us(1000, 30000);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto store = SqlitePrefStore::Open(path);
      if (!store) _exit(3);
      for (int n = 1;; ++n) store->SetStrings({{"value", Blob(n)}, {"valuemh", Blob(n)}});
    }
    usleep(static_cast<useconds_t>(pause_us(rng)));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store);
    const std::string a = store->GetString("value"), b = store->GetString("valuemh");
    ASSERT_EQ(a.size(), b.size());
    ASSERT_TRUE(a == b) << "a value and its copy disagree after a kill";
    ASSERT_GE(BlobNumber(a), 0);
  }
}

}  // namespace
}  // namespace tv
