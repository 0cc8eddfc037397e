// The menu's screen UI, on the 800 x 480 reference screen:
//   top right   the converter's small button
//   over all    the backdrop, then the five boxes (quit, settings, information, rating, converter),
//               then the page overlay on a canvas of its own
// Every box button calls PageMenu::OnClickButton with its command; the converter's buttons call
// its own opener and OK, and the card-brand list its Combobox.
#include <string>

#include "assets/table_assets.h"
#include "flow/box_protocol.h"
#include "flow/change_effect.h"
#include "menu/change_language.h"
#include "menu/combobox.h"
#include "menu/menu_protocol.h"
#include "menu/page_menu.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_presets.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_main_parts_internal.h"
#include "scenes/game_menu_parts.h"
#include "scenes/scene_effects.h"

namespace tv {

namespace {

namespace P = menu_protocol;

// The palette goes by role: cream is the box face and also the lettering on buttons and title
// bands, ink is the text on cream. Green marks the button that goes ahead, stone the one that
// backs out. Lacquer is kept for the quit box, on its band and its OK.
const Color kCream(0.98f, 0.95f, 0.88f, 1);
const Color kInk(0.22f, 0.12f, 0.06f, 1);
const Color kGreen(0.14f, 0.5f, 0.22f, 1);
const Color kStone(0.45f, 0.4f, 0.36f, 1);
const Color kLacquer(0.62f, 0.12f, 0.1f, 1);

// Shorthand for the box builders: it carries the engine, assets and menu so that each call names
// only what differs. It holds references and lives only as long as the BuildMenuUI call, so
// nothing stored in the scene may keep a pointer to it.
struct MenuUi {
  Engine& e;
  const TableAssets& a;
  PageMenu& menu;

  GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return scene::UiNode(e, name, parent, anchor, pos, size);
  }
  Image* Panel(GameObject* o, Color color, float radius, bool blocks) {
    return scene::RoundedPanel(o, a.panel, color, radius, blocks);
  }
  Text* Label(GameObject* parent, const std::string& name, int size, Color color,
              TextAnchor align = TextAnchor::MiddleCenter, bool bold = true, float inset = 6) {
    return scene::UiLabel(e, parent, name, "", size, color, align, bold, inset);
  }
  /// A rounded button; `onClick` receives the command.
  GameObject* Button(const std::string& name, const std::string& command, GameObject* parent, Vec2 anchor, Vec2 pos,
                     Vec2 size, Color color, Text** label, std::function<void(const std::string&)> onClick = {}) {
    GameObject* o = Node(name, parent, anchor, pos, size);
    Panel(o, color, 14, true);
    auto* b = o->AddComponent<tv::Button>();
    b->command = command;
    // The handler outlives this helper, so it captures a copy of the menu pointer and not `this`.
    // The PageMenu must therefore live as long as its buttons.
    PageMenu* m = &menu;
    // With no handler given, the command goes to the menu's common dispatcher. The converter's
    // buttons and the card list pass their own and bypass it.
    b->onClick = onClick ? std::move(onClick) : [m](const std::string& c) { m->OnClickButton(c); };
    Text* t = Label(o, "Label", 19, kCream);
    // The label starts out empty. The caller takes it through this slot to fill it now or later,
    // or passes null, as the card list does, and finds the text by itself.
    if (label) *label = t;
    return o;
  }
  /// A text the box brings with itself, in both languages.
  void Localised(Text* t, const std::string& en, const std::string& vi) {
    t->gameObject()->AddComponent<ChangeLanguage>()->listLang = {InputLanguage("English", en),
                                                                  InputLanguage("Vietnamese", vi)};
  }
};

// The backdrop's fade, as a ring of four states: idle, opening, show, closing. Opening and closing
// take 0.3 s and move on by `next`; the two resting states wait for a trigger. The clips drive
// only the image's alpha, between 0 and 0.62, so the tint itself comes from the Image.
std::shared_ptr<AnimatorController> MakeBackdropController() {
  constexpr float kDim = 0.62f;
  auto c = std::make_shared<AnimatorController>();
  c->name = "MenuBackgroundBlur";
  c->AddState({.name = P::kBackgroundBlurIdle, .clip = MakeFadeClip("BackgroundBlurIdle", "Image.color.a", 0, 0, 0.01f)});
  c->AddState({.name = "BackgroundBlurOpening", .clip = MakeFadeClip("BackgroundBlurOpening", "Image.color.a", 0, kDim, 0.3f),
               .next = P::kBackgroundBlurShow});
  // No clip here: the state relies on the opening clip having left the alpha at 0.62.
  c->AddState({.name = P::kBackgroundBlurShow});
  c->AddState({.name = "BackgroundBlurClosing", .clip = MakeFadeClip("BackgroundBlurClosing", "Image.color.a", kDim, 0, 0.3f),
               .next = P::kBackgroundBlurIdle});
  c->AddTransition(P::kBackgroundBlurIdle, P::kBGBlurOpen, "BackgroundBlurOpening");
  // Opening is also accepted in the middle of a fade-out, so a box that follows closely on another
  // gets its backdrop without waiting for idle. Closing is likewise accepted during the fade-in.
  c->AddTransition("BackgroundBlurClosing", P::kBGBlurOpen, "BackgroundBlurOpening");
  c->AddTransition("BackgroundBlurOpening", P::kBGBlurClose, "BackgroundBlurClosing");
  c->AddTransition(P::kBackgroundBlurShow, P::kBGBlurClose, "BackgroundBlurClosing");
  c->defaultState = P::kBackgroundBlurIdle;
  return c;
}

/// The rating prompt's state machine uses the other naming of the box protocol: it rests in
/// "TopUserHideIdle" and "TopUserShowIdle", and closes on "TopUserHide" as well as "MessageClose".
std::shared_ptr<AnimatorController> MakeTopUserController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "TopUser";
  // Scale 0 keeps the prompt invisible while it rests, even when its object is active.
  c->AddState({.name = P::kTopUserHideIdle, .clip = MakeHoldScaleClip("TopUserHideIdle", Vec3(0))});
  c->AddState({.name = "TopUserShow", .clip = MakePopOpenClip("TopUserShow", 0.35f, 0.06f), .next = P::kTopUserShowIdle});
  c->AddState({.name = P::kTopUserShowIdle});
  c->AddState({.name = box::kTopUserHiding, .clip = MakePopCloseClip(box::kTopUserHiding, 0.25f), .next = P::kTopUserHideIdle});
  c->AddTransition(P::kTopUserHideIdle, P::kMessageOpen, "TopUserShow");
  // Both closing triggers work from the pop-open as well as from rest, four transitions in all, so
  // a press during the 0.35 s opening is not lost.
  for (const char* from : {"TopUserShow", P::kTopUserShowIdle}) {
    c->AddTransition(from, P::kTopUserHide, box::kTopUserHiding);
    c->AddTransition(from, P::kMessageClose, box::kTopUserHiding);
  }
  c->defaultState = P::kTopUserHideIdle;
  return c;
}

// Folds the list by its vertical scale alone: x stays at 1 while y runs between 0 and 1 in 0.2 s.
// Hiding may interrupt showing, but a list that is folding has to reach its idle state before it
// can be shown again.
std::shared_ptr<AnimatorController> MakeComboboxController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Combobox";
  auto unfold = std::make_shared<AnimationClip>("ComboboxShowing", 0.2f);
  unfold->AddVec3("", "localScale", {{0, Vec3(1, 0, 1), Ease::Smooth}, {0.2f, Vec3(1)}});
  auto fold = std::make_shared<AnimationClip>("ComboboxHiding", 0.2f);
  fold->AddVec3("", "localScale", {{0, Vec3(1), Ease::Smooth}, {0.2f, Vec3(1, 0, 1)}});
  // As the default state, this clip also gives the list its folded look at the start; the list
  // object itself is never deactivated here.
  c->AddState({.name = P::kComboboxHideIdle, .clip = MakeHoldScaleClip("ComboboxHideIdle", Vec3(1, 0, 1))});
  c->AddState({.name = "ComboboxShowing", .clip = unfold, .next = "ComboboxShowIdle"});
  c->AddState({.name = "ComboboxShowIdle"});
  c->AddState({.name = "ComboboxHiding", .clip = fold, .next = P::kComboboxHideIdle});
  c->AddTransition(P::kComboboxHideIdle, P::kComboboxShow, "ComboboxShowing");
  c->AddTransition("ComboboxShowing", P::kComboboxHide, "ComboboxHiding");
  c->AddTransition("ComboboxShowIdle", P::kComboboxHide, "ComboboxHiding");
  c->defaultState = P::kComboboxHideIdle;
  return c;
}

