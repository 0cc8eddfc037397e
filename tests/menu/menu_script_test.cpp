// The menu through the tarvona program itself, headless, driven by --script from fresh data
// folders: the whole way from the menu to the table and back, out through the quit box; and the
// links, which open web addresses only.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "flow/process_globals.h"
#include "storage/save_load_data.h"
#include "support/test_dirs.h"

namespace tv {
namespace {

namespace fs = std::filesystem;

// A code of -1 means the program could not be started or did not exit by itself, so it can't pass
// for a real exit status. `state` holds the parsed stdout, or a discarded JSON value when stdout
// was not JSON.
struct Outcome {
  int code = -1;
  std::string out, err;
  nlohmann::json state;
};

fs::path Fresh(const std::string& name) { return tv::testing::MakeTestDir("menu-" + name); }

/// Runs the program headless with `args` (and `env` settings before it); stdout and the trace apart.
Outcome Tarvona(const std::string& args, const std::string& env = "") {
  // popen hands back stdout alone, so stderr goes to a file. That keeps the trace out of the text
  // that is parsed as JSON below.
  const fs::path errFile = Fresh("stderr") / "err.txt";
  // `env` stands in front of the program name, so the shell applies those settings to this one run
  // and not to the test process.
  const std::string cmd = env + " " + TARVONA_EXE + " --headless " + args + " 2>" + errFile.string();
  Outcome r;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  // Reads up to the end of the pipe before pclose, since a child with much to print would
  // otherwise block on a full pipe.
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream ss;
  ss << in.rdbuf();
  r.err = ss.str();
  // With exceptions off, text that is not JSON gives a discarded value instead of a throw. Callers
  // that dump state find out through is_object() or a failed lookup.
  r.state = nlohmann::json::parse(r.out, nullptr, false);
  return r;
}

// The search goes on one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

/// Where the menu's 3D buttons show, from the program's own state dump.
nlohmann::json MenuButtons() {
  const fs::path data = Fresh("buttons");
  Outcome r = Tarvona("--scene GameMenu --frames 3 --dump-state --data-dir " + data.string());
  EXPECT_EQ(r.code, 0) << r.err;
  return r.state["menu"]["buttons3d"];
}

// Gives two script lines, press and release on the same point 0.05 s apart: a tap at 0.8 is
// released at 0.85. `xy` is a JSON pair of screen coordinates, as the state dump writes them.
std::string Tap(float at, const nlohmann::json& xy) {
  std::ostringstream s;
  s << "at " << at << " pointer down " << xy[0] << " " << xy[1] << "\n"
    << "at " << at + 0.05f << " pointer up " << xy[0] << " " << xy[1] << "\n";
  return s.str();
}

// SaveLoadData reads through the process globals, so the store is bound for the call and unbound
// before it is destroyed on return; otherwise the globals would point at a dead store. Call it
// once the program has ended.
std::string StoredWallet(const fs::path& data) {
  auto store = SqlitePrefStore::Open((data / "prefs.sqlite3").string());
  BindProcessGlobals(nullptr, store.get());
  const std::string wallet = SaveLoadData::LoadData("moneyTotal", true);
  BindProcessGlobals(nullptr, nullptr);
  return wallet;
}

TEST(MenuScript, MenuToTheTableForATurnBackToTheMenuThenQuitThroughTheBox) {
  const nlohmann::json buttons = MenuButtons();
  ASSERT_TRUE(buttons.contains("BtnPlayWidthComputer")) << buttons.dump();
  // The table's bowl, where the drag that opens it starts.
  const fs::path probe = Fresh("table");
  // The script needs fixed numbers before the real run starts, so a short separate launch at the
  // table tells where the bowl shows.
  const Outcome table = Tarvona("--scene GameMain --mode computer --frames 3 --dump-state --data-dir " + probe.string());
  ASSERT_EQ(table.code, 0) << table.err;
  const float bx = table.state["objects"]["bowl"]["screen"][0], by = table.state["objects"]["bowl"]["screen"][1];

  const fs::path dir = Fresh("path");
  const fs::path script = dir / "path.txt";
  {
    // The stream lives in its own block, so the file is closed and complete before any launch
    // reads it.
    std::ofstream s(script);
    s << "# the menu: play against the computer\n" << Tap(0.8f, buttons["BtnPlayWidthComputer"]["center"]);
    s << "# the table: the first release enables staking, then one note on EVEN (the left half)\n"
      << Tap(3.0f, nlohmann::json{2, 478}) << Tap(3.3f, nlohmann::json{bx - 200, by - 50}) << "at 3.6 shake 2\n";
    s << "# lift the bowl and drag it aside\nat 6.0 pointer down " << bx << " " << by << "\n";
    // Four moves, at 6.1 to 6.4 s, each 64 to the right and 8 further in y. The last one ends at
    // +256, +32, the very point of the release below, so letting go adds no jump.
    for (int i = 1; i <= 4; ++i) s << "at " << 6.0f + 0.1f * i << " pointer move " << bx + 64 * i << " " << by + 8 * i << "\n";
    s << "at 6.6 pointer up " << bx + 256 << " " << by + 32 << "\n";
    s << "# back to the menu, then the back key asks to quit, and OK\n"
         "at 10.5 back\nat 12.5 back\nat 13.6 click QuitOK\n";
  }
  // The seeds decide the turn: find a launch where EVEN wins, so the record rises.
  for (int seed = 1; seed <= 16; ++seed) {
    // Each seed starts from a wallet of 100 in its own data folder, so a lost turn does not lower
    // the stake money of the next try.
    const fs::path data = Fresh("path-data");
    {
      // The block destroys the store before the program opens the same database file.
      auto store = SqlitePrefStore::Open((data / "prefs.sqlite3").string());
      BindProcessGlobals(nullptr, store.get());
      SaveLoadData::SaveData("moneyTotal", "100", true);
      BindProcessGlobals(nullptr, nullptr);
    }
    // No ad can load, so no full-screen ad takes the screen from the script.
    const Outcome r = Tarvona("--scene GameMenu --seconds 40 --trace --dump-state --seed " + std::to_string(seed) +
                                  " --script " + script.string() + " --data-dir " + data.string(),
                              "TARVONA_ADS=none");
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(r.state.is_object()) << r.out;
    // Through the table and back, then out through the quit box and the closing page, well
    // before the run's limit.
    EXPECT_EQ(Count(r.err, "scene loaded GameMain"), 1) << r.err;
    // One load is the start of the run, the other the return from the table.
    EXPECT_EQ(Count(r.err, "scene loaded GameMenu"), 2) << r.err;
    // Searching from the last menu load proves that the ad was asked for on the return as well,
    // not only at the start.
    const size_t back = r.err.rfind("scene loaded GameMenu");
    EXPECT_NE(r.err.find("ad showInterstitial", back), std::string::npos) << "asked for, though none can load";
    // The script never taps this button: the press in the trace comes from the back key.
    EXPECT_NE(r.err.find("menu press BtnPlayQuit"), std::string::npos);
    EXPECT_NE(r.err.find("menu command QuitOK"), std::string::npos);
    EXPECT_EQ(r.state["scene"], "GameMenu");
    // QuitOK is clicked at 13.6 s. An end before 15 s shows that the box closed the program, not
    // the 40 s limit; an end after 13.8 s leaves at least 0.2 s for the closing page.
    EXPECT_LT(r.state["time"].get<float>(), 15.0f);
    EXPECT_GT(r.state["time"].get<float>(), 13.8f) << "the closing page animation plays first";
    const std::string wallet = StoredWallet(data);
    ASSERT_TRUE(wallet == "101" || wallet == "99") << "one note of the stored 100 rode on EVEN: " << wallet;
    // A loss leaves no new record to look for, so the next seed is tried. The first win checks the
    // labels and ends the test.
    if (wallet == "99") continue;
    EXPECT_EQ(r.state["menu"]["labels"]["highMoneyEN"], "High money: $101");
    EXPECT_EQ(r.state["menu"]["labels"]["highMoneyVN"], "Kỷ lục: $101");
    return;
  }
  FAIL() << "EVEN never won in 16 launches";
}

TEST(MenuScript, OnlyWebAddressesAreOpenedAndHeadlessRunsOnlyTraceThem) {
  const nlohmann::json buttons = MenuButtons();
  const fs::path dir = Fresh("links");
  const fs::path script = dir / "links.txt";
  // The temporary stream closes at the end of this statement, so both launches below read a
  // finished script.
  std::ofstream(script) << Tap(0.8f, buttons["BtnPlayRate"]["center"]) << Tap(1.8f, buttons["BtnPlayPolicy"]["center"]);
  const std::string args = "--scene GameMenu --seconds 3 --trace --script " + script.string() + " --data-dir ";
  {
    // The single quotes are for the shell, which would otherwise take the parentheses in the first
    // address as its own syntax.
    const Outcome r = Tarvona(args + Fresh("links-bad").string(),
                          "TARVONA_STORE_URL='javascript:alert(1)' TARVONA_PRIVACY_URL='file:///etc/passwd'");
    // A refused address is only reported in the trace; the run still ends normally.
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Count(r.err, "url open"), 0) << r.err;
    EXPECT_NE(r.err.find("url refused (only http and https addresses are opened): \"javascript:alert(1)\""),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("url refused (only http and https addresses are opened): \"file:///etc/passwd\""),
              std::string::npos);
  }
  {
    const Outcome r = Tarvona(args + Fresh("links-good").string(),
                          "TARVONA_STORE_URL='https://store.example/tarvona' TARVONA_PRIVACY_URL='http://example.org/p'");
    ASSERT_EQ(r.code, 0) << r.err;
    // The newline in the searched text pins the end of the address, so a longer one would not
    // match.
    EXPECT_EQ(Count(r.err, "url open https://store.example/tarvona\n"), 1) << r.err;
    EXPECT_EQ(Count(r.err, "url open http://example.org/p\n"), 1) << r.err;
  }
}

}  // namespace
}  // namespace tv
