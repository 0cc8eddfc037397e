#pragma once
// ChangeLanguage: puts its object's text in the stored language when the object starts. Entry 0
// of listLang is English, entry 1 Vietnamese; "[/n]" in a value becomes a line break. The text is
// written only at start, so after a language change it follows once its scene loads again.
#include <string>
#include <vector>

#include "menu/input_language.h"
#include "platform/core/component.h"

namespace tv {

class Text;
class TextMesh;

class ChangeLanguage : public Component {
  TV_COMPONENT(ChangeLanguage)
 public:
  /// The object's text per language number (scene data).
  std::vector<InputLanguage> listLang;
  /// Found at start on the object itself; either may be missing.
  TextMesh* textMesh = nullptr;
  Text* textScript = nullptr;

  void Start() override;

  /// `value` with every "[/n]" replaced by a line break.
  static std::string WithLineBreaks(const std::string& value);
};

}  // namespace tv
