// The tarvona program from the outside: its command line, the state dump, scripts that stop the
// run before it starts, and the prefs tool on a real data folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using tv::testing::Outcome;
using tv::testing::Tarvona;

// Runs tarvona with these arguments (already shell-quoted where needed).
fs::path TempDir(const std::string& name) { return tv::testing::FreshTempDir("cli", name); }

// The checked-in scenario scripts.
fs::path Scripts() { return fs::path(TARVONA_SOURCE_DIR) / "tests" / "scripts"; }

// Tarvona gets true as its second argument where a test reads error or log text, and goes without
// it where the output is parsed as JSON.
TEST(Cli, HelpNamesTheScenesAndAnUnknownSceneIsRefusedWithThem) {
  const Outcome help = Tarvona("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--window", "--fullscreen", "reset"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option << " missing from --help";
  for (const char* scene : {"Start", "Trademark", "GameMain", "GameMenu", "ListApp", "RenderDemo"})
    EXPECT_NE(help.out.find(scene), std::string::npos) << scene << " missing from --help:\n" << help.out;
  const fs::path data = TempDir("scene");
  // One frame is asked for, so that a scene accepted by mistake would still end quickly.
  const Outcome bad = Tarvona("--headless --frames 1 --scene Nowhere --data-dir " + data.string(), true);
  EXPECT_NE(bad.code, 0);
  EXPECT_NE(bad.out.find("no scene named \"Nowhere\" (the scenes: Start, Trademark, GameMain, GameMenu"), std::string::npos) << bad.out;
}

TEST(Cli, HeadlessFramesDumpValidJsonWithSceneAndFrames) {
  const fs::path data = TempDir("dump");
  Outcome r = Tarvona("--headless --frames 10 --dump-state --data-dir " + data.string());
  ASSERT_EQ(r.code, 0) << r.out;
  // The whole output is parsed, so a stray line printed beside the dump fails the test too.
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["frames"], 10);
  EXPECT_TRUE(j["scene"].is_string());
  EXPECT_FALSE(j["scene"].get<std::string>().empty());
}

// The table opened straight from the command line speaks the stored language (English when none
// is stored), as it does when the menu opens it.
TEST(Cli, TheTableOpenedDirectlySpeaksTheStoredLanguage) {
  struct Case {
    const char* stored;  // strLang, nullptr: none stored
    const char* even;
    const char* share;
  };
  for (const Case& c : {Case{nullptr, "Even: $0", "EVEN 0%"}, Case{"0", "Even: $0", "EVEN 0%"},
                        Case{"1", "Chẵn: $0", "Chẵn 0%"}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Each case has its own fresh folder, or a language stored by one would reach the next.
    const fs::path data = TempDir("language");
    const std::string d = "--data-dir " + data.string() + " ";
    if (c.stored) {
      // The setting is written by a separate run of the program, so the table can only know it
      // from the data folder.
      ASSERT_EQ(Tarvona(d + "prefs set strLang " + c.stored + " --type int").code, 0);
    }
    const Outcome r = Tarvona("--headless --scene GameMain --frames 3 --dump-state " + d);
    ASSERT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["labels"]["moneyLeft"], c.even);
    // Calling rfind with position 0 tests for a prefix; the text after the share of EVEN is left
    // open.
    EXPECT_EQ(j["historyBoard"]["share"].get<std::string>().rfind(c.share, 0), 0u) << j["historyBoard"];
  }
}

TEST(Cli, AScriptedTurnWithFriendsShowsTheParityOfTheSeedsAndRepeatsExactly) {
  // Shake, then drag the bowl off the plate and let go.
  const fs::path script = Scripts() / "table-friends-turn.txt";
  auto run = [&](const std::string& name) {
    // Each run has its own data folder, so nothing stored by the first can alter the second, and
    // equal dumps come from the seed and script alone.
    const fs::path data = TempDir(name);
    Outcome r = Tarvona("--headless --scene GameMain --seconds 6 --seed 5 --mode friends --dump-state --data-dir " + data.string() +
                        " --script " + script.string());
    EXPECT_EQ(r.code, 0);
    return r.out;
  };
  const std::string first = run("turn-a");
  EXPECT_EQ(first, run("turn-b"));  // the same seed and script: the same table
  const auto j = nlohmann::json::parse(first);
  // A null result would mean that the turn had not finished within the 6 seconds, and the checks
  // below would say nothing.
  ASSERT_FALSE(j["result"].is_null()) << j.dump(1);
  int turned = 0;
  for (const char* s : {"seed1", "seed2", "seed3", "seed4"}) {
    const auto e = j["objects"][s]["euler"];
    const float x = e[0], z = e[2];
    // A seed lies turned over when z is more than a quarter turn from upright and x is not. With x
    // at 0, z at 180 counts; with x also at 180 the two half turns cancel out to a spin about the
    // vertical, so it does not.
    turned += (z > 90 && z < 270 && (x < 90 || x > 270)) ? 1 : 0;
  }
  // The parity is worked out anew from the poses: three turned seeds give ODD, none or two give
  // EVEN.
  EXPECT_EQ(j["result"], turned % 2 ? "ODD" : "EVEN");
  EXPECT_EQ(j["countSeed"], turned);
  EXPECT_EQ(j["wallet"], 0);
  EXPECT_EQ(j["bowl"], "aside");
}

