// The other-games scene "ListApp": the studio's other games as cards, and the way back to the menu
// (the back key or the back button).
#include <string>

#include "assets/table_assets.h"
#include "menu/change_language.h"
#include "menu/other_games.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_main_parts_internal.h"
#include "scenes/scene_effects.h"
#include "scenes/scenes.h"

namespace tv {

// Builds the whole scene in one pass: camera, canvas, title, three cards and the back button. The
// OtherGames component on the canvas is the only logic; the back button calls its Back, and the
// page overlay built at the end is handed to it. Three local helpers make the nodes, panels and
// labels, and each label carries both languages, so no text is set directly here.
void BuildListAppScene(Engine& e) {
  const TableAssets& a = GetTableAssets();
  GameObject* cam = e.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color(0.12f, 0.07f, 0.05f, 1);

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<FitCanvasToScreen>();
  auto* games = canvas->AddComponent<OtherGames>();

  // The helpers capture by reference, which is fine only because they are called within this
  // function and never stored.
  auto node = [&](const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* o = e.CreateObject(name, &parent->transform());
    UIRect::Place(*o->AddComponent<UIRect>(), anchor, pos, size);
    return o;
  };
  auto panel = [&](GameObject* o, Color c) {
    auto* img = o->AddComponent<Image>();
    img->sprite = a.panel;
    img->type = ImageType::Sliced;
    img->border = SliceBorder{20, 20, 20, 20};
    // 20 / 16 = 1.25, which scales the 20-pixel border down to corners of 16.
    img->pixelsPerUnitMultiplier = 20.0f / 16;
    img->color = c;
    return img;
  };
  auto label = [&](GameObject* parent, int size, Color c, const std::string& en, const std::string& vi) {
    GameObject* o = e.CreateObject("Label", &parent->transform());
    UIRect::Stretch(*o->AddComponent<UIRect>(), 8);
    auto* t = o->AddComponent<Text>();
    t->fontSize = size;
    t->color = c;
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = FontStyle::Bold;
    // The label covers nearly all of its parent, so it must let presses through to the button
    // behind it.
    t->raycastTarget = false;
    o->AddComponent<ChangeLanguage>()->listLang = {InputLanguage("English", en), InputLanguage("Vietnamese", vi)};
    return t;
  };

  const Color cream(0.98f, 0.95f, 0.88f, 1), gold(1.0f, 0.84f, 0.45f, 1);
  GameObject* title = node("Title", canvas, Vec2(0.5f, 1), Vec2(0, -52), Vec2(600, 76));
  Text* heading = label(title, 34, gold, "MORE GAMES FROM ORVIK STUDIO", "TRÒ CHƠI KHÁC CỦA ORVIK STUDIO");
  // One line on every screen: smaller where the width cannot hold it at full size.
  heading->resizeTextForBestFit = true;
  heading->resizeTextMinSize = 20;
  // The same 34 that was passed to label, so the heading can shrink as far as 20 but never outgrow
  // its design size.
  heading->resizeTextMaxSize = 34;

  struct Card {
    const char* en;
    const char* vi;
    Color color;
  };
  const Card cards[] = {
      {"Tarvona[/n][/n]the dish-shaking game[/n](you are playing it)", "Tarvona[/n][/n]trò chơi xóc đĩa[/n](bạn đang chơi)",
       Color(0.6f, 0.1f, 0.08f, 1)},
      {"Coming soon[/n][/n]a new table game[/n]from the Tarvona team", "Sắp ra mắt[/n][/n]một trò chơi mới[/n]của nhóm Tarvona",
       Color(0.1f, 0.34f, 0.5f, 1)},
      {"Coming soon[/n][/n]cards and dice[/n]for the whole family", "Sắp ra mắt[/n][/n]bài và xúc xắc[/n]cho cả nhà",
       Color(0.1f, 0.38f, 0.24f, 1)},
  };
  for (int i = 0; i < 3; ++i) {
    // Centres at -230, 0 and 230 with a width of 210 leave 20 units between cards. The row spans
    // 670 of the 800 units; a fourth card at this step would not fit.
    GameObject* card = node("Card" + std::to_string(i), canvas, Vec2(0.5f), Vec2(-230.0f + 230 * i, 10), Vec2(210, 230));
    // The cards get a panel and a label but no Button, so they are for reading only.
    panel(card, cards[i].color);
    label(card, 19, cream, cards[i].en, cards[i].vi);
  }

  GameObject* back = node("ButtonBack", canvas, Vec2(0.5f, 0), Vec2(0, 52), Vec2(200, 54));
  panel(back, Color(0.45f, 0.4f, 0.36f, 1));
  auto* b = back->AddComponent<Button>();
  b->command = "Back";
  // Unlike the helpers above, this handler outlives the function, so it captures the component
  // pointer by value.
  b->onClick = [games](const std::string&) { games->Back(); };
  label(back, 22, cream, "BACK", "QUAY LẠI");

  games->_effectPage = scene::BuildPageOverlay(e);
}

}  // namespace tv
