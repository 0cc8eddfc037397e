// GameMain: the table's part of the state dump (--dump-state), from which scripts are written.
#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"
#include "flow/box_protocol.h"
#include "table/game_main.h"
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

namespace {
nlohmann::json Vec(Vec3 v) { return {v.x, v.y, v.z}; }

// A null object gives a JSON null, so a caller may pass on a lookup that found nothing. The screen
// key is left out while there is no main camera; world and active are still written. The active
// value is the state in the hierarchy, so an object under a switched-off parent reads false.
nlohmann::json Place(const Engine& e, const GameObject* o) {
  nlohmann::json j;
  if (!o) return j;
  const Vec3 world = o->transform().position();
  j["world"] = Vec(world);
  if (Camera* cam = Camera::main()) {
    const Vec3 s = cam->WorldToScreenPoint(world);
    j["screen"] = {s.x, s.y};
  }
  j["active"] = o->activeInHierarchy();
  return j;
}
}  // namespace

void GameMain::DumpState(nlohmann::json& out) const {
  out["mode"] = isPlayWithCom ? "computer" : "friends";
  out["wallet"] = _moneyTotal;
  out["stakeEven"] = _setLeft;
  out["stakeOdd"] = _setRight;
  out["notesEven"] = notesEven();
  out["notesOdd"] = notesOdd();
  out["noteValue"] = _moneyBet;
  out["countSeed"] = turn._countSeed;
  // With no result the entry is a JSON null, not an empty string. Both arms are wrapped as json
  // because a conditional needs one common type.
  out["result"] = shownResult.empty() ? nlohmann::json(nullptr) : nlohmann::json(shownResult);
  out["resultText"] = textResuilt->text;
  out["resultPanel"] = resultPanelShown() ? "shown" : "hidden";
  out["notice"] = notice().empty() ? nlohmann::json(nullptr) : nlohmann::json(notice());
  // The sealed turn shows its whole commitment and never its seed; the seed of a turn is shown
  // only once its result is out, as the revealed turn.
  out["sealed"] = fair.sealed() ? nlohmann::json{{"turn", fair.nonce},
                                                 {"commitment", ToHex(fair.commitment)},
                                                 {"clientSeed", fair.clientSeed}}
                                : nlohmann::json(nullptr);
  out["revealed"] = revealed.revealed ? nlohmann::json{{"turn", revealed.nonce},
                                                       {"commitment", ToHex(revealed.commitment)},
                                                       {"seed", ToHex(revealed.serverSeed)},
                                                       {"clientSeed", revealed.clientSeed}}
                                      : nlohmann::json(nullptr);
  // The side-bet spots while they are on, each with its rectangle on the screen, and their stakes.
  nlohmann::json spots = nlohmann::json::array(), sideStakes = nlohmann::json::object();
  // The stake is written ahead of the test on sideBets_, so sideStakes has an entry for each spot
  // even with the setting off, while sideBets is then an empty array.
  for (int i = 0; i < side_bets::kSpots; ++i) {
    const size_t k = static_cast<size_t>(i);
    sideStakes[side_bets::kNames[k]] = _setSide[k];
    if (!sideBets_) continue;
    nlohmann::json spot{{"name", side_bets::kNames[k]}, {"notes", notesOnSpot(i)}, {"odds", side_bets::kOdds[k]},
                        {"count", side_bets::kCounts[k]}};
    if (Camera* cam = Camera::main()) {
      const Vec3 c = sideSpots[k]->transform().position();
      // The spot lies flat, so the y of its two-dimensional size is its depth along the world's z.
      const Vec3 half(sideSpotSize.x / 2, 0, sideSpotSize.y / 2);
      // The bounds start inside out, so the first corner replaces all four. In perspective the
      // projected corners need not form an upright rectangle; the result is the upright box round
      // them. Corners with x at 100, 110, 190 and 200 give x0 = 100 and x1 = 200.
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (float dx : {-half.x, half.x})
        for (float dz : {-half.z, half.z}) {
          const Vec3 s = cam->WorldToScreenPoint(Vec3(c.x + dx, c.y, c.z + dz));
          x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
        }
      // Stored as x, y, width and height: an x range of 100 to 200 is written as 100 with a width
      // of 100.
      spot["rect"] = {x0, y0, x1 - x0, y1 - y0};
    }
    spots.push_back(spot);
  }
  out["sideBets"] = spots;
  out["sideStakes"] = sideStakes;
  out["notSavedShown"] = textNotSaved->gameObject()->activeInHierarchy();
  out["notSavedText"] = textNotSaved->text;
  const float d2 = BowlDistanceSq(bowlObject->transform().position());
  // isBowl is tested first, so a lifted bowl reads "lifted" wherever it is; the squared distance
  // decides only between the other two.
  out["bowl"] = isBowl ? "lifted" : (IsBowlOverPlate(d2) ? "covered" : "aside");
  // The hand is shaking the covered bowl: a press on it lifts nothing until the shake is over.
  out["bowlShaking"] = _MeshShockAni && _MeshShockAni->GetCurrentStateName() == table::kPlateBowlShock;
  // The keys repeat the fields' spelling letter for letter, and a script that reads them depends
  // on it.
  out["flags"] = {
      {"isAvailibleShock", isAvailibleShock},
      {"isResetPos", turn.isResetPos},
      {"isWatingResuilt", turn.isWatingResuilt},
      {"isCountSeed", turn.isCountSeed},
      {"isShowResuilt", turn.isShowResuilt},
      {"isBowl", isBowl},
      {"isBetting", isBetting},
      {"isHoldBet", isHoldBet},
      {"isHand", isHand},
      {"isChagingBet", isChagingBet},
      {"wasChangeValue", turn.wasChangeValue},
      {"turnSeen", turn.seen},
      {"checkDoubleClick", checkDoubleClick},
      {"isDoubleClick", isDoubleClick},
  };
  out["labels"] = {
      {"moneyTotal", moneyTotal->text},
      {"moneyLeft", moneyLeft->text},
      {"moneyRight", moneyRight->text},
  };
  nlohmann::json boxes = nlohmann::json::array();
  for (GameObject* b : listBox) {
    if (!b->activeInHierarchy()) continue;
    const Animator* ani = b->GetComponent<Animator>();
    // A box with no Animator is judged by an empty state name.
    const std::string state = ani ? ani->GetCurrentStateName() : "";
    if (!box::IsClosed(state)) boxes.push_back(b->name());  // open, opening or closing
  }
  out["openBoxes"] = boxes;
  nlohmann::json objects;
  objects["bowl"] = Place(engine(), bowlObject);
  const GameObject* seeds[] = {m1Object, m2Object, m3Object, m4Object};
  for (int i = 0; i < 4; ++i) {
    nlohmann::json s = Place(engine(), seeds[i]);
    // Place has already made s an object, so the angles join its other keys. The seeds are used
    // without a null test here because CheckWiring lists all four.
    s["euler"] = Vec(seeds[i]->transform().eulerAngles());
    objects["seed" + std::to_string(i + 1)] = s;
  }
  // Place turns a null from either tag lookup into a null entry.
  objects["hand"] = Place(engine(), engine().FindWithTag(table::kTagHand));
  objects["mat"] = Place(engine(), engine().FindWithTag(table::kTagMat));
  out["objects"] = objects;
}

}  // namespace tv
