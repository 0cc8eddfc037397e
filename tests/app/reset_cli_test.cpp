// `tarvona reset` from the outside, on a store made by playing: starting over gives the $25
// wallet and an empty history, keeps the old store whole beside the new one, asks first on a
// terminal, and refuses (changing nothing) without one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using tv::testing::Outcome;
using tv::testing::Tarvona;

std::string Dir(const fs::path& data) { return "--data-dir " + data.string() + " "; }

// A store with a history: 24 turns against the computer played from the menu, then the language
// set to Vietnamese (a setting a reset keeps).
fs::path PlayedStore(const std::string& name) {
  const fs::path data = tv::testing::FreshTempDir("reset", name);
  const fs::path script = fs::path(TARVONA_SOURCE_DIR) / "tests" / "scripts" / "history-24-turns.txt";
  const Outcome played = tv::testing::RunCommand("TARVONA_ADS=none " + std::string(TARVONA_EXE) +
                                                 " --headless --scene GameMenu --seed 7 --seconds 135 --script " +
                                                 script.string() + " " + Dir(data) + "2>/dev/null");
  EXPECT_EQ(played.code, 0);
  EXPECT_EQ(Tarvona(Dir(data) + "prefs set strLang 1 --type int").code, 0);
  EXPECT_NE(Tarvona(Dir(data) + "history --limit 0").out.find("   24  "), std::string::npos);
  return data;
}

int WalletAtTheTable(const fs::path& data) {
  const Outcome r = Tarvona("--headless --scene GameMain --mode computer --frames 3 --dump-state " + Dir(data));
  return r.code == 0 ? nlohmann::json::parse(r.out)["wallet"].get<int>() : -1;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What a kept copy holds, read by the game's own tools from a folder of its own.
std::string ListOf(const fs::path& copy, const std::string& what) {
  const fs::path look = tv::testing::FreshTempDir("reset", "look");
  fs::copy_file(copy, look / "prefs.sqlite3");
  return Tarvona(Dir(look) + what).out;
}

TEST(Reset, StartsOverWithTwentyFiveDollarsAndNoHistoryKeepingTheOldStoreWhole) {
  const fs::path data = PlayedStore("yes");
  const std::string before = Bytes(data / "prefs.sqlite3");
  const std::string prefsBefore = Tarvona(Dir(data) + "prefs list").out;
  ASSERT_NE(prefsBefore.find("highMoney\t"), std::string::npos) << prefsBefore;

  const Outcome r = Tarvona(Dir(data) + "reset --yes </dev/null", true);
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_NE(r.out.find("prefs.sqlite3.before-reset-1"), std::string::npos) << r.out;

  EXPECT_EQ(Tarvona(Dir(data) + "history").out, "no turns recorded yet\n");
  const std::string prefs = Tarvona(Dir(data) + "prefs list").out;
  for (const char* gone : {"moneyTotal", "moneyStake", "highMoney"})
    EXPECT_EQ(prefs.find(gone), std::string::npos) << gone << " kept:\n" << prefs;
  EXPECT_NE(prefs.find("strLang\tint\t1"), std::string::npos) << "the language was not kept:\n" << prefs;
  EXPECT_EQ(WalletAtTheTable(data), 25);

  // The copy is the old store itself: the same bytes, its turns and its settings all there.
  const fs::path copy = data / "prefs.sqlite3.before-reset-1";
  EXPECT_EQ(Bytes(copy), before);
  EXPECT_NE(ListOf(copy, "history --limit 0").find("   24  "), std::string::npos);
  EXPECT_EQ(ListOf(copy, "prefs list"), prefsBefore);
}

TEST(Reset, AllForgetsTheSettingsTooAndASecondResetKeepsBothCopies) {
  const fs::path data = PlayedStore("all");
  ASSERT_EQ(Tarvona(Dir(data) + "reset --yes").code, 0);
  ASSERT_EQ(Tarvona(Dir(data) + "reset --all --yes").code, 0);
  EXPECT_EQ(Tarvona(Dir(data) + "prefs list").out, "");
  EXPECT_NE(ListOf(data / "prefs.sqlite3.before-reset-1", "history --limit 0").find("   24  "), std::string::npos);
  EXPECT_NE(ListOf(data / "prefs.sqlite3.before-reset-2", "prefs list").find("strLang\tint\t1"), std::string::npos);
  EXPECT_EQ(WalletAtTheTable(data), 25);
}

TEST(Reset, WithoutATerminalOrYesItRefusesSayingWhyAndChangesNothing) {
  const fs::path data = PlayedStore("refused");
  const std::string before = Bytes(data / "prefs.sqlite3");
  const Outcome r = Tarvona(Dir(data) + "reset </dev/null", true);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("no terminal"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--yes"), std::string::npos) << r.out;
  EXPECT_EQ(Bytes(data / "prefs.sqlite3"), before);
  EXPECT_FALSE(fs::exists(data / "prefs.sqlite3.before-reset-1"));
}

// On a terminal (util-linux `script` gives the command one) the question is asked, and only a
// yes starts over.
TEST(Reset, OnATerminalOnlyAYesStartsOver) {
  if (tv::testing::RunCommand("command -v script >/dev/null").code != 0) GTEST_SKIP() << "no `script` here";
  const fs::path data = PlayedStore("terminal");
  struct Case {
    const char* answer;
    int code;
    bool startedOver;
  };
  for (const Case& c : {Case{"", 1, false}, Case{"n", 1, false}, Case{"maybe", 1, false}, Case{"Y", 0, true}}) {
    SCOPED_TRACE(std::string("answer \"") + c.answer + "\"");
    const Outcome r = tv::testing::RunCommand("printf '%s\\n' '" + std::string(c.answer) + "' | script -qec '" +
                                              TARVONA_EXE + " " + Dir(data) + "reset' /dev/null");
    EXPECT_EQ(r.code, c.code) << r.out;
    EXPECT_NE(r.out.find("Start over? [y/N]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("24 turns"), std::string::npos) << r.out;
    EXPECT_EQ(Tarvona(Dir(data) + "history").out == "no turns recorded yet\n", c.startedOver);
  }
}

TEST(Reset, NothingToResetIsNoError) {
  const fs::path data = tv::testing::FreshTempDir("reset", "empty");
  const Outcome r = Tarvona(Dir(data) + "reset --yes");
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("nothing to reset"), std::string::npos) << r.out;
}

}  // namespace
