#pragma once
// Combobox: a drop-down list of phone-card and game-card brands with a label showing the choice.
// The list's own button sends "HideShow", each entry its name; choosing an entry shuts the list,
// shows the name and keeps the brand's code in card_id (one for the whole process).
//
// List states: shut (parentObject inactive) -> "ComboboxShow" -> open -> "ComboboxHide" -> hiding
// (active, looked at every 0.25 s by HideCombobox) -> "ComboboxHideIdle" -> shut again.
#include <string>

#include "platform/core/component.h"

namespace tv {

class Animator;
class Text;

class Combobox : public Component {
  TV_COMPONENT(Combobox)
 public:
  // Scene references.
  Animator* _comboboxAni = nullptr;
  GameObject* parentObject = nullptr;
  Text* _labelSelected = nullptr;

  /// Code of the entry chosen last, for the whole process ("" until one is chosen).
  static std::string card_id;

  void Start() override;
  void OnClickButton(const std::string& nameCLick);
  /// Writes `textLabel` into the label; a null text leaves the label alone.
  void ChangeLabel(const char* textLabel);
  void ChangeLabel(const std::string& textLabel) { ChangeLabel(textLabel.c_str()); }
  Routine HideCombobox();

  /// The code of an entry name ("Vcoin" -> "VTC"), or nullptr when the name is no entry.
  static const char* CodeOf(const std::string& entry);
  /// The entry names in list order.
  static const char* const* Entries(int& count);

  void DumpState(nlohmann::json& out) const override;
};

}  // namespace tv
