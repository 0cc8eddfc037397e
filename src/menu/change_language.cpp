/*
 * Picks one entry of a per-object text list by the stored language number and writes it into
 * whichever text components the object has. Start does all the work and stores nothing back.
 */
#include "menu/change_language.h"

#include "menu/menu_protocol.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"

namespace tv {

std::string ChangeLanguage::WithLineBreaks(const std::string& value) {
  static const std::string kBreak = "[/n]";
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size();) {
    // Near the end of the value compare looks only at the characters left, so a cut-off "[/n" does
    // not match and is copied as it stands.
    if (value.compare(i, kBreak.size(), kBreak) == 0) {
      out += '\n';
      i += kBreak.size();
    } else {
      out += value[i++];
    }
  }
  return out;
}

void ChangeLanguage::Start() {
  textMesh = gameObject()->GetComponent<TextMesh>();
  textScript = gameObject()->GetComponent<Text>();
  PrefStore* prefs = engine().Get<PrefStore>();
  // Without a preference store, or with no language stored, entry 0 is used.
  const int index = prefs ? prefs->GetInt(menu_protocol::kKeyLang, 0) : 0;
  // A list without an entry for the language in force leaves the text as the scene set it.
  if (index < 0 || index >= static_cast<int>(listLang.size())) {
    Log::Warning("ChangeLanguage on \"" + gameObject()->name() + "\" has no text for language " + std::to_string(index));
    return;
  }
  const std::string text = WithLineBreaks(listLang[static_cast<size_t>(index)].value);
  if (textMesh) textMesh->text = text;
  if (textScript) textScript->text = text;
}

}  // namespace tv
