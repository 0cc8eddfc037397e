/*
 * Pins the cipher that guards saved values and the way save, load and delete treat the two entries
 * kept for a key: the plain text and, under the key plus "mh", an enciphered check copy. The
 * format and cipher tests call the static functions directly and need no store. The storage tests
 * go through the fixture, which binds a counting in-memory store process-wide, then compare what
 * SaveLoadData answers with what the store really holds. A last test runs with no store bound.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/prefs/memory_pref_store.h"
#include "storage/save_load_data.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

using S = SaveLoadData;

// Counts flushes, to see that every save reaches persistent storage.
class CountingStore : public MemoryPrefStore {
 public:
  int saves = 0;
  // Only counts; the values set remain readable through the base class, so tests can inspect them
  // after a save.
  void Save() override { ++saves; }
};

class SaveLoadDataTest : public ::testing::Test {
 protected:
  CountingStore store;
  // Declared after the store, so it is destroyed first and unbinds the store while that still
  // exists.
  testing::ProcessGlobalsScope globals{nullptr, &store};
};

std::string AllTableCharacters() {
  std::string all;
  for (std::string_view c : S::banKyTu) all += c;
  return all;
}

TEST(SaveLoadDataFormat, TableIsAFixedPermutationOfDigitsLettersAndFourMarks) {
  std::set<char> seen;
  for (std::string_view c : S::banKyTu) {
    ASSERT_EQ(c.size(), 1u);
    seen.insert(c[0]);
  }
  // With 10 digits and 52 letters this makes 66 characters. Sets ignore order, so the fixed
  // strings further down are what tie characters to their places.
  std::set<char> wanted = {'-', '.', ',', ';'};
  for (char c = '0'; c <= '9'; ++c) wanted.insert(c);
  for (char c = 'a'; c <= 'z'; ++c) wanted.insert(c);
  for (char c = 'A'; c <= 'Z'; ++c) wanted.insert(c);
  EXPECT_EQ(seen, wanted);
  for (char c : S::kDefaultKey) EXPECT_GE(S::IndexOf(c), 0);
  // Files already written hold these check copies: the table and key may never change.
  EXPECT_EQ(S::MaHoaVigenere("125", std::string(S::kDefaultKey)), "gNy");
  // Ten characters outrun an eight-digit key, so this text also pins how the key repeats.
  EXPECT_EQ(S::MaHoaVigenere("2147483647", std::string(S::kDefaultKey)), "w2BgiRpCH;");
}

TEST(SaveLoadDataFormat, KeySettingMustBeEightDigits) {
  const std::string def(S::kDefaultKey);
  struct Case {
    const char* setting;
    std::string key;
  };
  // The last two rejected settings are eight characters long, so length alone is not enough: a
  // space or a sign also falls back to the default.
  const Case cases[] = {{nullptr, def},      {"12345678", "12345678"}, {"00000000", "00000000"},
                        {"1234567", def},    {"123456789", def},       {"1234567a", def},
                        {"", def},           {" 2345678", def},        {"-1234567", def}};
  for (const Case& c : cases) EXPECT_EQ(S::KeyFromSetting(c.setting), c.key) << (c.setting ? c.setting : "(unset)");
}

TEST(SaveLoadDataCipher, KeyIsRepeatedOrCutToTheTextLength) {
  auto idx = [](char c) { return S::IndexOf(c); };
  struct Case {
    std::string text, key;
    std::vector<int> shifts;
  };
  // Each expected shift is the table index of the key character used at that place. For "a+b" the
  // skipped '+' closes up the key but nothing refills the end, so the third shift stays 0.
  const Case cases[] = {
      {"xyz", "abcdefgh", {idx('a'), idx('b'), idx('c')}},                                  // shorter
      {"12345", "ab", {idx('a'), idx('b'), idx('a'), idx('b'), idx('a')}},                  // longer
      {"123456789", "73915046", {idx('7'), idx('3'), idx('9'), idx('1'), idx('5'), idx('0'),
                                 idx('4'), idx('6'), idx('7')}},                            // 9 of 8
      {"abc", "a+b", {idx('a'), idx('b'), 0}},  // a key character outside the table is skipped
      {"abc", "", {0, 0, 0}},                   // no key: no shift (and no crash)
      {"", "73915046", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(S::ViTriPhanTuKhoa(c.text, c.key), c.shifts) << c.text << " / " << c.key;

  // The ninth character is shifted like the first.
  const std::string key(S::kDefaultKey);
  EXPECT_EQ(S::MaHoaVigenere("000000000", key)[8], S::MaHoaVigenere("0", key)[0]);
}

TEST(SaveLoadDataCipher, EveryTableCharacterRoundTripsAtEveryKeyPosition) {
  const std::string all = AllTableCharacters();
  std::string reversed(all.rbegin(), all.rend());
  for (const std::string& key : {std::string(S::kDefaultKey), std::string("00000000"), std::string("99999999")}) {
    // Seven characters stay short of the key's end. In the doubled text the second copy starts at
    // place 66, and 66 mod 8 = 2, so its characters meet other key positions than in the first
    // copy.
    for (const std::string& text : {all, reversed, all.substr(0, 7), all + all}) {
      const std::string enc = S::MaHoaVigenere(text, key);
      EXPECT_EQ(enc.size(), text.size());
      EXPECT_EQ(S::GiaiMaVigenere(enc, key), text) << "key " << key;
    }
  }
  // A cipher that changed nothing would pass the round trips above; this rules it out.
  EXPECT_NE(S::MaHoaVigenere(all, std::string(S::kDefaultKey)), all);
  EXPECT_EQ(S::MaHoaVigenere("", std::string(S::kDefaultKey)), "");
  EXPECT_EQ(S::GiaiMaVigenere("", std::string(S::kDefaultKey)), "");
}

TEST_F(SaveLoadDataTest, WalletRoundTripsWithACheckCopyOfTableCharacters) {
  S::SaveData("moneyTotal", "125", true);
  // Two entries are written but flushed once.
  EXPECT_EQ(store.saves, 1);
  EXPECT_EQ(store.GetString("moneyTotal"), "125");
  const std::string copy = store.GetString("moneyTotalmh");
  ASSERT_EQ(copy.size(), 3u);
  for (char c : copy) EXPECT_GE(S::IndexOf(c), 0);
  EXPECT_EQ(copy, S::MaHoa("125"));
  EXPECT_EQ(S::LoadData("moneyTotal", true), "125");
  EXPECT_EQ(S::LoadData("moneyTotal", false), "125");
  EXPECT_EQ(S::LoadData("highMoney", true), "");  // nothing stored
}

TEST_F(SaveLoadDataTest, AnyDisagreementOfTheTwoCopiesReadsAsEmpty) {
  struct Case {
    const char* what;
    std::function<void(PrefStore&)> tamper;
  };
  const Case cases[] = {
      {"plain value edited", [](PrefStore& p) { p.SetString("moneyTotal", "9999"); }},
      {"check copy deleted", [](PrefStore& p) { p.DeleteKey("moneyTotalmh"); }},
      {"check copy edited", [](PrefStore& p) { p.SetString("moneyTotalmh", "abc"); }},
      {"plain value deleted", [](PrefStore& p) { p.DeleteKey("moneyTotal"); }},
      {"plain value stored as a number", [](PrefStore& p) { p.SetInt("moneyTotal", 125); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites both entries, so each case starts from a matching pair whatever the previous one
    // did.
    S::SaveData("moneyTotal", "125", true);
    c.tamper(store);
    // The same answer as for a key never stored, so a caller cannot tell the two apart.
    EXPECT_EQ(S::LoadData("moneyTotal", true), "");
    // The entries stay until the next save of the key overwrites both.
    S::SaveData("moneyTotal", "130", true);
    EXPECT_EQ(S::LoadData("moneyTotal", true), "130");
  }
}

TEST_F(SaveLoadDataTest, TextsWithCharactersOutsideTheTableSaveButNeverLoad) {
  S::SaveData("moneyTotal", "12+45", true);
  EXPECT_EQ(store.GetString("moneyTotal"), "12+45");
  // The '+' is dropped from the check copy, leaving 4 characters for a text of 5. It can therefore
  // not decipher back to "12+45", and the checked load answers empty.
  EXPECT_EQ(store.GetString("moneyTotalmh").size(), 4u);
  EXPECT_EQ(S::LoadData("moneyTotal", true), "");
  // The last literal is split because "\05" would be read as one octal escape; the length 3 keeps
  // the zero byte inside the string.
  const std::string texts[] = {"1 000", "Lẻ5", "$25", std::string("2\0" "5", 3)};
  for (const std::string& text : texts) {
    S::SaveData("highMoney", text, true);
    EXPECT_EQ(S::LoadData("highMoney", true), "") << text;
    EXPECT_EQ(S::LoadData("highMoney", false), text);
  }
}

TEST_F(SaveLoadDataTest, WithoutEncipheringOnlyThePlainValueIsWrittenAndRead) {
  S::SaveData("note", "Chẵn", false);
  EXPECT_EQ(store.saves, 1);
  EXPECT_FALSE(store.HasKey("notemh"));
  EXPECT_EQ(S::LoadData("note", false), "Chẵn");
}

TEST_F(SaveLoadDataTest, DeleteVarTakesBothCopiesDeleteAllVarEverything) {
  S::SaveData("moneyTotal", "125", true);
  S::SaveData("highMoney", "300", true);
  // Written straight to the store, to show that DeleteAllVar also clears entries SaveData never
  // made.
  store.SetInt("strLang", 1);
  S::DeleteVar("moneyTotal");
  EXPECT_FALSE(store.HasKey("moneyTotal"));
  EXPECT_FALSE(store.HasKey("moneyTotalmh"));
  EXPECT_EQ(S::LoadData("highMoney", true), "300");
  // The argument matches no entry, yet the whole store is emptied.
  S::DeleteAllVar("whatever");
  EXPECT_TRUE(store.List().empty());
}

// Not a fixture test, since the fixture would bind a store. Saving and deleting must simply return
// here.
TEST(SaveLoadDataNoStore, SavesAreDroppedAndLoadsAnswerEmpty) {
  testing::ProcessGlobalsScope globals(nullptr, nullptr);
  S::SaveData("moneyTotal", "125", true);
  S::DeleteVar("moneyTotal");
  S::DeleteAllVar("");
  EXPECT_EQ(S::LoadData("moneyTotal", true), "");
}

}  // namespace
}  // namespace tv
