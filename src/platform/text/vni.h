#pragma once
// VNI-Windows, the legacy 8-bit Vietnamese font encoding: a vowel is written as its base letter
// followed by one mark byte (tone, vowel mark, or both in one byte), and ơ, ư, đ and the toned i's
// have bytes of their own. The bytes sit on Latin-1 code points ("Leû" is L, e, U+00FB hook above),
// which is how such texts appear in our UTF-8 sources. DecodeVni turns them into Unicode text with
// precomposed letters ("Leû" -> "Lẻ", "Chaün" -> "Chẵn").
#include <string>
#include <string_view>

namespace tv {

/// How a label's text is written: plain Unicode, or VNI to be decoded before layout.
enum class TextEncoding { Unicode, Vni };

/// Decodes VNI text (UTF-8 of the Latin-1 code points of the VNI bytes; raw 8-bit bytes are taken
/// as Latin-1 too) into UTF-8 with precomposed Vietnamese letters. A mark byte that has no vowel it
/// can sit on stays as its Latin-1 character. ASCII passes through unchanged.
std::string DecodeVni(std::string_view vniText);

/// The text a label shows: DecodeVni for Vni, the text itself for Unicode.
std::string ToDisplayText(std::string_view text, TextEncoding encoding);

}  // namespace tv
