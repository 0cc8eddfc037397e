/*
 * Runs the preference tool's commands in memory, with neither a process nor a file. A script of
 * argument lists goes through RunSession, which hands each list to RunPrefsCommand and compares
 * the exit code and the printed text. The steps of one script share a store, so their order
 * matters: a later get shows what an earlier set left behind. Code 0 means done, 1 a key that
 * isn't there, and 2 arguments that are refused.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/prefs_command.h"

namespace tv {
namespace {

struct Step {
  std::vector<std::string> args;
  int code;
  std::string out;  ///< exact standard output expected ("*" = anything)
};

// One scripted session of the tool on one store; each step checks its code and output, and every
// failure says why on the error stream.
void RunSession(const std::vector<Step>& steps) {
  MemoryPrefStore store;
  for (const Step& s : steps) {
    std::ostringstream out, err;
    const int code = RunPrefsCommand(store, s.args, out, err);
    std::string shown;
    // Brackets keep an empty argument visible in a failure: an empty value for countRate reads
    // [set][countRate][][--type][float].
    for (const auto& a : s.args) shown += "[" + a + "]";
    EXPECT_EQ(code, s.code) << shown << " err: " << err.str();
    if (s.out != "*") {
      EXPECT_EQ(out.str(), s.out) << shown;
    }
    if (code != 0) {
      EXPECT_FALSE(err.str().empty()) << shown;
    }
  }
}

// The list step pins three things: entries sorted by key, three fields parted by tabs, and tab,
// newline and backslash escaped so that an entry stays on one line. A get prints the same value
// raw.
TEST(PrefsCommand, SetGetListDelete) {
  RunSession({
      {{"set", "strName", "Người chơi"}, 0, ""},
      {{"get", "strName"}, 0, "Người chơi\n"},
      {{"set", "strLang", "1", "--type", "int"}, 0, ""},
      {{"set", "--type=float", "moneyBet", "0.1"}, 0, ""},
      {{"set", "note", "a\tb\nc\\d"}, 0, ""},
      {{"list"}, 0,
       "moneyBet\tfloat\t0.1\nnote\tstring\ta\\tb\\nc\\\\d\nstrLang\tint\t1\nstrName\tstring\tNgười chơi\n"},
      {{"get", "note"}, 0, "a\tb\nc\\d\n"},
      {{"set", "strLang", "Việt"}, 0, ""},  // a set replaces the type too
      {{"get", "strLang"}, 0, "Việt\n"},
      {{"delete", "strLang"}, 0, ""},
      {{"get", "strLang"}, 1, ""},
      {{"delete", "strLang"}, 1, ""},
      {{"set", "--", "--type", "--type"}, 0, ""},  // after "--" words are plain
      {{"get", "--type"}, 0, "--type\n"},
      {{"set", "x'); DROP TABLE prefs;--", "1"}, 0, ""},
      {{"get", "x'); DROP TABLE prefs;--"}, 0, "1\n"},
  });
}

// The refused sets must leave the first value, so the get after them still prints 3. 2147483648 is
// one more than a 32-bit int holds. A single leading plus is accepted and dropped, so "+5" reads
// back as 5.
TEST(PrefsCommand, UsageErrorsChangeNothing) {
  RunSession({
      {{"set", "countRate", "3", "--type", "int"}, 0, ""},
      {{}, 2, ""},
      {{"frobnicate"}, 2, ""},
      {{"list", "extra"}, 2, ""},
      {{"get"}, 2, ""},
      {{"get", "a", "b"}, 2, ""},
      {{"delete"}, 2, ""},
      {{"set", "countRate"}, 2, ""},
      {{"set", "countRate", "4", "5"}, 2, ""},
      {{"set", "countRate", "4", "--type"}, 2, ""},
      {{"set", "countRate", "4", "--type", "double"}, 2, ""},
      {{"set", "countRate", "four", "--type", "int"}, 2, ""},
      {{"set", "countRate", "4.5", "--type", "int"}, 2, ""},
      {{"set", "countRate", "2147483648", "--type", "int"}, 2, ""},
      {{"set", "countRate", "1e99", "--type", "float"}, 2, ""},
      {{"set", "countRate", "nan", "--type", "float"}, 2, ""},
      {{"set", "countRate", "", "--type", "float"}, 2, ""},
      {{"set", "countRate", "+-5", "--type", "int"}, 2, ""},
      {{"set", "countRate", "++5", "--type", "int"}, 2, ""},
      {{"set", "countRate", "+-5", "--type", "float"}, 2, ""},
      {{"set", "countRate", "+", "--type", "int"}, 2, ""},
      {{"get", "countRate"}, 0, "3\n"},
      {{"set", "countRate", "-1", "--type", "int"}, 0, ""},
      {{"get", "countRate"}, 0, "-1\n"},
      {{"set", "countRate", "+5", "--type", "int"}, 0, ""},
      {{"get", "countRate"}, 0, "5\n"},
  });
}

}  // namespace
}  // namespace tv
