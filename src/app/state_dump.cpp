/*
 * Builds one JSON object by asking the engine and its parts in turn, running no frame. Components
 * write straight into the top-level object after scene, time and frames, and the later sections go
 * into that same object, so a key a component shares with one of them is replaced or extended.
 * Sections whose service is absent are left out.
 */
#include "app/state_dump.h"

#include "app/screen_layout.h"

#include "ads/consent/consent.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/input/script_source.h"
#include "platform/services/device.h"
#include "platform/ui/ui_system.h"

namespace tv {

nlohmann::json DumpState(const Engine& engine) {
  nlohmann::json out = nlohmann::json::object();
  out["scene"] = engine.activeScene();
  out["time"] = engine.time().time;
  out["frames"] = engine.time().frameCount;
  for (const auto& obj : engine.objects()) {
    // An object may still be listed while its destruction is pending, so it is skipped like an
    // inactive one.
    if (obj->destroyRequested() || !obj->activeInHierarchy()) continue;
    for (const auto& c : obj->components())
      if (c->isActiveAndEnabled()) c->DumpState(out);
  }
  if (const UISystem* ui = engine.Get<UISystem>()) {
    ui->DumpButtons(out["buttons"]);
    ui->DumpTexts(out["texts"]);
  }
  // Has to follow the UI's dumps, because it marks their entries and adds to the same texts.
  AddLayoutFacts(engine, out);
  out["screenSize"] = {engine.screen().width, engine.screen().height};
  if (const ConsentService* consent = engine.Get<ConsentService>()) {
    consent->DumpState(out["consent"]);
    out["consent"]["gathering"] = consent->gathering();
  }
  out["orientation"] = ToString(engine.screen().orientation);
  out["screen"] = {{"width", engine.screen().width},
                   {"height", engine.screen().height},
                   {"fullScreen", engine.screen().fullScreen}};
  // How far a --script has played: events still to come, and whether it has played to its end.
  if (const InputSystem* input = engine.Get<InputSystem>())
    if (const auto* script = dynamic_cast<const ScriptSource*>(input->source()))
      out["script"] = {{"remaining", script->remaining()}, {"finished", script->finished()}};
  return out;
}

}  // namespace tv
