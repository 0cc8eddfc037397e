#include "table/first_turn_hint.h"

#include <nlohmann/json.hpp>

#include "flow/drop_down.h"
#include "flow/modules.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "table/game_main.h"

namespace tv {

const std::string& FirstTurnHint::TextFor(Language language) {
  static const std::string english = "Hold on EVEN or ODD to stake · shake · drag the bowl away";
  static const std::string vietnamese = "Giữ trên CHẴN hoặc LẺ để đặt tiền · xóc · kéo bát ra";
  return InLanguage(language, english, vietnamese);
}

bool FirstTurnHint::shown() const { return line && line->activeSelf(); }

void FirstTurnHint::Start() {
  PrefStore* prefs = engine().Get<PrefStore>();
  const bool seen = prefs && prefs->GetInt(kSeenKey, 0) == 1;
  // With friends nothing is staked: the hint is for the table against the computer.
  if (label) label->text = TextFor(Modules::language());
  wanted_ = !seen && GameMain::isPlayWithCom;
  if (line) line->SetActive(wanted_ && !DropDown::isOpen);
}

void FirstTurnHint::Update() {
  if (!wanted_ || !line) return;
  const GameMain* table = GameMain::instance.get();
  if (table && table->resultShown()) {
    // The first result: the player has staked, shaken and lifted once; the hint has done its work.
    if (PrefStore* prefs = engine().Get<PrefStore>()) prefs->SetInt(kSeenKey, 1);
    wanted_ = false;
  }
  // The "$ +" drop-down unfolds its reward button into the hint's row: the hint steps aside.
  const bool show = wanted_ && !DropDown::isOpen;
  if (line->activeSelf() != show) line->SetActive(show);
}

void FirstTurnHint::DumpState(nlohmann::json& out) const {
  nlohmann::json& hint = out["firstTurnHint"];
  hint["shown"] = shown();
  if (!shown()) return;
  hint["text"] = label ? label->text : "";
  Rect r;
  if (const UISystem* ui = engine().Get<UISystem>(); ui && ui->ScreenRect(line, r))
    hint["rect"] = {r.x, r.y, r.width, r.height};
}

}  // namespace tv