// What MakeBox hands back: the root to hang the contents on, and the empty title text. The
// builders store the root in the PageMenu, which drives the box from there.
struct Box {
  GameObject* root;
  Text* title;
};

/// Places the element one way on a wide screen and another on one held upright.
void Place(GameObject* o, PlaceByShape::Place wide, PlaceByShape::Place tall) {
  auto* p = o->AddComponent<PlaceByShape>();
  p->wide = wide;
  p->tall = tall;
}

/// Boxes stand a little above the middle, clear of the banner along the bottom edge.
constexpr float kAboveBanner = 26;

/// A box `size` units, `tallSize` on a screen held upright (none: the same).
Box MakeBox(MenuUi& ui, GameObject* canvas, const std::string& name, Vec2 size, Color band,
            std::shared_ptr<AnimatorController> machine = MakeMessageBoxController(), Vec2 tallSize = Vec2(0)) {
  // Only x is tested, so a tall size with zero width counts as "none", whatever its height.
  if (tallSize.x <= 0) tallSize = size;
  GameObject* root = ui.Node(name, canvas, Vec2(0.5f), Vec2(0, kAboveBanner), size);
  Place(root, {Vec2(0, kAboveBanner), size}, {Vec2(0, kAboveBanner), tallSize});
  // The face blocks presses. The backdrop does not, so this panel is what keeps a press on the box
  // from reaching what lies under it.
  ui.Panel(root, kCream, 22, true);
  GameObject* head = ui.Node("Title", root, Vec2(0.5f, 1), Vec2(0, -32), Vec2(size.x - 40, 48));
  // The band follows the box in both shapes, 20 units in from each side: the settings box has a
  // band of 440 when wide and 400 when upright.
  Place(head, {Vec2(0, -32), Vec2(size.x - 40, 48)}, {Vec2(0, -32), Vec2(tallSize.x - 40, 48)});
  ui.Panel(head, band, 14, false);
  Box b{root, ui.Label(head, "textTitle", 24, kCream)};
  // Each box needs a state machine of its own. The default argument is evaluated at every call, so
  // boxes that leave it out still do not share one.
  root->AddComponent<Animator>(std::move(machine));
  // Boxes start inactive, and the builders add the contents under the inactive root. A box has to
  // be activated before its opening can be seen.
  root->SetActive(false);
  return b;
}

// The texts are created empty and their pointers stored in the menu, which has to supply the
// words. The two buttons mirror each other at -90 and 90; at 150 wide they leave a gap of 30
// between them.
void BuildQuitBox(MenuUi& ui, GameObject* canvas) {
  PageMenu& m = ui.menu;
  Box box = MakeBox(ui, canvas, "MessageBoxQuit", Vec2(440, 250), kLacquer);
  m.messageBox = box.root;
  m.textTitleQuit = box.title;
  GameObject* body = ui.Node("Body", box.root, Vec2(0.5f), Vec2(0, 14), Vec2(390, 90));
  m.textContentQuit = ui.Label(body, "textContentQuit", 21, kInk, TextAnchor::MiddleCenter, false);
  ui.Button("ButtonQuitOK", P::kQuitOK, box.root, Vec2(0.5f, 0), Vec2(-90, 42), Vec2(150, 50), kLacquer, &m.textBOkQuit);
  ui.Button("ButtonQuitCancel", P::kQuitCancel, box.root, Vec2(0.5f, 0), Vec2(90, 42), Vec2(150, 50), kStone,
            &m.textBCanQuit);
}

