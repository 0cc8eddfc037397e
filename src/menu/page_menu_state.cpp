// PageMenu: the menu's part of the state dump (--dump-state), from which scripts are written.
#include <nlohmann/json.hpp>

#include "menu/combobox.h"
#include "menu/page_menu.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/prefs/pref_store.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"
#include "storage/stored_keys.h"

namespace tv {

namespace {

// An object that is null or has no Animator gives an empty string, so the dump keeps the field
// either way.
std::string StateOf(const GameObject* o) {
  const Animator* a = o ? o->GetComponent<Animator>() : nullptr;
  return a ? a->GetCurrentStateName() : "";
}

/// The screen rectangle [x, y, width, height] (pixels, origin bottom-left) round a 3D button's
/// collider box, and its centre, where a script taps it.
nlohmann::json ScreenRect(const GameObject* o) {
  // Without a main camera or a box collider the result is JSON null: the button is still listed by
  // name, but has no place to tap.
  Camera* cam = Camera::main();
  const BoxCollider* box = o->GetComponent<BoxCollider>();
  if (!cam || !box) return nullptr;
  const Vec3 half = box->size() * 0.5f;
  // The bounds start inside out, so the first corner replaces both of them.
  Vec2 lo(1e9f), hi(-1e9f);
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose the sign on each axis: i = 5 (binary 101) is +x, -y, +z. All
    // eight corners are needed because a turned box seen by the camera can have any of them
    // outermost.
    const Vec3 corner = box->center() + Vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    // The collider's centre and size are in the object's own space, hence the step to world space
    // before the screen.
    const Vec3 s = cam->WorldToScreenPoint(o->transform().TransformPoint(corner));
    lo = glm::min(lo, Vec2(s));
    hi = glm::max(hi, Vec2(s));
  }
  // Projected on its own, not taken as the middle of the rectangle: under perspective the two can
  // differ, and this is the point that lies over the box's centre.
  const Vec3 c = cam->WorldToScreenPoint(o->transform().TransformPoint(box->center()));
  // Corners lo (100, 200) and hi (180, 240) give the rectangle [100, 200, 80, 40].
  return {{"rect", {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}}, {"center", {c.x, c.y}}};
}

}  // namespace

