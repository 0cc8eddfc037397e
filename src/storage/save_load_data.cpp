/*
 * Keeps text values in the preference store, optionally beside an enciphered copy that must
 * decipher to the same text on loading. A save writes both rows in one transaction; a load reads
 * both and answers the text only when they match. Both directions take their shifts from
 * ViTriPhanTuKhoa and their key from khoaBiMat. SetStore has to come first: saves, loads and
 * deletes share one store pointer, which starts null.
 */
#include "storage/save_load_data.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace tv {

namespace {

PrefStore* g_store = nullptr;

constexpr int kTableSize = static_cast<int>(SaveLoadData::banKyTu.size());
constexpr const char* kCheckSuffix = SaveLoadData::kCheckSuffix;

PrefStore* StoreOrSay(const char* what, const std::string& varName) {
  if (!g_store) Log::Error(std::string("SaveLoadData: no preference store; ") + what + " \"" + varName + "\"");
  return g_store;
}

}  // namespace

void SaveLoadData::SetStore(PrefStore* store) { g_store = store; }
PrefStore* SaveLoadData::store() { return g_store; }

int SaveLoadData::IndexOf(char c) {
  const std::string_view one(&c, 1);
  for (int i = 0; i < kTableSize; ++i) {
    if (banKyTu[i] == one) return i;
  }
  return -1;
}

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(const std::string& chuoi, const std::string& khoa) {
  const size_t n = chuoi.size();
  const size_t m = khoa.size();
  std::vector<int> shifts(n, 0);
  if (m == 0) return shifts;

  // The key repeated from its start to the text's length (or cut to it).
  std::string k;
  k.reserve(n);
  while (k.size() < n) k.append(khoa, 0, std::min(m, n - k.size()));

  // w falls behind i once a key character is outside the table: the key "7?3" over three
  // characters gives the shifts 34, 59, 0.
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    const int j = IndexOf(k[i]);
    if (j >= 0) shifts[w++] = j;
  }
  return shifts;
}

std::string SaveLoadData::MaHoaVigenere(const std::string& banro, const std::string& khoa) {
  const std::vector<int> s = ViTriPhanTuKhoa(banro, khoa);
  std::string out;
  out.reserve(banro.size());
  for (size_t i = 0; i < banro.size(); ++i) {
    const int j = IndexOf(banro[i]);
    // The shift goes by position in the input, so a dropped character still uses up its own. '2'
    // at 48 with shift 34 gives 82 % 66 = 16, which is 'w'.
    if (j >= 0) out += banKyTu[(j + s[i]) % kTableSize];
  }
  return out;
}

std::string SaveLoadData::GiaiMaVigenere(const std::string& banma, const std::string& khoa) {
  const std::vector<int> s = ViTriPhanTuKhoa(banma, khoa);
  std::string out;
  out.reserve(banma.size());
  for (size_t i = 0; i < banma.size(); ++i) {
    const int j = IndexOf(banma[i]);
    if (j < 0) continue;
    int d = j - s[i];
    // Undoes the wrap: 'w' at 16 less 34 is -18, and adding 66 gives 48, '2' again.
    if (d < 0) d += kTableSize;
    out += banKyTu[d];
  }
  return out;
}

std::string SaveLoadData::KeyFromSetting(const char* setting) {
  if (!setting) return std::string(kDefaultKey);
  const std::string_view v(setting);
  bool ok = v.size() == 8;
  for (char c : v) ok = ok && c >= '0' && c <= '9';
  if (ok) return std::string(v);
  Log::Warning("SaveLoadData: TARVONA_SAVE_KEY must be 8 decimal digits; using the built-in key");
  return std::string(kDefaultKey);
}

const std::string& SaveLoadData::khoaBiMat() {
  // Initialised once, so copies written and checked in one run share a key even if the environment
  // changes.
  static const std::string key = KeyFromSetting(std::getenv("TARVONA_SAVE_KEY"));
  return key;
}

std::string SaveLoadData::MaHoa(const std::string& data) { return MaHoaVigenere(data, khoaBiMat()); }

bool SaveLoadData::SaveData(const std::string& varName, const std::string& data, bool MaHoa) {
  PrefStore* store = StoreOrSay("not saved", varName);
  if (!store) return false;
  Log::Trace("save " + varName + " " + data);
  // The value and its check copy go in one transaction, so a crash or a refused write never
  // leaves them disagreeing.
  const bool stored = store->Transaction([&] {
    store->SetString(varName, data);
    // The qualified name is needed because the bool parameter hides the function. A checked value
    // must hold only table characters: any other is dropped from the copy, and the pair then fails
    // its check on loading.
    if (MaHoa) store->SetString(varName + kCheckSuffix, SaveLoadData::MaHoa(data));
    return true;
  });
  store->Save();
  return stored;
}

std::string SaveLoadData::LoadData(const std::string& varName, bool MaHoa) {
  return LoadKnown(varName, MaHoa).value_or(std::string());
}

std::optional<std::string> SaveLoadData::LoadKnown(const std::string& varName, bool MaHoa) {
  PrefStore* store = StoreOrSay("not loaded", varName);
  if (!store) return std::string();
  bool known = true;
  auto read = [&](const std::string& key) {
    std::string v = store->GetString(key, "");
    // Asked right after each GetString, before another read can replace the state; one unreadable
    // row makes the whole answer unknown.
    known = known && store->lastRead() != ReadState::Unreadable;
    return v;
  };
  std::string plain = read(varName);
  if (plain.empty() && known && store->HasKey(varName)) {
    // Stored under another type (by hand, "--type int"): no value of this store, but never
    // dropped unseen.
    if (const auto e = store->Find(varName); e && e->type != PrefType::String)
      Log::Warning("SaveLoadData: \"" + varName + "\" is stored as a number (" + e->text +
                   "), not as text; it is not used");
  }
  if (MaHoa) {
    const std::string copy = read(varName + kCheckSuffix);
    // A missing copy deciphers to empty text, so a value without one is cleared, while two missing
    // rows agree as empty.
    if (GiaiMaVigenere(copy, khoaBiMat()) != plain) plain.clear();
  }
  if (!known) return std::nullopt;
  return plain;
}

void SaveLoadData::DeleteVar(const std::string& varName) {
  PrefStore* store = StoreOrSay("not deleted", varName);
  if (!store) return;
  store->DeleteKey(varName);
  // If only the first delete takes effect, the copy left alone still loads as empty.
  store->DeleteKey(varName + kCheckSuffix);
}

void SaveLoadData::DeleteAllVar(const std::string& varName) {
  PrefStore* store = StoreOrSay("not deleted", "*");
  if (store) store->DeleteAll();
}

}  // namespace tv
