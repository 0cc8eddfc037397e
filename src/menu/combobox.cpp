/*
 * Drives a drop-down list by command strings and remembers the code of the chosen brand.
 * OnClickButton opens the list at once, but shuts it in two steps: it fires the hide trigger, then
 * HideCombobox waits for the animation before it deactivates the list. An entry's name goes
 * through CodeOf, which also tells entries apart from unknown commands.
 */
#include "menu/combobox.h"

#include <nlohmann/json.hpp>

#include "menu/menu_protocol.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace tv {

std::string Combobox::card_id;

namespace {
struct Entry {
  const char* name;
  const char* code;
};
constexpr Entry kEntries[] = {{"Viettel", "VIETTEL"}, {"Mobifone", "MOBI"}, {"Vinaphone", "VINA"},
                              {"Vietnammobile", "VNM"}, {"Vcoin", "VTC"},    {"Gate", "GATE"}};
// Repeats the names of kEntries because Entries hands out a plain array of strings; a brand added
// to one table must be added to the other.
constexpr const char* kNames[] = {"Viettel", "Mobifone", "Vinaphone", "Vietnammobile", "Vcoin", "Gate"};
}  // namespace

const char* Combobox::CodeOf(const std::string& entry) {
  for (const Entry& e : kEntries)
    if (entry == e.name) return e.code;
  // OnClickButton relies on this null to ignore names that are no entry.
  return nullptr;
}

const char* const* Combobox::Entries(int& count) {
  count = static_cast<int>(std::size(kNames));
  return kNames;
}

void Combobox::Start() {
  if (parentObject) parentObject->SetActive(false);  // the list starts shut
}

void Combobox::OnClickButton(const std::string& nameCLick) {
  using namespace menu_protocol;
  if (nameCLick == "HideShow") {
    if (!parentObject) return;
    if (parentObject->activeSelf()) {
      if (_comboboxAni) _comboboxAni->SetTrigger(kComboboxHide);
      // The list has to stay active while its hide animation plays, so the coroutine deactivates
      // it later.
      StartCoroutine(HideCombobox());
    } else {
      parentObject->SetActive(true);
      if (_comboboxAni) _comboboxAni->SetTrigger(kComboboxShow);
    }
  } else if (nameCLick == "Hide") {
    if (parentObject && parentObject->activeSelf()) {
      if (_comboboxAni) _comboboxAni->SetTrigger(kComboboxHide);
      StartCoroutine(HideCombobox());
    }
  } else if (const char* code = CodeOf(nameCLick)) {
    // Reuses the toggle: an entry is pressed while the list is open, so this shuts it.
    OnClickButton("HideShow");
    ChangeLabel(nameCLick);
    card_id = code;
  }
}

void Combobox::ChangeLabel(const char* textLabel) {
  if (textLabel && _labelSelected) _labelSelected->text = textLabel;
}

Routine Combobox::HideCombobox() {
  // Without an animator the loop ends at once and the list is shut without a wait. With one, the
  // list can stay active for up to about 0.25 s after the idle state is reached.
  while (parentObject && parentObject->activeSelf() && _comboboxAni &&
         _comboboxAni->GetCurrentStateName() != menu_protocol::kComboboxHideIdle)
    co_await WaitForSeconds{0.25f};
  if (parentObject) parentObject->SetActive(false);
  // A second "Hide" fired while the list was hiding must not shut it again at its next opening.
  if (_comboboxAni) _comboboxAni->ResetTrigger(menu_protocol::kComboboxHide);
}

void Combobox::DumpState(nlohmann::json& out) const {
  out["combobox"] = {{"open", parentObject && parentObject->activeSelf()},
                     {"label", _labelSelected ? _labelSelected->text : ""},
                     {"card_id", card_id},
                     {"state", _comboboxAni ? _comboboxAni->GetCurrentStateName() : ""}};
}

}  // namespace tv
