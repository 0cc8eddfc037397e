// The stored wallet as the table reads it: an amount that cannot be taken as it stands is said in
// the log (with the stored text), never changed silently; hand edits go through SetByHand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"

namespace tv {
namespace {

// Runs two tables of cases, each row against a new in-memory store bound to SaveLoadData for that
// row alone. The first table fills the store, then checks the amount LoadWallet returns and what
// it logs; the second passes text to SetByHand and checks the stored value or the reason given.
// The struct here collects warnings through the one log sink, which holds its address, so it must
// not be moved or nested.
struct Warnings {
  std::vector<std::string> lines;
  Warnings() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) lines.emplace_back(line);
    });
  }
  ~Warnings() { Log::SetSink(nullptr); }
  bool Say(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST(MoneyRecordReading, AWalletThatCannotBeTakenAsItStandsIsSaidInTheLog) {
  struct Case {
    const char* what;
    std::function<void(PrefStore&)> store;
    // Amounts over 16777216 (2 to the 24th, past which a float skips whole numbers) come back as
    // that ceiling, so 999999999 gives 16777216; a record that is not accepted gives 25.
    int wallet;           // what the table starts with
    const char* logSays;  // "" when nothing is to be said
  } cases[] = {
      {"a plain wallet", [](PrefStore&) { SaveLoadData::SaveData("moneyTotal", "4321", true); }, 4321, ""},
      {"the ceiling itself", [](PrefStore&) { SaveLoadData::SaveData("moneyTotal", "16777216", true); }, 16777216, ""},
      {"999,999,999: beyond what a float counts dollar by dollar",
       [](PrefStore&) { SaveLoadData::SaveData("moneyTotal", "999999999", true); }, 16777216, "$999999999 is more"},
      {"twenty digits", [](PrefStore&) { SaveLoadData::SaveData("moneyTotal", "12345678901234567890", true); },
       16777216, "$12345678901234567890 is more"},
      {"stored as an int, its check copy right",
       [](PrefStore& s) {
         s.SetInt("moneyTotal", 5000);
         // The copy matches the text 5000, so the stored type, not a mismatch, gets this row
         // turned down.
         s.SetString("moneyTotalmh", SaveLoadData::MaHoa("5000"));
       },
       25, "stored as a number (5000)"},
      {"no check copy", [](PrefStore& s) { s.SetString("moneyTotal", "5000"); }, 25, "\"5000\" does not match"},
      {"no amount", [](PrefStore&) { SaveLoadData::SaveData("moneyTotal", "12.5", true); }, 25, "no whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryPrefStore store;
    SaveLoadData::SetStore(&store);
    c.store(store);
    // Starts after the row has filled the store, so warnings from the setup are not counted.
    Warnings log;
    EXPECT_EQ(MoneyRecord::LoadWallet(), c.wallet);
    if (*c.logSays) {
      EXPECT_TRUE(log.Say(c.logSays)) << (log.lines.empty() ? "nothing logged" : log.lines[0]);
    } else {
      // The index is evaluated only when the check fails, and then there is at least one line.
      EXPECT_TRUE(log.lines.empty()) << log.lines[0];
    }
    // The store is local to this pass, so it is unbound before it is destroyed.
    SaveLoadData::SetStore(nullptr);
  }
}

TEST(MoneyRecordReading, AHandEditOfAMoneyKeyWritesItsCheckCopyOrIsRefusedSayingWhy) {
  struct Case {
    const char* key;
    const char* value;
    bool taken;
    const char* why;
  } cases[] = {
      {"moneyTotal", "5000", true, ""},
      {"highMoney", "0", true, ""},
      {"moneyStake", "16777216", true, ""},
      {"moneyTotalmh", "3XHF", false, "set \"moneyTotal\" instead"},
      {"moneyTotal", "16777217", false, "from 0 to 16777216"},
      {"moneyTotal", "-5", false, "whole number of dollars"},
      {"moneyTotal", "5 000", false, "whole number of dollars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    MemoryPrefStore store;
    SaveLoadData::SetStore(&store);
    // Holds for the refused rows too, the check copy's own key included.
    EXPECT_TRUE(MoneyRecord::IsProtected(c.key));
    std::string why;
    EXPECT_EQ(MoneyRecord::SetByHand(c.key, c.value, &why), c.taken);
    if (c.taken) {
      EXPECT_EQ(SaveLoadData::LoadData(c.key, true), c.value) << "read back with its check copy";
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      // The store began this pass empty, so any entry would come from the refused edit.
      EXPECT_TRUE(store.List().empty()) << "nothing written";
    }
    SaveLoadData::SetStore(nullptr);
  }
  EXPECT_FALSE(MoneyRecord::IsProtected("moneyBet"));
  EXPECT_FALSE(MoneyRecord::IsProtected("strLang"));
}

}  // namespace
}  // namespace tv