void BuildSettingBox(MenuUi& ui, GameObject* canvas) {
  PageMenu& m = ui.menu;
  Box box = MakeBox(ui, canvas, "SettingBox", Vec2(480, 430), Color(0.1f, 0.34f, 0.5f, 1), MakeMessageBoxController(),
                    Vec2(440, 430));
  m.settingBox = box.root;
  m.textTitleSet = box.title;
  // `caption` and `value` point at the menu's own fields, so the loop can fill each field without
  // knowing its name.
  struct Row {
    const char* name;
    const char* command;
    Text** caption;
    Text** value;
  };
  const Row rows[] = {{"RowASound", P::kSettingASound, &m.textTitleASound, &m.textASound},
                      {"RowBSound", P::kSettingBSound, &m.textTitleBSound, &m.textBSound},
                      {"RowLanguage", P::kSettingLanguage, &m.textTitleLang, &m.textLanguage},
                      {"RowTypeDis", P::kSettingTypeDis, &m.textTitleTypeDis, &m.textTypeDis},
                      {"RowFullScreen", P::kSettingFullScreen, &m.textTitleFullScreen, &m.textFullScreen},
                      {"RowSideBets", P::kSettingSideBets, &m.textTitleSideBets, &m.textSideBets},
                      {"RowPrivacy", P::kSettingPrivacy, &m.textTitlePrivacy, &m.textPrivacy}};
  // Seven rows 40 units apart between the title and the OK and CANCEL buttons; the last, privacy
  // choices, shows only where the consent form applies.
  for (int i = 0; i < 7; ++i) {
    // Offsets from the box's centre: row 0 sits at 112, row 6 at -128. With a height of 38 the
    // last row ends at -147, and the buttons begin at -150, so an eighth row would need a taller
    // box or a smaller step.
    const float y = 112 - 40.0f * i;
    GameObject* cap = ui.Node(rows[i].name, box.root, Vec2(0.5f), Vec2(-92, y), Vec2(240, 38));
    *rows[i].caption = ui.Label(cap, "Caption", 20, kInk, TextAnchor::MiddleLeft);
    // Button writes the new label into the menu's field, and the inset step below reads it back
    // from there. The value's right edge is at 128 + 85 = 213, inside the 220 that half the
    // upright box offers.
    GameObject* value = ui.Button(std::string(rows[i].name) + "Value", rows[i].command, box.root, Vec2(0.5f),
                                  Vec2(128, y), Vec2(170, 38), Color(0.46f, 0.24f, 0.1f, 1), rows[i].value);
    // Rows this close keep their labels' insets small, so the marks over Vietnamese capitals stay
    // inside the button.
    if (auto* inner = (*rows[i].value)->gameObject()->GetComponent<UIRect>()) UIRect::Stretch(*inner, 2);
    // Caption and button are kept together so the row can be shown or hidden as a whole. The index
    // is the privacy row's place in the table and must follow it if rows are added or moved.
    if (i == 6) m.privacyRow = {cap, value};
  }
  ui.Button("ButtonSettingOK", P::kSettingOK, box.root, Vec2(0.5f, 0), Vec2(-100, 40), Vec2(160, 50), kGreen,
            &m.textBOkSet);
  ui.Button("ButtonSettingCancel", P::kSettingCancel, box.root, Vec2(0.5f, 0), Vec2(100, 40), Vec2(160, 50), kStone,
            &m.textBCanSet);
}

// The three pages lie on top of one another in the same place, and paging means switching which
// one is active. Each has its own text field in the menu.
void BuildInformationBox(MenuUi& ui, GameObject* canvas) {
  PageMenu& m = ui.menu;
  // Held upright, narrower and taller: the canvas there is 450 units wide.
  Box box = MakeBox(ui, canvas, "InformationBox", Vec2(600, 420), Color(0.42f, 0.24f, 0.08f, 1),
                    MakeMessageBoxController(), Vec2(440, 510));
  m.informationBox = box.root;
  m.textTitleInfor = box.title;
  Text** texts[3] = {&m.textContentInfor0, &m.textContentInfor1, &m.textContentInfor2};
  for (int i = 0; i < 3; ++i) {
    GameObject* page = ui.Node("Page" + std::to_string(i), box.root, Vec2(0.5f), Vec2(0, 6), Vec2(556, 270));
    // The page must end above the buttons in both shapes. Wide, it reaches down to -129 with the
    // buttons starting at -145; upright, -169 against -190.
    Place(page, {Vec2(0, 6), Vec2(556, 270)}, {Vec2(0, 6), Vec2(404, 350)});
    Text* t = ui.Label(page, "textContentInfor" + std::to_string(i), 17, kInk,
                       i == 0 ? TextAnchor::MiddleLeft : TextAnchor::MiddleCenter, false, 4);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 11;
    // Page 0 is capped at its nominal 17, while the other two may grow to 22 when their text is
    // short. None goes below 11.
    t->resizeTextMaxSize = i == 0 ? 17 : 22;
    t->lineSpacing = 1.1f;
    *texts[i] = t;
    page->SetActive(i == 0);
    // Position in the list equals page number. Pages are appended and the list is not cleared
    // first, so this should run once for each PageMenu.
    m.listPageInfor.push_back(page);
  }
  ui.Button("ButtonInforNext", P::kInforNext, box.root, Vec2(0.5f, 0), Vec2(-100, 40), Vec2(160, 50), kGreen,
            &m.textBOkInfor);
  ui.Button("ButtonInforCancel", P::kInforCancel, box.root, Vec2(0.5f, 0), Vec2(100, 40), Vec2(160, 50), kStone,
            &m.textBCanInfor);
}

