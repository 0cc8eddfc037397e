/*
 * Checks a key-value preference store through its public calls, then checks what opening its file
 * does when that file is damaged, foreign, empty, locked or impossible to create. The
 * parameterised tests run the same body on a memory store and on an SQLite file; they write, call
 * Reopen and read back, so for the file the answers come from disk. The remaining tests build a
 * file in a known bad state, open it under a LogWatch, and compare the notice, the log lines, the
 * file set aside and the values that survive. Scope order matters there: a store has to be closed
 * before its file is read as bytes, overwritten or opened afresh.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>

#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "temp_dir.h"

namespace tv {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Collects warning and error lines while alive.
struct LogWatch {
  std::vector<std::string> warnings, errors;
  LogWatch() {
    // The sink captures this, so the object has to stay where it was built for as long as the sink
    // is set.
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  // Clears the sink instead of restoring an earlier one, so two of these must not overlap: the end
  // of the inner one would silence the outer.
  ~LogWatch() { Log::SetSink(nullptr); }
};

// Binary mode keeps the bytes as they are on disk, which the comparisons with a file set aside
// rely on. A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& bytes) {
  // The stream is a temporary: it truncates the old content and is flushed and closed by the end
  // of the statement, so the file can be opened on the next line.
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same behaviour is asked of both backends; the file one is also closed and reopened.
struct Backend {
  // Becomes the suffix of the generated test names, so it has to be unique and hold nothing but
  // letters, digits and underscores.
  const char* name;
  bool persistent;
};

class PrefStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    // A memory store would lose its values if it were built again, so it is made once, by SetUp,
    // and later calls leave it alone.
    if (!GetParam().persistent) {
      if (!store) store = std::make_unique<MemoryPrefStore>();
      return;
    }
    // Close the old connection before opening the new one; otherwise two would be open at once and
    // the test would not show what a closed file holds.
    store.reset();
    std::string error;
    store = SqlitePrefStore::Open(dir / "prefs.sqlite3", &error);
    ASSERT_TRUE(store) << error;
  }
  // Declared before store, so it is destroyed after it: the database is closed before its folder
  // object goes.
  TempDir dir;
  std::unique_ptr<PrefStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreTest,
                         ::testing::Values(Backend{"memory", false}, Backend{"sqlite", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefStoreTest, ValuesReadBackExactlyAfterReopening) {
  const std::string vietnamese = "Chẵn Lẻ ĐƯỢC HỦY Kỷ lục — người chơi";
  // The nul is added as a char because a literal would end there; a backend that treated the value
  // as a C string would lose "end".
  const std::string awkward = std::string("tab\there\nnew line \\ and a nul:") + '\0' + "end";
  // Edge cases of a text round trip: values with no short decimal form, negative zero, the
  // smallest subnormal, the largest finite float and infinity.
  const float floats[] = {0.1f, 1.0f / 3.0f, -0.0f, 1e-45f, 3.4028235e38f, 123456.79f,
                          std::numeric_limits<float>::infinity()};
  store->SetString("strName", vietnamese);
  store->SetString(vietnamese, awkward);
  store->SetInt("min", std::numeric_limits<int32_t>::min());
  store->SetInt("max", std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < std::size(floats); ++i) store->SetFloat("f" + std::to_string(i), floats[i]);
  store->SetFloat("nan", std::nanf(""));
  store->Save();
  Reopen();

  EXPECT_EQ(store->GetString("strName"), vietnamese);
  EXPECT_EQ(store->GetString(vietnamese), awkward);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetInt("max"), std::numeric_limits<int32_t>::max());
  for (size_t i = 0; i < std::size(floats); ++i) {
    const float back = store->GetFloat("f" + std::to_string(i), 99);
    // Compares bits, not values: -0.0f == 0.0f is true, so a lost sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::memcmp(&back, &floats[i], sizeof back), 0) << floats[i] << " read back as " << back;
  }
  // NaN is unequal to itself, so it is kept out of the array and asked about by kind, not by its
  // bits.
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 0)));
}

TEST_P(PrefStoreTest, TypedGetOfAnotherTypeOrMissingKeyAnswersTheDefault) {
  store->SetString("s", "12");
  store->SetInt("i", 12);
  store->SetFloat("f", 12.0f);
  store->SetString("retyped", "text");
  store->SetInt("retyped", 5);  // a later set of another type replaces the value and its type
  Reopen();
  struct Case {
    const char* key;
    std::string asString;
    int32_t asInt;
    float asFloat;
  };
  // The defaults differ from the stored values, so a conversion would show: "s" holds the text
  // "12", yet GetInt must answer -1 and not 12.
  const Case cases[] = {
      {"s", "12", -1, -1.5f},         {"i", "def", 12, -1.5f},     {"f", "def", -1, 12.0f},
      {"retyped", "def", 5, -1.5f},   {"missing", "def", -1, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(store->GetString(c.key, "def"), c.key == std::string("s") ? c.asString : "def");
    EXPECT_EQ(store->GetInt(c.key, -1), c.asInt);
    EXPECT_EQ(store->GetFloat(c.key, -1.5f), c.asFloat);
    EXPECT_EQ(store->HasKey(c.key), c.key != std::string("missing"));
  }
}

TEST_P(PrefStoreTest, KeysAndValuesWithSqlInThemAreStoredAsPlainText) {
  const std::string evil[] = {"x'); DROP TABLE prefs;--", "\"; DELETE FROM prefs; --", "?1", "%_*"};
  store->SetInt("moneyBet", 5);
  for (const std::string& e : evil) store->SetString(e, e + " value");
  Reopen();
  for (const std::string& e : evil) EXPECT_EQ(store->GetString(e), e + " value");
  EXPECT_EQ(store->GetInt("moneyBet"), 5);
  // "%" was never stored. A lookup by pattern instead of by equality would match here, since other
  // keys exist.
  EXPECT_FALSE(store->HasKey("%"));
  const auto all = store->List();
  // Four awkward keys and moneyBet make 5 rows: none was dropped, merged or added by the SQL
  // inside the texts.
  ASSERT_EQ(all.size(), std::size(evil) + 1);
  store->DeleteKey(evil[0]);
  EXPECT_FALSE(store->HasKey(evil[0]));
  EXPECT_EQ(store->List().size(), std::size(evil));
}

TEST_P(PrefStoreTest, DeleteOneKeepsTheOthersDeleteAllEmptiesAndTheStoreGoesOn) {
  store->SetString("moneyTotal", "125");
  store->SetString("moneyTotalmh", "abc");
  store->SetInt("strLang", 1);
  // This key is a prefix of moneyTotalmh, so the delete has to match the whole key. The next one
  // matches nothing and must change nothing.
  store->DeleteKey("moneyTotal");
  store->DeleteKey("never there");
  Reopen();
  EXPECT_FALSE(store->HasKey("moneyTotal"));
  EXPECT_EQ(store->GetString("moneyTotalmh"), "abc");
  EXPECT_EQ(store->GetInt("strLang"), 1);

  store->DeleteAll();
  Reopen();
  EXPECT_TRUE(store->List().empty());
  store->SetFloat("audioAction", 0);
  // The default is 1 so that a stored 0 can be told from a missing key.
  EXPECT_EQ(store->GetFloat("audioAction", 1), 0.0f);
}

TEST_P(PrefStoreTest, ListIsOrderedByKeyWithTypesAndExactTexts) {
  // Written in the order b, a, c, so a list in order of insertion would fail the checks below.
  store->SetFloat("b", 0.1f);
  store->SetInt("a", -7);
  store->SetString("c", "Lẻ");
  Reopen();
  const auto all = store->List();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].key, "a");
  EXPECT_EQ(all[0].type, PrefType::Int);
  EXPECT_EQ(all[0].text, "-7");
  EXPECT_EQ(all[1].type, PrefType::Float);
  // The spelling of the float is left open; what counts is that the text parses back to the same
  // float.
  EXPECT_EQ(std::stof(all[1].text), 0.1f);
  EXPECT_EQ(all[2].text, "Lẻ");
}

// --- Damaged and unusable files (file backend only) ---

std::string RandomBytes(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

std::string ForeignDatabase(const std::string& scratch) {
  sqlite3* db = nullptr;
  sqlite3_open(scratch.c_str(), &db);
  // A valid SQLite file whose prefs table has columns a and b instead of key, type and value: the
  // file reads well, but its table is of no use to the store.
  sqlite3_exec(db, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ReadFile(scratch);
}

// The one file set aside since the last call (its log and index files aside), remembered in `kept`.
std::string NewAside(const std::string& dir, std::set<std::string>& kept) {
  std::string found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string p = e.path().string();
    if (p.find(".damaged-") == std::string::npos || p.size() < 4) continue;
    if (p.substr(p.size() - 4) == "-wal" || p.substr(p.size() - 4) == "-shm") continue;
    // insert reports whether the path is new, so files returned by earlier calls are passed over.
    // With no new file the answer is empty, which callers check.
    if (kept.insert(p).second) found = p;
  }
  return found;
}

/// A store holding a wallet pair and a few settings, closed (its log folded into the file).
void StoreWithWallet(const std::string& path) {
  auto store = SqlitePrefStore::Open(path);
  ASSERT_TRUE(store);
  // Both values go in through one call, as a pair that belongs together; the recovery test later
  // expects both back.
  store->SetStrings({{"moneyTotal", "4321"}, {"moneyTotalmh", "check"}});
  store->SetInt("strLang", 1);
  store->SetFloat("moneyBet", 10);
  TurnRecord t;
  t.mode = "computer";
  t.result = "ODD";
  t.wallet = 4321;
  ASSERT_TRUE(store->history()->Append(t));
}

/// Flips one bit of a key in the prefs key index, so that the key reads as another through it.
void FlipKeyInIndex(const std::string& path, const std::string& key) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // SQLite gives this name to the index it makes by itself for the primary key of prefs; rootpage
  // is the page where that index starts.
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  const int root = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr);
  sqlite3_step(st);
  const int page = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  sqlite3_close(db);
  std::string bytes = ReadFile(path);
  // Pages count from 1, so page r covers the bytes from (r - 1) * size up to r * size: with r = 3
  // and 4096-byte pages, 8192 to 12287. Starting there skips earlier pages, and the check below
  // rejects a match in a later one.
  const size_t at = bytes.find(key, static_cast<size_t>(root - 1) * page);
  ASSERT_TRUE(at != std::string::npos && at < static_cast<size_t>(root) * page) << "the key is not in the index page";
  // The fourth byte of moneyTotal is 'e' (0x65); flipping its lowest bit gives 'd' (0x64). The
  // length is unchanged, so the page layout stays intact and just the key is wrong.
  bytes[at + 3] ^= 0x01;
  WriteFile(path, bytes);
}

TEST(SqlitePrefStore, DamageTheQuickCheckMissesIsFoundKeptAsideAndTheRowsRecovered) {
  // One flipped bit in the key index (the wallet's key reads as "mondyTotal" through it, so a
  // lookup misses it and the wallet would read as missing), and a file cut short by one byte.
  struct Case {
    const char* what;
    std::function<void(const std::string&)> damage;
  } cases[] = {
      {"a bit of the key index flipped", [](const std::string& p) { FlipKeyInIndex(p, "moneyTotal"); }},
      {"the last byte cut", [](const std::string& p) { fs::resize_file(p, fs::file_size(p) - 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    StoreWithWallet(path);
    c.damage(path);
    // Taken before Open, which moves the damaged file away and puts a fresh one at the same path.
    const std::string damaged = ReadFile(path);
    LogWatch log;
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->notice(), StoreNotice::Recovered);
    std::set<std::string> kept;
    const std::string aside = NewAside(dir.path(), kept);
    ASSERT_FALSE(aside.empty());
    // Compared inside EXPECT_TRUE so that a failure does not print two whole binary files.
    EXPECT_TRUE(ReadFile(aside) == damaged) << "the damaged file is kept as it was";
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(aside), std::string::npos) << log.warnings[0];
    EXPECT_EQ(store->GetString("moneyTotal"), "4321");
    EXPECT_EQ(store->GetString("moneyTotalmh"), "check");
    EXPECT_EQ(store->GetInt("strLang"), 1);
    EXPECT_EQ(store->GetFloat("moneyBet"), 10);
    ASSERT_EQ(store->history()->Recent(0).size(), 1u);
    EXPECT_EQ(store->history()->Recent(0)[0].wallet, 4321);
    // The fresh store is sound: the next open finds nothing to say.
    store.reset();
    store = SqlitePrefStore::Open(path);
    EXPECT_EQ(store->notice(), StoreNotice::None);
    EXPECT_EQ(store->GetString("moneyTotal"), "4321");
    // Still the one warning from the first open: the second one added none.
    EXPECT_EQ(log.warnings.size(), 1u);
  }
}

TEST(SqlitePrefStore, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"random bytes", RandomBytes(8192)},
      {"a text file", "moneyTotal=125\n"},
      {"a database header then garbage", std::string("SQLite format 3\0", 16) + RandomBytes(4080)},
      {"another program's table named prefs", ForeignDatabase(dir / "foreign.db")},
  };
  // Lives outside the loop because the asides of earlier rounds stay in the folder; NewAside needs
  // them to pick out this round's file.
  std::set<std::string> kept;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(path, c.bytes);
    LogWatch log;
    std::string error;
    auto store = SqlitePrefStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->notice(), StoreNotice::Unreadable);
    // Kept byte for byte under a new name, with the time; never overwritten by a later damage.
    const std::string aside = NewAside(dir.path(), kept);
    ASSERT_FALSE(aside.empty());
    // rfind with position 0 tests for a prefix: the aside stays in the same folder and its name
    // begins with the original one.
    EXPECT_EQ(aside.rfind(path + ".damaged-20", 0), 0u) << aside;
    EXPECT_TRUE(ReadFile(aside) == c.bytes) << "the file set aside is not the original";
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find(aside), std::string::npos) << log.warnings[0];
    EXPECT_EQ(log.warnings[0].find('\n'), std::string::npos);

    store->SetString("moneyTotal", "25");
    store.reset();
    store = SqlitePrefStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("moneyTotal"), "25");
    EXPECT_EQ(log.warnings.size(), 1u) << "a sound store was set aside";
  }
}

TEST(SqlitePrefStore, AnEmptyFileIsAnEmptyStoreNotADamagedOne) {
  TempDir dir;
  // SQLite takes a file of zero length for a new, empty database, so there is nothing here to set
  // aside or warn about.
  WriteFile(dir / "prefs.sqlite3", "");
  LogWatch log;
  auto store = SqlitePrefStore::Open(dir / "prefs.sqlite3");
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.warnings.empty());
  EXPECT_FALSE(fs::exists(dir / "prefs.sqlite3.damaged-1"));
}

TEST(SqlitePrefStore, AStoreLockedByAnotherProgramIsLeftInPlace) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  // A store in rollback-journal mode, held under an exclusive lock by another connection.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // The lock is held by a transaction left open on purpose. In this journal mode an exclusive lock
  // keeps readers out too, so Open cannot even look at the content.
  ASSERT_EQ(sqlite3_exec(other,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                         "INSERT INTO prefs VALUES('moneyTotal', 'string', '900');"
                         "BEGIN EXCLUSIVE; UPDATE prefs SET value = '901';",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::string error;
  // Being locked is no proof of damage: Open has to fail with a reason instead of starting a fresh
  // store over the wallet.
  EXPECT_FALSE(SqlitePrefStore::Open(path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(path + ".damaged-1"));
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto store = SqlitePrefStore::Open(path, &error);
  ASSERT_TRUE(store) << error;
  // 900 is the committed value. 901 would mean that the rolled-back update was seen, and an empty
  // string that a fresh store had replaced the file.
  EXPECT_EQ(store->GetString("moneyTotal"), "900");
}

TEST(OpenPrefStore, MakesTheFolderAndFallsBackToMemoryWhenNoFileCanBeHad) {
  TempDir dir;
  {
    // The inner scope closes this store, so the value read below comes from the file through a
    // second store.
    auto store = OpenPrefStore(dir / "a/b/data");
    store->SetInt("countRate", 3);
  }
  EXPECT_TRUE(fs::exists(dir / "a/b/data/prefs.sqlite3"));
  EXPECT_EQ(OpenPrefStore(dir / "a/b/data")->GetInt("countRate"), 3);

  WriteFile(dir / "plain-file", "x");
  LogWatch log;
  auto store = OpenPrefStore(dir / "plain-file/data");  // a folder below a file cannot exist
  ASSERT_TRUE(store);
  // The caller still gets a store that takes and answers values; the single error line is what
  // tells that no file stands behind it.
  store->SetInt("countRate", 4);
  EXPECT_EQ(store->GetInt("countRate"), 4);
  EXPECT_EQ(log.errors.size(), 1u);
}

}  // namespace
}  // namespace tv
