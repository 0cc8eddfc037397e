#pragma once
// InputLanguage: one text of a ChangeLanguage list, edited in the scene. In `value` the four
// characters "[/n]" stand for a line break.
#include <string>
#include <utility>

namespace tv {

struct InputLanguage {
  InputLanguage(std::string idInput, std::string valueInput) : id(std::move(idInput)), value(std::move(valueInput)) {}
  /// A name for the entry that only the scene's author reads.
  std::string id;
  /// The text to show.
  std::string value;
};

}  // namespace tv
