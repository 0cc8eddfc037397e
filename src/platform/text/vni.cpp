#include "platform/text/vni.h"

#include <array>
#include <optional>

#include "platform/text/utf8.h"

namespace tv {

namespace {

enum Tone { kNoTone, kAcute, kGrave, kHook, kTilde, kDot };

// Each row is one vowel (with its vowel mark) in the six tones, in the order of Tone.
constexpr std::array<std::string_view, 24> kVowelRows = {
    "aáàảãạ", "ăắằẳẵặ", "âấầẩẫậ", "eéèẻẽẹ", "êếềểễệ", "iíìỉĩị",
    "oóòỏõọ", "ôốồổỗộ", "ơớờởỡợ", "uúùủũụ", "ưứừửữự", "yýỳỷỹỵ",
    "AÁÀẢÃẠ", "ĂẮẰẲẴẶ", "ÂẤẦẨẪẬ", "EÉÈẺẼẸ", "ÊẾỀỂỄỆ", "IÍÌỈĨỊ",
    "OÓÒỎÕỌ", "ÔỐỒỔỖỘ", "ƠỚỜỞỠỢ", "UÚÙỦŨỤ", "ƯỨỪỬỮỰ", "YÝỲỶỸỴ"};
// Row numbers within one case (uppercase rows are these + 12).
enum Row { kA, kABreve, kACirc, kE, kECirc, kI, kO, kOCirc, kOHorn, kU, kUHorn, kY };
constexpr int kRowsPerCase = 12;

struct Vowel {
  int row;   // 0..23
  int tone;  // Tone
};

const std::array<std::array<char32_t, 6>, 24>& VowelTable() {
  static const auto table = [] {
    std::array<std::array<char32_t, 6>, 24> t{};
    for (size_t r = 0; r < kVowelRows.size(); ++r) {
      auto cps = DecodeUtf8(kVowelRows[r]);
      for (size_t k = 0; k < 6 && k < cps.size(); ++k) t[r][k] = cps[k];
    }
    return t;
  }();
  return table;
}

std::optional<Vowel> FindVowel(char32_t cp) {
  const auto& t = VowelTable();
  for (int r = 0; r < 24; ++r)
    for (int k = 0; k < 6; ++k)
      if (t[r][k] == cp) return Vowel{r, k};
  return std::nullopt;
}

char32_t MakeVowel(int row, int tone) { return VowelTable()[row][tone]; }

// What a mark byte does: the vowel mark it adds (none, circumflex or breve) and its tone.
enum class VowelMark { None, Circumflex, Breve };
struct Mark {
  VowelMark vowelMark;
  int tone;
};

std::optional<Mark> FindMark(char32_t cp) {
  switch (cp) {
    // Tones alone: lowercase and uppercase forms.
    case 0xF9: case 0xD9: return Mark{VowelMark::None, kAcute};   // ù Ù
    case 0xF8: case 0xD8: return Mark{VowelMark::None, kGrave};   // ø Ø
    case 0xFB: case 0xDB: return Mark{VowelMark::None, kHook};    // û Û
    case 0xF5: case 0xD5: return Mark{VowelMark::None, kTilde};   // õ Õ
    case 0xEF: case 0xCF: return Mark{VowelMark::None, kDot};     // ï Ï
    // Circumflex, alone and with each tone (on a, e, o).
    case 0xE2: case 0xC2: return Mark{VowelMark::Circumflex, kNoTone};  // â Â
    case 0xE1: case 0xC1: return Mark{VowelMark::Circumflex, kAcute};   // á Á
    case 0xE0: case 0xC0: return Mark{VowelMark::Circumflex, kGrave};   // à À
    case 0xE5: case 0xC5: return Mark{VowelMark::Circumflex, kHook};    // å Å
    case 0xE3: case 0xC3: return Mark{VowelMark::Circumflex, kTilde};   // ã Ã
    case 0xE4: case 0xC4: return Mark{VowelMark::Circumflex, kDot};     // ä Ä
    // Breve, alone and with each tone (on a).
    case 0xEA: case 0xCA: return Mark{VowelMark::Breve, kNoTone};  // ê Ê
    case 0xE9: case 0xC9: return Mark{VowelMark::Breve, kAcute};   // é É
    case 0xE8: case 0xC8: return Mark{VowelMark::Breve, kGrave};   // è È
    case 0xFA: case 0xDA: return Mark{VowelMark::Breve, kHook};    // ú Ú
    case 0xFC: case 0xDC: return Mark{VowelMark::Breve, kTilde};   // ü Ü
    case 0xEB: case 0xCB: return Mark{VowelMark::Breve, kDot};     // ë Ë
    default: return std::nullopt;
  }
}

// Letters VNI writes as one byte of their own.
char32_t StandaloneLetter(char32_t cp) {
  switch (cp) {
    case 0xF4: return U'ơ';
    case 0xD4: return U'Ơ';
    case 0xF6: return U'ư';
    case 0xD6: return U'Ư';
    case 0xF1: return U'đ';
    case 0xD1: return U'Đ';
    case 0xED: return U'í';
    case 0xCD: return U'Í';
    case 0xEC: return U'ì';
    case 0xCC: return U'Ì';
    case 0xE6: return U'ỉ';
    case 0xC6: return U'Ỉ';
    case 0xF3: return U'ĩ';
    case 0xD3: return U'Ĩ';
    case 0xF2: return U'ị';
    case 0xD2: return U'Ị';
    default: return cp;
  }
}

// The vowel `v` with `mark` put on it, or nothing when the mark cannot sit there (a tone on a
// vowel that already has one, a circumflex on anything but a plain a, e, o, a breve off a).
std::optional<char32_t> ApplyMark(Vowel v, Mark mark) {
  if (v.tone != kNoTone) return std::nullopt;
  const int caseBase = v.row >= kRowsPerCase ? kRowsPerCase : 0;
  const int row = v.row - caseBase;
  int newRow = row;
  switch (mark.vowelMark) {
    case VowelMark::None:
      break;
    case VowelMark::Circumflex:
      if (row == kA) newRow = kACirc;
      else if (row == kE) newRow = kECirc;
      else if (row == kO) newRow = kOCirc;
      else return std::nullopt;
      break;
    case VowelMark::Breve:
      if (row != kA) return std::nullopt;
      newRow = kABreve;
      break;
  }
  return MakeVowel(caseBase + newRow, mark.tone);
}

}  // namespace

std::string DecodeVni(std::string_view vniText) {
  const std::vector<char32_t> in = DecodeUtf8(vniText);
  std::vector<char32_t> out;
  out.reserve(in.size());
  // Only a letter read as a letter takes a mark: a mark byte left standing as its Latin-1
  // character ("â" with nothing under it) never becomes a base itself.
  bool lastIsLetter = false;
  for (char32_t cp : in) {
    if (auto mark = FindMark(cp); mark && lastIsLetter) {
      if (auto vowel = FindVowel(out.back())) {
        if (auto marked = ApplyMark(*vowel, *mark)) {
          out.back() = *marked;
          continue;
        }
      }
    }
    lastIsLetter = !FindMark(cp);
    out.push_back(StandaloneLetter(cp));
  }
  return EncodeUtf8(out);
}

std::string ToDisplayText(std::string_view text, TextEncoding encoding) {
  return encoding == TextEncoding::Vni ? DecodeVni(text) : std::string(text);
}

}  // namespace tv
