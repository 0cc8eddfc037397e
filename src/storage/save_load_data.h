#pragma once
// SaveLoadData: the wallet and the high score are stored twice, once as plain text and once
// enciphered (a Vigenère-style shift over the character table below) under the key followed by
// "mh". A value is accepted on loading only when both copies agree, so a hand-edited wallet reads
// as missing and the table falls back to its default of $25.
//
// The table's order and the default key are part of the stored format: every file ever written
// depends on them. Never change either.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

class PrefStore;

class SaveLoadData {
 public:
  SaveLoadData() = delete;

  /// Added to a key to name its check copy ("moneyTotal" -> "moneyTotalmh").
  static constexpr const char* kCheckSuffix = "mh";

  /// The store every operation reads and writes; the app sets it at start (tests: a memory
  /// store). Without one, saves are dropped and loads answer empty, each with a log line.
  static void SetStore(PrefStore* store);
  static PrefStore* store();

  /// Stores `data` under `varName`, with `MaHoa` also its check copy under `varName` + "mh" (both
  /// in one transaction: either both are stored or neither), then flushes the store. Answers
  /// whether it was stored; a refused write keeps the old pair.
  static bool SaveData(const std::string& varName, const std::string& data, bool MaHoa);
  /// The stored text; empty when missing or, with `MaHoa`, when the check copy disagrees.
  static std::string LoadData(const std::string& varName, bool MaHoa);
  /// As LoadData, but nullopt when the store could not be read and holds nothing of the value
  /// (ReadState::Unreadable): then "empty" would be a guess, and nothing may be stored on it.
  static std::optional<std::string> LoadKnown(const std::string& varName, bool MaHoa);
  /// `data` enciphered under khoaBiMat().
  static std::string MaHoa(const std::string& data);
  /// Deletes `varName`, then `varName` + "mh".
  static void DeleteVar(const std::string& varName);
  /// Deletes every entry of the store, settings included; the argument is ignored.
  static void DeleteAllVar(const std::string& varName);

  // --- The cipher ---
  /// Shift for each position of `chuoi`: the table index of the key character used there, the key
  /// repeated (or cut) to the length of `chuoi`. Key characters outside the table are skipped and
  /// the remaining shifts move up, leaving zeros at the end. An empty key shifts nothing.
  static std::vector<int> ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa);
  /// Each table character moved forward by its shift; characters outside the table are dropped.
  static std::string MaHoaVigenere(const std::string& banro, const std::string& khoa);
  /// The reverse shift (the key is stretched to the length of `banma`).
  static std::string GiaiMaVigenere(const std::string& banma, const std::string& khoa);
  /// Position of `c` in banKyTu, or -1.
  static int IndexOf(char c);

  // --- Key and table ---
  /// The cipher key: the TARVONA_SAVE_KEY setting when it is 8 decimal digits, else kDefaultKey.
  /// Read once, at first use.
  static const std::string& khoaBiMat();
  /// The key a setting gives: `setting` when it is 8 decimal digits; kDefaultKey (with a log
  /// warning when a setting was given) otherwise.
  static std::string KeyFromSetting(const char* setting);
  static constexpr std::string_view kDefaultKey = "73915046";

  static constexpr std::array<std::string_view, 66> banKyTu = {
      "L", "o", "J", "n", "i", "M", "x", "d", "S", "t", "y",  //
      ".", "8", "H", "D", "Y", "w", "F", "l", "u", "A", "X",  //
      "6", "g", "b", "5", "h", ";", "0", "f", "B", "V", "z",  //
      "a", "7", "Z", "E", "O", "p", "s", "R", "N", "r", "q",  //
      "C", "4", "K", "-", "2", "W", "k", "9", "U", "j", "e",  //
      "1", "P", "Q", "c", "3", "I", ",", "G", "v", "T", "m",  //
  };
};

}  // namespace tv
