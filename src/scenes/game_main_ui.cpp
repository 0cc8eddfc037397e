// The table's screen UI, laid out on the 800 x 480 reference screen:
//   top left    EasyPanel with the wallet (moneyTotal)
//   under it    FirstTurnHint, one line in the middle until the first turn ever
//   top middle  the result word (textResuilt) over its ribbon (PanelResuilt)
//   top right   RebetButton, DropButton and its Container (the reward button, BetButton)
//   middle      GiftPanel, the day's gift as the table opens
//   right       ResetButton, TotalButton (clear bets)
//   over all    BackgroundBlur, the out-of-money box, the bet-limit box, the history box, then the
//               page overlay
#include <string>

#include "assets/table_assets.h"
#include "assets/textures.h"
#include "flow/box_protocol.h"
#include "flow/drop_down.h"
#include "platform/animation/animator.h"
#include "platform/animation/clip_presets.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_main_parts_internal.h"
#include "scenes/scene_effects.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/first_turn_hint.h"
#include "table/gift_panel.h"
#include "table/table_protocol.h"
#include "storage/money_amounts.h"

namespace tv {

namespace {

const Color kGold(1.0f, 0.84f, 0.42f, 1);
const Color kCream(0.98f, 0.95f, 0.88f, 1);
const Color kInk(0.22f, 0.12f, 0.06f, 1);

struct UiBuilder {
  Engine& e;
  const TableAssets& a;

  GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    return scene::UiNode(e, name, parent, anchor, pos, size);
  }
  Image* Panel(GameObject* o, Color color, float radius, bool blocks) {
    return scene::RoundedPanel(o, a.panel, color, radius, blocks);
  }
  Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
              TextAnchor align = TextAnchor::MiddleCenter, bool bold = true) {
    return scene::UiLabel(e, parent, name, text, size, color, align, bold);
  }
  /// A rounded button bound to the controller's command entry point.
  GameObject* CommandButton(GameMain& game, const std::string& name, const std::string& command, GameObject* parent,
                            Vec2 anchor, Vec2 pos, Vec2 size, Color color, const std::string& text, Text** label = nullptr) {
    GameObject* o = Node(name, parent, anchor, pos, size);
    Panel(o, color, 14, true);
    auto* b = o->AddComponent<Button>();
    b->command = command;
    b->onClick = [&game](const std::string& c) { game.OnButtonClick(c); };
    Text* t = Label(o, "Label", text, 19, kCream);
    if (label) *label = t;
    return o;
  }
};

std::shared_ptr<AnimatorController> MakeBackdropController() {
  constexpr float kDim = 0.62f;
  auto c = std::make_shared<AnimatorController>();
  c->name = "BackgroundBlur";
  c->AddState({.name = "BGBlurHide", .clip = MakeFadeClip("BGBlurHide", "Image.color.a", 0, 0, 0.01f)});
  c->AddState({.name = "BGBlurShowing", .clip = MakeFadeClip("BGBlurShowing", "Image.color.a", 0, kDim, 0.3f),
               .next = "BGBlurShow"});
  c->AddState({.name = "BGBlurShow"});
  c->AddState({.name = "BGBlurHiding", .clip = MakeFadeClip("BGBlurHiding", "Image.color.a", kDim, 0, 0.3f),
               .next = "BGBlurHide"});
  c->AddTransition("BGBlurHide", box::kBGBlurOpen, "BGBlurShowing");
  c->AddTransition("BGBlurHiding", box::kBGBlurOpen, "BGBlurShowing");
  c->AddAnyStateTransition(box::kBGBlurClose, "BGBlurHiding");
  return c;
}

// A box: a cream card with a title band, a body text and its buttons.
struct Box {
  GameObject* root;
  Text* title;
  Text* body;
};

Box MakeBox(UiBuilder& ui, GameObject* canvas, const std::string& name, Color band) {
  GameObject* root = ui.Node(name, canvas, Vec2(0.5f), Vec2(0, 10), Vec2(440, 260));
  ui.Panel(root, kCream, 22, true);
  GameObject* head = ui.Node("Title", root, Vec2(0.5f, 1), Vec2(0, -32), Vec2(400, 48));
  ui.Panel(head, band, 14, false);
  Box b{root, ui.Label(head, "textTitle", "", 24, kCream), nullptr};
  GameObject* bodyRect = ui.Node("Body", root, Vec2(0.5f), Vec2(0, 12), Vec2(390, 110));
  b.body = ui.Label(bodyRect, "textBody", "", 18, kInk, TextAnchor::MiddleCenter, false);
  root->AddComponent<Animator>(MakeMessageBoxController());
  return b;
}

}  // namespace

