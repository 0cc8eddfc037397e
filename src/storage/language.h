#pragma once
// The player's language, as the menu sets it and the store keeps it, and the shape of the game's
// text tables.
//
// A table of texts is a struct of Phrase fields, one table a language, each built with designated
// initialisers in the order the fields are declared:
//
//   static const TableTexts english{.odd = "Odd", .even = "Even", ...};
//
// A Phrase has no empty default, so a table that leaves a text out does not compile, and the
// compiler refuses designators out of the declared order, so two texts cannot trade places
// unseen. A new text is a new field, and every table of the struct must then give it.
#include <string>
#include <utility>

namespace tv {

/// The languages of the game's texts; the number is what Modules and the store hold.
enum class Language : int { English = 0, Vietnamese = 1 };

/// A stored or set language number as a language: 1 is Vietnamese, any other value English.
constexpr Language LanguageOf(int number) { return number == 1 ? Language::Vietnamese : Language::English; }

/// One text of a table: a string that must be given (see the top of this file).
struct Phrase : std::string {
  Phrase() = delete;
  Phrase(const char* text) : std::string(text) {}  // NOLINT: built from literals in the tables
  Phrase(std::string text) : std::string(std::move(text)) {}  // NOLINT
};

/// Of two things written for the two languages (texts, tables of texts), the one in `language`.
template <typename T>
const T& InLanguage(Language language, const T& english, const T& vietnamese) {
  return language == Language::Vietnamese ? vietnamese : english;
}

}  // namespace tv
