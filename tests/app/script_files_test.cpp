// Every scenario script kept in tests/scripts, played by the program itself. A script says in its
// comments what it plays (its first line), how the program is started for it (`# run:` arguments,
// `# env:` settings) and what the game shows at the end (`# expect: /json/pointer = value` on the
// state dump, or `~ "text"`: a text that holds it). Each must start, play to its last event and
// leave the game as it says.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_pref_store.h"
#include "storage/save_load_data.h"
#include "storage/stored_keys.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(TARVONA_SOURCE_DIR) / "tests" / "scripts";

struct Expectation {
  std::string pointer;
  nlohmann::json value;
  bool within = false;  // `~`: the dumped text holds the value
};

struct ScriptFile {
  fs::path path;
  std::string about;  // the first line's comment
  std::string args;   // the `# run:` line
  std::string env;    // every `# env:` line, as shell assignments
  std::vector<Expectation> expect;
};

std::string Trim(std::string s) {
  s.erase(0, s.find_first_not_of(" \t"));
  s.erase(s.find_last_not_of(" \t\r") + 1);
  return s;
}

// The comments of a script that tell how to play it; a malformed `# expect:` fails the test.
ScriptFile Read(const fs::path& path) {
  ScriptFile f{path, "", "", "", {}};
  std::ifstream in(path);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    if (line.rfind('#', 0) != 0) continue;
    const std::string text = Trim(line.substr(1));
    auto after = [&](const std::string& key) { return Trim(text.substr(key.size())); };
    if (text.rfind("run:", 0) == 0) {
      f.args = after("run:");
    } else if (text.rfind("env:", 0) == 0) {
      f.env += after("env:") + " ";
    } else if (text.rfind("expect:", 0) == 0) {
      const std::string e = after("expect:");
      size_t op = e.find(" = ");
      const bool within = op == std::string::npos;
      if (within) op = e.find(" ~ ");
      EXPECT_NE(op, std::string::npos) << path.filename() << " line " << n << ": expect POINTER = VALUE or ~ \"TEXT\"";
      if (op == std::string::npos) continue;
      f.expect.push_back({Trim(e.substr(0, op)), nlohmann::json::parse(e.substr(op + 3), nullptr, false), within});
      EXPECT_FALSE(f.expect.back().value.is_discarded()) << path.filename() << " line " << n << ": not JSON";
    } else if (n == 1) {
      f.about = text;
    }
  }
  return f;
}

/// Every row the run left in its store whose key is not in the catalogue of stored keys, or whose
/// kind is not the catalogue's: "key (kind)".
std::vector<std::string> UncataloguedRows(const fs::path& data) {
  std::vector<std::string> odd;
  auto store = tv::SqlitePrefStore::Open((data / "prefs.sqlite3").string());
  if (!store) return {"no store in " + data.string()};
  const std::string check = tv::SaveLoadData::kCheckSuffix;
  for (const tv::PrefEntry& e : store->List()) {
    std::string key = e.key;
    bool checkCopy = false;
    const auto known = [&](const std::string& k) {
      return std::find_if(std::begin(tv::stored::kAll), std::end(tv::stored::kAll),
                          [&](const tv::stored::Key& c) { return k == c.name; });
    };
    auto entry = known(key);
    if (entry == std::end(tv::stored::kAll) && key.size() > check.size() &&
        key.compare(key.size() - check.size(), check.size(), check) == 0) {
      key.resize(key.size() - check.size());
      entry = known(key);
      checkCopy = true;
    }
    const bool fits = entry != std::end(tv::stored::kAll) && entry->type == e.type && (!checkCopy || entry->checked);
    if (!fits) odd.push_back(e.key + " (kind " + std::to_string(static_cast<int>(e.type)) + ")");
  }
  return odd;
}

std::vector<fs::path> Scripts() {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kScripts))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ScriptFiles, EachPlaysToItsEndAndLeavesTheGameAsItSays) {
  const std::vector<fs::path> files = Scripts();
  ASSERT_FALSE(files.empty()) << "no scripts in " << kScripts;
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const ScriptFile f = Read(path);
    EXPECT_FALSE(f.about.empty()) << "the first line says what the script plays";
    ASSERT_NE(f.args.find("--seconds"), std::string::npos) << "a `# run:` line with --seconds ends the run";
    const fs::path data = tv::testing::FreshTempDir("script-file", path.stem().string());
    // Ads stay out of the way unless the script asks for them.
    const std::string env = (f.env.find("TARVONA_ADS=") == std::string::npos ? "TARVONA_ADS=none " : "") + f.env;
    const tv::testing::Outcome r = tv::testing::RunCommand(env + TARVONA_EXE " --headless " + f.args +
                                                           " --dump-state --data-dir " + data.string() +
                                                           " --script " + path.string() + " 2>/dev/null");
    ASSERT_EQ(r.code, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["script"]["remaining"], 0) << "the run ended before the script did";
    EXPECT_EQ(j["script"]["finished"], true);
    for (const Expectation& e : f.expect) {
      const nlohmann::json::json_pointer at(e.pointer);
      ASSERT_TRUE(j.contains(at)) << e.pointer << " is not in the state dump";
      if (!e.within) {
        EXPECT_EQ(j[at], e.value) << e.pointer;
      } else {
        ASSERT_TRUE(j[at].is_string() && e.value.is_string()) << e.pointer << ": ~ compares texts";
        EXPECT_NE(j[at].get<std::string>().find(e.value.get<std::string>()), std::string::npos)
            << e.pointer << " is " << j[at];
      }
    }
    // Every value the run stored is one of the catalogue's, of the catalogue's kind.
    for (const std::string& row : UncataloguedRows(data)) ADD_FAILURE() << "stored outside the catalogue: " << row;
    fs::remove_all(data);
  }
}

}  // namespace