/// Places the element one way on a wide screen and another on one held upright.
static void Place(GameObject* o, PlaceByShape::Place wide, PlaceByShape::Place tall) {
  auto* p = o->AddComponent<PlaceByShape>();
  p->wide = wide;
  p->tall = tall;
}

void BuildTableUI(Engine& e, GameMain& game, const TableAssets& a) {
  UiBuilder ui{e, a};
  const bool vi = Modules::language() == Language::Vietnamese;

  GameObject* canvas = e.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  auto* click = canvas->AddComponent<AudioSource>();
  click->clip = a.handTap;
  click->playOnAwake = false;
  game.listAsound.push_back(click);

  // The wallet.
  GameObject* wallet = ui.Node("EasyPanel", canvas, Vec2(0, 1), Vec2(104, -32), Vec2(184, 48));
  ui.Panel(wallet, Color(0.12f, 0.07f, 0.04f, 0.78f), 16, false);
  game.moneyTotal = ui.Label(wallet, "moneyTotal", "$0", 28, kGold);
  game.EasyPanel = wallet;
  // Beside the wallet, shown only while the store cannot be written.
  GameObject* notSaved = ui.Node("NotSaved", canvas, Vec2(0, 1), Vec2(324, -32), Vec2(236, 26));
  ui.Panel(notSaved, Color(0.45f, 0.06f, 0.04f, 0.85f), 10, false);
  game.textNotSaved = ui.Label(notSaved, "textNotSaved", "", 15, kCream);
  notSaved->SetActive(false);
  // Held upright the top row is full: the line goes under the wallet.
  Place(notSaved, {Vec2(324, -32), Vec2(236, 26)}, {Vec2(128, -74), Vec2(236, 26)});

  BuildHistoryBoard(e, game, a, canvas);

  // Under the top row, right of the hand and its note: how a turn goes, until the player's first
  // turn ever. A little right of the middle, so it clears the hand on a wide screen and still
  // fits a phone held upright (about 537 units wide). It catches no touches, so the mat and the
  // bowl under it still work.
  GameObject* hint = e.CreateObject("FirstTurnHint", &canvas->transform());
  UIRect::Stretch(*hint->AddComponent<UIRect>());
  auto* hintLine = hint->AddComponent<FirstTurnHint>();
  hintLine->line = ui.Node("Line", hint, Vec2(0.5f, 1), Vec2(40, -71), Vec2(440, 26));
  ui.Panel(hintLine->line, Color(0.08f, 0.04f, 0.02f, 0.7f), 10, false);
  hintLine->label = ui.Label(hintLine->line, "textFirstTurnHint", "", 14, kCream, TextAnchor::MiddleCenter, false);
  hintLine->label->resizeTextForBestFit = true;
  hintLine->label->resizeTextMinSize = 10;
  hintLine->label->resizeTextMaxSize = 18;
  // Two lines at a size a player reads; a phone held upright takes it narrower, under the top row.
  Place(hintLine->line, {Vec2(40, -80), Vec2(440, 48)}, {Vec2(0, -86), Vec2(400, 56)});

  // The result ribbon and word.
  GameObject* ribbon = ui.Node("PanelResuilt", canvas, Vec2(0.5f, 1), Vec2(0, -62), Vec2(360, 92));
  ui.Panel(ribbon, Color(0.08f, 0.04f, 0.02f, 0.55f), 30, false);
  ribbon->SetActive(false);
  game.PanelResuilt = ribbon;
  // Held upright, the top row (the wallet, REBET and the drop-down) takes the screen's whole width:
  // the result sits under it, over the table above the mat.
  constexpr float kUprightDrop = 104;
  Place(ribbon, {Vec2(0, -62), Vec2(360, 92)}, {Vec2(0, -62 - kUprightDrop), Vec2(360, 92)});
  GameObject* resultRect = ui.Node("Result", canvas, Vec2(0.5f, 1), Vec2(0, -62), Vec2(420, 96));
  Text* result = ui.Label(resultRect, "textResuilt", "", 62, Color(1, 0.86f, 0.42f, 1));
  result->encoding = TextEncoding::Vni;
  auto* outline = resultRect->GetComponentInChildren<Text>()->gameObject()->AddComponent<Outline>();
  outline->effectColor = Color(0.51f, 0.18f, 0, 1);
  outline->effectDistance = Vec2(2.5f, -2.5f);
  game.textResuilt = result;
  Place(resultRect, {Vec2(0, -62), Vec2(420, 96)}, {Vec2(0, -62 - kUprightDrop), Vec2(420, 96)});
  // Under the word: the count and what the turn won or lost; hidden until a result is shown.
  GameObject* detail = ui.Node("ResultDetail", canvas, Vec2(0.5f, 1), Vec2(0, -128), Vec2(300, 36));
  Place(detail, {Vec2(0, -128), Vec2(300, 36)}, {Vec2(0, -128 - kUprightDrop), Vec2(300, 36)});
  ui.Panel(detail, Color(0.08f, 0.04f, 0.02f, 0.62f), 12, false);
  game.textResultDetail = ui.Label(detail, "textResultDetail", "", 20, kCream);
  detail->SetActive(false);

  // Over the mat, under the bowl: why a press did nothing (bets closed, no video), for a moment.
  // It catches no touches, so the mat under it still works.
  GameObject* notice = ui.Node("NoticeLine", canvas, Vec2(0.5f, 0.5f), Vec2(0, -52), Vec2(440, 34));
  ui.Panel(notice, Color(0.08f, 0.04f, 0.02f, 0.82f), 12, false);
  game.textNotice = ui.Label(notice, "textNotice", "", 17, kCream, TextAnchor::MiddleCenter, false);
  game.textNotice->resizeTextForBestFit = true;
  game.textNotice->resizeTextMinSize = 13;
  game.textNotice->resizeTextMaxSize = 17;
  game.NoticeLine = notice;
  notice->SetActive(false);

  // Reset and clear-bets buttons on the right.
  const Color wood(0.46f, 0.24f, 0.1f, 0.92f), teal(0.06f, 0.36f, 0.4f, 0.92f), gold(0.72f, 0.5f, 0.12f, 0.95f);
  GameObject* reset = ui.CommandButton(game, "ResetButton", table::kCmdResetPosition, canvas, Vec2(1, 0), Vec2(-80, 124),
                                       Vec2(140, 52), wood, vi ? "XÓC LẠI" : "RESET");
  game._ButtonResetAni = reset->AddComponent<Animator>(MakeButtonPressController());
  game.ResetButton = reset;
  // On a wide screen the two stand side by side along the bottom edge, below the ODD label even
  // when it has grown long; held upright, where the mat is far above them, one over the other
  // above the history board, which a narrow phone gives the whole bottom edge.
  Place(reset, {Vec2(-230, 36), Vec2(140, 52)}, {Vec2(-80, 186), Vec2(140, 52)});
  GameObject* clear = ui.CommandButton(game, "TotalButton", table::kCmdCleanBet, canvas, Vec2(1, 0), Vec2(-80, 62),
                                       Vec2(140, 52), teal, vi ? "LẤY LẠI" : "TAKE BACK");
  game._ButtonTotalAni = clear->AddComponent<Animator>(MakeButtonPressController());
  game.TotalButton = clear;
  Place(clear, {Vec2(-80, 36), Vec2(140, 52)}, {Vec2(-80, 124), Vec2(140, 52)});
  // Top right, beside the drop-down and clear of the mat: the last turn's stakes laid again.
  GameObject* rebet = ui.CommandButton(game, "RebetButton", table::kCmdRebet, canvas, Vec2(1, 1), Vec2(-150, -32),
                                       Vec2(112, 48), Color(0.5f, 0.12f, 0.12f, 0.92f), vi ? "ĐẶT LẠI" : "REBET");
  rebet->AddComponent<Animator>(MakeButtonPressController());
  game.RebetButton = rebet;

  // The drop-down in the top right: its container holds the reward button.
  GameObject* drop = ui.CommandButton(game, "DropButton", table::kCmdDropButton, canvas, Vec2(1, 1), Vec2(-52, -32),
                                      Vec2(76, 48), gold, "$ +");
  drop->AddComponent<DropDown>();
  GameObject* container = e.CreateObject("Container", &drop->transform());
  auto* cr = container->AddComponent<UIRect>();
  cr->anchorMin = cr->anchorMax = Vec2(0.5f, 0);
  cr->pivot = Vec2(0.5f, 1);
  cr->anchoredPosition = Vec2(-36, -6);
  cr->sizeDelta = Vec2(150, 58);
  container->transform().SetLocalScale(Vec3(1, 0, 1));
  GameObject* reward = ui.Node("BetButton", container, Vec2(0.5f), Vec2(0, 0), Vec2(150, 52));
  // One picture with its caption printed in: the drop-down folds it to zero height, and a
  // separate label would keep a sliver of itself.
  auto* face = reward->AddComponent<Image>();
  face->sprite = MakeCaptionTexture("+$" + std::to_string(kRewardAdAmount) + (vi ? " QUẢNG CÁO" : " VIDEO"), Color(0.6f, 0.1f, 0.1f, 0.96f));
  auto* rb = reward->AddComponent<Button>();
  rb->command = table::kCmdClickShowRewardAd;
  rb->onClick = [&game](const std::string&) { game.ClickShowRewardAd(); };
  game.BetButton = reward;

  // The day's gift: a card over the middle of the table, shown as the table opens on a new day.
  GameObject* gift = ui.Node("GiftPanel", canvas, Vec2(0.5f), Vec2(0, 40), Vec2(300, 150));
  auto* giftPanel = gift->AddComponent<GiftPanel>();
  giftPanel->card = ui.Panel(gift, Color(0.5f, 0.1f, 0.08f, 0.92f), 22, false);
  GameObject* giftTitle = ui.Node("Title", gift, Vec2(0.5f, 1), Vec2(0, -26), Vec2(280, 36));
  giftPanel->title = ui.Label(giftTitle, "textGiftTitle", "", 22, kCream);
  GameObject* giftAmount = ui.Node("Amount", gift, Vec2(0.5f), Vec2(0, 0), Vec2(280, 60));
  giftPanel->amount = ui.Label(giftAmount, "textGiftAmount", "", 50, kGold);
  GameObject* giftDays = ui.Node("Days", gift, Vec2(0.5f, 0), Vec2(0, 24), Vec2(280, 28));
  giftPanel->days = ui.Label(giftDays, "textGiftDays", "", 17, kCream, TextAnchor::MiddleCenter, false);
  gift->SetActive(false);
  game.giftPanel = giftPanel;

  // The dim backdrop behind open boxes.
  GameObject* blur = e.CreateObject("BackgroundBlur", &canvas->transform());
  UIRect::Stretch(*blur->AddComponent<UIRect>());
  auto* dim = blur->AddComponent<Image>();
  dim->color = Color(0.02f, 0.01f, 0.0f, 0.0f);
  game._backgoundBlurAni = blur->AddComponent<Animator>(MakeBackdropController());
  game.BackgroundBlur = blur;

  // The out-of-money box: accept takes the $25 grant, cancel just closes.
  Box money = MakeBox(ui, canvas, "MessageBoxAddTotal", Color(0.62f, 0.12f, 0.1f, 1));
  game.textTitleAddTotal = money.title;
  game.textAddTotal = money.body;
  ui.CommandButton(game, "ButtonAccept", table::kCmdShowADS, money.root, Vec2(0.5f, 0), Vec2(-90, 42), Vec2(150, 50),
                   Color(0.14f, 0.5f, 0.22f, 1), "", &game.textExit);
  ui.CommandButton(game, "ButtonCancel", table::kCmdCancel, money.root, Vec2(0.5f, 0), Vec2(90, 42), Vec2(150, 50),
                   Color(0.45f, 0.4f, 0.36f, 1), "", &game.textCancel);
  game._messageBoxAni = money.root->GetComponent<Animator>();
  money.root->SetActive(false);

  // The bet-limit box.
  Box limit = MakeBox(ui, canvas, "MessageBoxMoney", Color(0.1f, 0.34f, 0.5f, 1));
  game.textTitleWarning = limit.title;
  game.textContenWarning = limit.body;
  ui.CommandButton(game, "ButtonOK", table::kCmdOK, limit.root, Vec2(0.5f, 0), Vec2(0, 42), Vec2(170, 50),
                   Color(0.14f, 0.5f, 0.22f, 1), "", &game.textOK);
  game._messageboxMoneyAni = limit.root->GetComponent<Animator>();
  limit.root->SetActive(false);
  // The history, opened from the history board.
  GameObject* history = BuildHistoryViewer(e, game, a, canvas);
  GameObject* seal = BuildSealBox(e, game, a, canvas);
  game.listBox = {money.root, limit.root, history, seal};

  game._effectPage = scene::BuildPageOverlay(e);
}

}  // namespace tv