TEST(Cli, AMalformedScriptStopsBeforeTheFirstFrameNamingItsLine) {
  const fs::path dir = TempDir("script");
  struct Case {
    const char* second;
  } cases[] = {{"at 1 jump 3 4"}, {"at 1 pointer down 10"}, {"at 0.5 back"}, {"at 2 accel 0 0 x"}};
  for (const Case& c : cases) {
    const fs::path script = dir / "bad.txt";
    std::ofstream(script) << "at 1 pointer down 10 10\n" << c.second << "\n";
    Outcome r = Tarvona("--headless --frames 5 --dump-state --data-dir " + dir.string() + " --script " + script.string(),
                    true);
    EXPECT_NE(r.code, 0) << c.second;
    EXPECT_NE(r.out.find("line 2"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << "a frame ran: " << r.out;
  }
}

TEST(Cli, NumbersThatCouldNeverEndARunOrAreNoSeedAreRefused) {
  const fs::path data = TempDir("numbers");
  const std::string d = "--headless --data-dir " + data.string() + " ";
  // The arguments pass through a shell: '' arrives as an empty value and ' 5' keeps its leading
  // space. 18446744073709551616 is 2 to the 64th, one more than an unsigned 64-bit seed can hold.
  const char* bad[] = {"--seconds nan",   "--seconds inf",          "--seconds -1",
                       "--screenshot x.png --screenshot-at nan",    "--seed -1",
                       "--seed 18446744073709551616",              "--seed ''",
                       "--seed 12abc",    "--seed ' 5'",            "--seed +5"};
  for (const char* args : bad) {
    Outcome r = Tarvona(d + args + " --frames 1", true);
    // With --frames 1 the run would end whatever the seconds say, so these cases run again with
    // --seconds alone, and that second outcome is the one checked.
    if (std::string(args).rfind("--seconds", 0) == 0) r = Tarvona(d + args, true);
    EXPECT_NE(r.code, 0) << args << ": " << r.out;
    EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << args;
  }
  // The largest 64-bit value is still a seed, which pins the limit from the accepted side.
  Outcome ok = Tarvona(d + "--seed 18446744073709551615 --frames 2 --dump-state");
  EXPECT_EQ(ok.code, 0) << ok.out;
}

TEST(Cli, AWindowSizeThatIsNoSizeIsRefusedSayingWhatIsExpected) {
  const fs::path data = TempDir("badwindow");
  // 199 and 8193 lie one outside the allowed range at either end; the others have a missing, extra
  // or unreadable part. The quotes keep the spaces, and the empty value, in one argument.
  for (const char* bad : {"0x0", "100000x5", "garbage", "1280x", "x800", "199x800", "800x8193", "-800x600",
                          "'1280 x 800'", "1280x800x2", "''"}) {
    const Outcome r = Tarvona("--headless --frames 1 --dump-state --data-dir " + data.string() + " --window " + bad, true);
    EXPECT_NE(r.code, 0) << bad;
    EXPECT_NE(r.out.find("expected WIDTHxHEIGHT in pixels, each 200 to 8192 (e.g. 1280x800)"), std::string::npos)
        << bad << ": " << r.out;
    EXPECT_EQ(r.out.find("\"frames\""), std::string::npos) << bad;
  }
}

// Full screen comes from --fullscreen for one run, or from the stored setting.
TEST(Cli, FullScreenIsAskedForOnTheCommandLineOrByTheStoredSetting) {
  struct Case {
    const char* stored;  // fullScreen, nullptr: none stored
    const char* args;
    bool fullScreen;
  };
  // The last case sets the two against each other: a stored 0 does not hold back --fullscreen.
  for (const Case& c : {Case{nullptr, "", false}, Case{nullptr, "--fullscreen", true}, Case{"1", "", true},
                        Case{"0", "", false}, Case{"0", "--fullscreen", true}}) {
    SCOPED_TRACE(std::string(c.stored ? c.stored : "none") + " " + c.args);
    const fs::path data = TempDir("fullscreen");
    const std::string d = "--data-dir " + data.string() + " ";
    if (c.stored) {
      ASSERT_EQ(Tarvona(d + "prefs set fullScreen " + c.stored + " --type int").code, 0);
    }
    const Outcome r = Tarvona("--headless --frames 2 --dump-state " + d + c.args);
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["screen"]["fullScreen"], c.fullScreen);
  }
}

TEST(Cli, TheRandomSeedIsLoggedOnlyWhenTracing) {
  const fs::path data = TempDir("seedlog");
  const std::string d = "--headless --frames 2 --data-dir " + data.string();
  // The same command runs with and without --trace, so the flag alone accounts for the line.
  EXPECT_EQ(Tarvona(d, true).out.find("random seed"), std::string::npos);
  EXPECT_NE(Tarvona(d + " --trace", true).out.find("random seed"), std::string::npos);
}

TEST(Cli, PrefsRoundTripTypesAndKeepSqlInKeysPlain) {
  const fs::path data = TempDir("prefs");
  const std::string d = "--data-dir " + data.string() + " prefs ";
  // Without --type the value is stored as text; accented letters and spaces must come back byte
  // for byte.
  ASSERT_EQ(Tarvona(d + "set name 'Chẵn Lẻ ĐƯỢC HỦY Kỷ lục'").code, 0);
  ASSERT_EQ(Tarvona(d + "set count -42 --type int").code, 0);
  ASSERT_EQ(Tarvona(d + "set volume 0.75 --type float").code, 0);
  // The key holds a single quote, so the shell gets it in double quotes. It must reach the store
  // as plain data: were it run as SQL, the reads that follow would find no table.
  ASSERT_EQ(Tarvona(d + "set \"x'); DROP TABLE prefs;--\" sly").code, 0);
  EXPECT_EQ(Tarvona(d + "get name").out, "Chẵn Lẻ ĐƯỢC HỦY Kỷ lục\n");
  EXPECT_EQ(Tarvona(d + "get count").out, "-42\n");
  EXPECT_EQ(Tarvona(d + "get volume").out, "0.75\n");
  EXPECT_EQ(Tarvona(d + "get \"x'); DROP TABLE prefs;--\"").out, "sly\n");
  const std::string list = Tarvona(d + "list").out;
  // The list gives key, type and value separated by tabs, so the type given to set must have been
  // stored too.
  EXPECT_NE(list.find("count\tint\t-42"), std::string::npos) << list;
  EXPECT_NE(list.find("volume\tfloat\t0.75"), std::string::npos) << list;
  EXPECT_EQ(Tarvona(d + "delete count").code, 0);
  // The exit codes differ: 1 for a key that is not there, 2 for a value that does not fit its
  // type.
  EXPECT_EQ(Tarvona(d + "get count").code, 1);
  EXPECT_EQ(Tarvona(d + "set v abc --type int").code, 2);
}

TEST(Cli, AStoreOfRandomBytesIsKeptAsideAndTheGameStarts) {
  const fs::path data = TempDir("damaged");
  std::string junk(8192, '\0');
  // A fixed generator seed gives the same 8192 bytes in every run, so a failure can be repeated.
  std::mt19937 rng(3);
  for (char& c : junk) c = static_cast<char>(rng());
  std::ofstream(data / "prefs.sqlite3", std::ios::binary) << junk;
  Outcome r = Tarvona("--headless --frames 3 --dump-state --data-dir " + data.string());
  EXPECT_EQ(r.code, 0);
  bool keptAside = false;
  // The damaged store is looked for by the start of its name, since more may follow, and compared
  // whole: a truncated or altered copy does not count as kept.
  for (auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("prefs.sqlite3.damaged", 0) == 0) {
      std::ifstream in(e.path(), std::ios::binary);
      std::string kept((std::istreambuf_iterator<char>(in)), {});
      keptAside = kept == junk;
    }
  EXPECT_TRUE(keptAside);
}

TEST(Cli, AScriptedRunWithoutClicksSeesTheRewardedCountdownEndAndTheWalletPaidOnce) {
  // The "$ +" drop-down, its reward button, then nothing: the countdown runs out on its own.
  const fs::path script = Scripts() / "table-rewarded-ad.txt";
  // The same run twice (it repeats exactly): once for its log, once for its state.
  auto run = [&](const std::string& name, const std::string& more, bool log) {
    const fs::path data = TempDir(name);
    // Eight seconds leave room for the countdown to run out inside the run, with no click to help
    // it along.
    Outcome r = Tarvona("--headless --scene GameMain --mode computer --seconds 8 --data-dir " + data.string() +
                            " --script " + script.string() + more,
                        log);
    EXPECT_EQ(r.code, 0) << r.out;
    return r.out;
  };
  const std::string log = run("reward-log", " --trace", true);
  EXPECT_NE(log.find("[info] Rewarded ad rewarded the user. Type: coins, amount: 100."), std::string::npos) << log;
  EXPECT_NE(log.find("[trace] ad reward credited to the table"), std::string::npos);
  // The state comes from a run without the log, because log lines mixed into the output would
  // break the JSON.
  const auto j = nlohmann::json::parse(run("reward-state", " --dump-state", false));
  EXPECT_EQ(j["ads"]["rewardsCredited"], 1);
  EXPECT_EQ(j["ads"]["rewarded"], "shown") << "the card waits for the player to close it";
  EXPECT_EQ(j["ads"]["screen"]["card"]["countdown"], 0.0);
  EXPECT_EQ(j["ads"]["screen"]["card"]["format"], "rewarded");
  // The 25 that a new wallet starts with plus one reward of 100; a reward paid twice would give
  // 225.
  EXPECT_EQ(j["wallet"], 125);
}

}  // namespace