// This box brings all its words with it through Localised, so only its root goes to the menu. Its
// state machine is the TopUser one, which rests in differently named states from the other boxes.
void BuildRateBox(MenuUi& ui, GameObject* canvas) {
  PageMenu& m = ui.menu;
  Box box = MakeBox(ui, canvas, "RateAppBox", Vec2(460, 260), Color(0.72f, 0.5f, 0.12f, 1), MakeTopUserController(),
                    Vec2(440, 260));
  m.RateAPPBox = box.root;
  ui.Localised(box.title, "ENJOYING TARVONA?", "BẠN THÍCH TARVONA?");
  GameObject* body = ui.Node("Body", box.root, Vec2(0.5f), Vec2(0, 14), Vec2(410, 100));
  Text* t = ui.Label(body, "textRate", 19, kInk, TextAnchor::MiddleCenter, false);
  ui.Localised(t, "Give it five stars in the store:[/n]it helps a small studio a lot!",
               "Hãy tặng năm sao trên cửa hàng:[/n]điều đó giúp studio nhỏ của chúng tôi rất nhiều!");
  // Needed only long enough to attach the two languages below; the menu keeps no pointer to these
  // labels.
  Text* ok = nullptr;
  Text* later = nullptr;
  ui.Button("ButtonToRateApp", P::kToRateApp, box.root, Vec2(0.5f, 0), Vec2(-95, 42), Vec2(170, 50), kGreen, &ok);
  ui.Button("ButtonToRateAppCancel", P::kToRateAppCancel, box.root, Vec2(0.5f, 0), Vec2(95, 42), Vec2(170, 50), kStone,
            &later);
  ui.Localised(ok, "RATE NOW", "ĐÁNH GIÁ");
  ui.Localised(later, "LATER", "ĐỂ SAU");
}

