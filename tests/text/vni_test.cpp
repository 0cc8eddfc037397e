#include <gtest/gtest.h>

#include "platform/text/utf8.h"
#include "platform/text/vni.h"

namespace tv {
namespace {

struct VniCase {
  const char* vni;
  const char* unicode;
};

// Each word shows one mark (or one letter VNI writes on its own); the VNI side is written with
// the Latin-1 characters of the VNI bytes.
const VniCase kWords[] = {
    {"Leû", "Lẻ"},            // hook above
    {"Chaün", "Chẵn"},        // breve with tilde
    {"Caù", "Cá"},            // acute
    {"Gaø", "Gà"},            // grave
    {"Ngaõ", "Ngã"},          // tilde
    {"Ñaïi hoïc", "Đại học"}, // đ, dot below
    {"Tieáng Vieät", "Tiếng Việt"},  // circumflex with acute, with dot below
    {"Hoà Chí Minh", "Hồ Chí Minh"}, // circumflex with grave; í written whole
    {"Ñöôøng", "Đường"},      // ư and ơ written whole, grave on ơ
    {"Meï", "Mẹ"},
    {"caân", "cân"},          // circumflex alone
    {"nhaåy", "nhẩy"},        // circumflex with hook
    {"nhaãn", "nhẫn"},        // circumflex with tilde
    {"chaên", "chăn"},        // breve alone
    {"aén", "ắn"},            // breve with acute
    {"aèn", "ằn"},            // breve with grave
    {"aún", "ẳn"},            // breve with hook
    {"aëc", "ặc"},            // breve with dot below
    {"ôû", "ở"},              // hook on ơ
    {"öù", "ứ"},              // acute on ư
    {"ìæóò", "ìỉĩị"},         // the other whole i's
    {"Kyû luïc", "Kỷ lục"},
    {"HUÛY", "HỦY"},          // uppercase marks
    {"ÑÖÔÏC", "ĐƯỢC"},
    {"VIEÄT NAM", "VIỆT NAM"},
    {"CHAÜN LEÛ", "CHẴN LẺ"},
    {"AÊ AÉ AÈ AÚ AÜ AË", "Ă Ắ Ằ Ẳ Ẵ Ặ"},
    {"AÂ AÁ AÀ AÅ AÃ AÄ", "Â Ấ Ầ Ẩ Ẫ Ậ"},
    {"ÍÌÆÓÒ", "ÍÌỈĨỊ"},
    {"Odd", "Odd"},           // ASCII passes through
    {"$25 <b>x</b>", "$25 <b>x</b>"},
};

TEST(Vni, DecodesWords) {
  for (const auto& c : kWords) EXPECT_EQ(DecodeVni(c.vni), c.unicode) << c.vni;
}

TEST(Vni, MarksThatCannotSitStayLatin1) {
  const VniCase cases[] = {
      {"û", "û"},      // nothing before it
      {"bû", "bû"},    // not a vowel
      {"uâ", "uâ"},    // circumflex only goes on a, e, o
      {"oê", "oê"},    // breve only goes on a
      {"aùù", "áù"},   // a second tone does not stack
      {"ââ", "ââ"},    // a mark left standing is no base for the next one
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeVni(c.vni), c.unicode) << c.vni;
}

TEST(Vni, RawLatin1BytesDecodeLikeTheirUtf8Form) {
  EXPECT_EQ(DecodeVni("Le\xFB"), "Lẻ");
  EXPECT_EQ(DecodeVni("Cha\xFCn"), "Chẵn");
}

TEST(Vni, EncodingSwitch) {
  EXPECT_EQ(ToDisplayText("Leû", TextEncoding::Vni), "Lẻ");
  EXPECT_EQ(ToDisplayText("Leû", TextEncoding::Unicode), "Leû");
}

TEST(Utf8, RoundTripAndBadBytes) {
  const std::string s = "aẻ😀";
  EXPECT_EQ(DecodeUtf8(s), (std::vector<char32_t>{U'a', U'ẻ', U'😀'}));
  EXPECT_EQ(EncodeUtf8(DecodeUtf8(s)), s);
  // Truncated sequence, overlong form and a lone continuation byte come through byte by byte.
  EXPECT_EQ(DecodeUtf8("\xE1\xBA"), (std::vector<char32_t>{0xE1, 0xBA}));
  EXPECT_EQ(DecodeUtf8("\xC0\xAF"), (std::vector<char32_t>{0xC0, 0xAF}));
  EXPECT_EQ(DecodeUtf8("\x80z"), (std::vector<char32_t>{0x80, U'z'}));
}

}  // namespace
}  // namespace tv