// Reads state without changing it, gathers everything in a local object and adds it to the dump
// under the single key "menu" at the end.
void PageMenu::DumpState(nlohmann::json& out) const {
  nlohmann::json m;
  m["language"] = Modules::GetLanguage();
  // The language the controller last loaded, beside the one Modules holds, so that a difference
  // between them shows.
  m["languageShown"] = language;
  m["volumeA"] = Modules::volumeA;
  m["volumeB"] = Modules::volumeB;
  m["inforClick"] = inforClick;
  m["indexPageInfor"] = indexPageInfor;
  m["backdrop"] = StateOf(backgroundBlur);
  // Null means the preferences were not resolved, which a script can tell from a counter of 0.
  m["countRate"] = svc.prefs ? nlohmann::json(svc.prefs->GetInt(stored::kCountRate, 0)) : nlohmann::json(nullptr);
  m["rateCheck"] = rateCheck;
  m["music"] = {{"playing", audioBackground && audioBackground->isPlaying()},
                {"volume", audioBackground ? audioBackground->volume : 0}};
  // Created as an empty object and an empty array, so a menu without boxes dumps {} and [] and not
  // null.
  nlohmann::json boxes = nlohmann::json::object();
  nlohmann::json open = nlohmann::json::array();
  for (const GameObject* box : goList) {
    if (!box) continue;
    boxes[box->name()] = {{"active", box->activeSelf()}, {"state", StateOf(box)}};
    if (box->activeSelf()) open.push_back(box->name());
  }
  m["boxes"] = boxes;
  m["activeBoxes"] = open;
  // The working copies are refilled when the box opens, so they are dumped only while it is
  // active; otherwise the key is absent.
  if (settingBox && settingBox->activeSelf())
    m["settings"] = {{"aSound", aSound}, {"aSoundC", aSoundC}, {"bSound", bSound}, {"bSoundC", bSoundC},
                     {"typeDis", typeDis}, {"typeDisC", typeDisC}, {"language", language},
                     {"languageC", languageC}, {"fullScreenC", fullScreenC}, {"sideBetsC", sideBetsC}};
  nlohmann::json pages = nlohmann::json::array();
  // A null page is written as false and not skipped, so positions here match indexPageInfor.
  for (const GameObject* p : listPageInfor) pages.push_back(p && p->activeSelf());
  m["pages"] = pages;
  nlohmann::json labels = nlohmann::json::object();
  // A missing label and a label with empty text both come out as an empty string.
  auto ui = [&](const char* name, const Text* t) { labels[name] = t ? t->text : ""; };
  auto mesh = [&](const char* name, const GameObject* o) {
    const TextMesh* t = o ? o->GetComponent<TextMesh>() : nullptr;
    labels[name] = t ? t->text : "";
  };
  ui("textTitleSet", textTitleSet), ui("textBOkSet", textBOkSet), ui("textBCanSet", textBCanSet);
  ui("textTitleASound", textTitleASound), ui("textTitleBSound", textTitleBSound), ui("textTitleLang", textTitleLang);
  ui("textTitleTypeDis", textTitleTypeDis), ui("textASound", textASound), ui("textBSound", textBSound);
  ui("textLanguage", textLanguage), ui("textTypeDis", textTypeDis);
  ui("textTitleFullScreen", textTitleFullScreen), ui("textFullScreen", textFullScreen);
  ui("textTitleSideBets", textTitleSideBets), ui("textSideBets", textSideBets);
  ui("textTitleQuit", textTitleQuit), ui("textBOkQuit", textBOkQuit), ui("textBCanQuit", textBCanQuit);
  ui("textContentQuit", textContentQuit), ui("textTitleInfor", textTitleInfor), ui("textBOkInfor", textBOkInfor);
  ui("textBCanInfor", textBCanInfor), ui("textContentInfor0", textContentInfor0);
  ui("textContentInfor1", textContentInfor1), ui("textContentInfor2", textContentInfor2);
  ui("textTitleMMoney", textTitleMMoney), ui("textBOKMMoney", textBOKMMoney);
  mesh("textBPlayFriend", textBPlayFriend), mesh("textBPlayComputer", textBPlayComputer);
  mesh("textBSetting", textBSetting), mesh("textBInfor", textBInfor), mesh("textBQuit", textBQuit);
  mesh("textBOther", textBOther), mesh("textBRate", textBRate);
  labels["highMoneyEN"] = highMoneyEN ? highMoneyEN->text : "";
  labels["highMoneyVN"] = highMoneyVN ? highMoneyVN->text : "";
  m["labels"] = labels;
  m["titleLogo"] = titleLogoVN && titleLogoVN->activeSelf() ? "VN" : "EN";
  // The first material stands for the whole set, since UpdateMaterials takes every texture from
  // one list.
  m["dishTexture"] = !listMat.empty() && listMat[0] && listMat[0]->mainTexture ? listMat[0]->mainTexture->name() : "";
  // The 3D buttons: every object on a button layer with a collider.
  nlohmann::json buttons = nlohmann::json::object();
  // Entries are keyed by object name, the same name a press is recognised by; of two buttons
  // sharing a name, the later one is kept.
  for (const auto& o : engine().objects())
    if (o->activeInHierarchy() && !o->destroyRequested() && Modules::IsInLayerMask(o.get(), player) &&
        o->GetComponent<BoxCollider>())
      buttons[o->name()] = ScreenRect(o.get());
  m["buttons3d"] = buttons;
  out["menu"] = m;
}

}  // namespace tv