void BuildConverterBox(MenuUi& ui, GameObject* canvas) {
  PageMenu& m = ui.menu;
  // Tall enough for the open list between the choice and OK.
  Box box = MakeBox(ui, canvas, "ConvertMoneyBox", Vec2(460, 400), Color(0.1f, 0.38f, 0.3f, 1), MakeMessageBoxController(),
                    Vec2(440, 400));
  m.convertMoneyBox = box.root;
  m.textTitleMMoney = box.title;
  GameObject* hint = ui.Node("Hint", box.root, Vec2(0.5f, 1), Vec2(0, -88), Vec2(400, 36));
  ui.Localised(ui.Label(hint, "textHint", 18, kInk, TextAnchor::MiddleCenter, false), "Card brand:",
               "Nhà mạng / loại thẻ:");
  PageMenu* menu = &m;
  ui.Button("ButtonConvertOK", P::kConvertMoneyOK, box.root, Vec2(0.5f, 0), Vec2(0, 40), Vec2(170, 50), kGreen,
            &m.textBOKMMoney, [menu](const std::string&) { menu->CloseConvertMoney(); });

  // The card-brand list: a button showing the choice, and the list panel under it, two entries a
  // row, so the open list stays inside the box, clear of OK below it and of the banner.
  GameObject* root = ui.Node("CardCombobox", box.root, Vec2(0.5f, 1), Vec2(0, -136), Vec2(260, 46));
  auto* combo = root->AddComponent<Combobox>();
  // One handler serves the choice button and every entry, and the command tells them apart:
  // "HideShow" from the button, the entry's own text from the list. No entry may therefore be
  // called "HideShow".
  auto toCombo = [combo](const std::string& c) { combo->OnClickButton(c); };
  Text* label = nullptr;
  ui.Button("ComboboxButton", "HideShow", root, Vec2(0.5f), Vec2(0, 0), Vec2(260, 46), Color(0.46f, 0.24f, 0.1f, 1),
            &label, toCombo);
  // The first choice shown is written here by hand and not read from Entries, so the two have to
  // be kept in step.
  label->text = "Viettel";
  combo->_labelSelected = label;
  int count = 0;
  const char* const* entries = Combobox::Entries(count);
  // Rounded up so an odd last entry gets a row: 5 entries make 3 rows and a height of 126. The
  // panel's top edge lies 2 units under the button. Up to 4 rows, 166 units, fit above OK; a fifth
  // would run over it.
  const int rows = (count + 1) / 2;
  const float listHeight = 40.0f * rows + 6;
  GameObject* list = ui.Node("ComboboxList", root, Vec2(0.5f, 0), Vec2(0, -listHeight / 2 - 2), Vec2(420, listHeight));
  ui.Panel(list, Color(0.16f, 0.09f, 0.05f, 0.97f), 12, true);
  // Even entries go left and odd ones right, two to a row: entry 3 lands at x 103, y -63. Columns
  // 200 wide at ±103 leave 6 units between them and 7 at the panel's edges.
  for (int i = 0; i < count; ++i)
    ui.Button(std::string("Entry") + entries[i], entries[i], list, Vec2(0.5f, 1),
              Vec2(i % 2 == 0 ? -103.0f : 103.0f, -23 - 40.0f * (i / 2)), Vec2(200, 38), Color(0.3f, 0.18f, 0.1f, 1),
              nullptr, toCombo)
        ->GetComponentInChildren<Text>()
        ->text = entries[i];
  combo->parentObject = list;
  // The animator sits on the list and not on the combobox root, so folding leaves the choice
  // button at full size.
  combo->_comboboxAni = list->AddComponent<Animator>(MakeComboboxController());
}

}  // namespace

// Creates the menu's objects and fills the PageMenu's pointers to them. The order of creation
// matters: siblings made later are drawn over earlier ones, so the backdrop has to come after the
// converter's button and before the boxes.
void BuildMenuUI(Engine& e, PageMenu& menu, const TableAssets& a) {
  MenuUi ui{e, a, menu};
  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // Held upright, a canvas 450 units wide: every box narrows to 440 units there.
  canvas->AddComponent<FitCanvasToScreen>()->portraitWidth = 450;

  // The converter's small button, top right, under the backdrop.
  PageMenu* m = &menu;
  Text* money = nullptr;
  ui.Button("ConvertMoneyButton", P::kConvertMoneyOpen, canvas, Vec2(1, 1), Vec2(-46, -34), Vec2(64, 48),
            Color(0.72f, 0.5f, 0.12f, 0.95f), &money, [m](const std::string&) { m->OpenConvertMoney(); });
  money->text = "$";
  // Replaces the size of 19 that Button gives its labels.
  money->fontSize = 26;

  // The backdrop: always active, dim only while a box is up; it takes no presses of its own.
  GameObject* blur = e.CreateObject("BackgroundBlur", &canvas->transform());
  UIRect::Stretch(*blur->AddComponent<UIRect>());
  auto* dim = blur->AddComponent<Image>();
  // Starts at alpha 0, in agreement with the idle clip. The dark tint must be set here because the
  // fades touch nothing but alpha.
  dim->color = Color(0.02f, 0.01f, 0.0f, 0.0f);
  dim->raycastTarget = false;
  blur->AddComponent<Animator>(MakeBackdropController());
  menu.backgroundBlur = blur;

  BuildQuitBox(ui, canvas);
  BuildSettingBox(ui, canvas);
  BuildInformationBox(ui, canvas);
  BuildRateBox(ui, canvas);
  BuildConverterBox(ui, canvas);

  menu._effectPage = scene::BuildPageOverlay(e);
}

}  // namespace tv
