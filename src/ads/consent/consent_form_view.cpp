/*
 * Builds the modal consent panel out of scene objects and hands one answer back to whoever opened
 * it. Open creates the canvas root, the backdrop, the panel and the two buttons, wakes them and
 * fits the scale; after that the component's Update fits the scale again as the screen changes. A
 * press goes through a shared handler that runs the callback at most once. The handler does not
 * remove the form, so the owner has to call Close.
 */
#include "ads/consent/consent_form_view.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tv {

namespace {

/// Over every scene's own canvases (their orders stay well below this).
constexpr int kFormSortingOrder = 30000;

// An alpha of 0.72 lets 28 percent of the scene show through; the other colours are opaque.
const Color kBackdrop(0.02f, 0.02f, 0.04f, 0.72f);
const Color kPanel(0.985f, 0.965f, 0.925f, 1);
const Color kRim(0.72f, 0.55f, 0.25f, 1);
const Color kInk(0.16f, 0.11f, 0.08f, 1);
const Color kAcceptFill(0.13f, 0.45f, 0.30f, 1);
const Color kDeclineFill(0.90f, 0.86f, 0.79f, 1);
const Color kCream(0.99f, 0.97f, 0.92f, 1);

// The anchor is a fraction of the parent's rectangle with y pointing up: the title at (0.5, 1)
// with y -36 hangs below the top edge, the buttons at (0.5, 0) with y 46 stand above the bottom
// edge.
GameObject* Node(Engine& e, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  UIRect::Place(*o->AddComponent<UIRect>(), anchor, pos, size);
  return o;
}

// The text fills its parent, so the parent's size sets the box the text is aligned in.
Text* Label(Engine& e, GameObject* parent, const std::string& name, const std::string& text, int size, Color color,
            TextAnchor align, FontStyle style) {
  GameObject* o = e.CreateObject(name, &parent->transform());
  UIRect::Stretch(*o->AddComponent<UIRect>());
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
  t->fontStyle = style;
  // Text takes no presses, so a caption does not get in the way of the button beneath it.
  t->raycastTarget = false;
  return t;
}

// The command doubles as the object's name. The consent service compares pending UI commands with
// the same string, so both sides must use the constants from the header.
Button* FormButton(Engine& e, GameObject* parent, const std::string& command, Vec2 pos, Color fill, Color ink,
                   const std::string& caption, std::function<void(const std::string&)> onClick) {
  GameObject* o = Node(e, command, parent, Vec2(0.5f, 0), pos, Vec2(190, 50));
  auto* img = o->AddComponent<Image>();
  MakeRoundedPanel(*img, 12);
  img->color = fill;
  auto* b = o->AddComponent<Button>();
  b->command = command;
  b->onClick = std::move(onClick);
  Label(e, o, "Label", caption, 21, ink, TextAnchor::MiddleCenter, FontStyle::Bold);
  return b;
}

}  // namespace

// The texts are built on the first call and live until the program ends, so callers may keep the
// returned reference.
const ConsentTexts& ConsentTextsFor(Language language) {
  static const ConsentTexts english{
      .title = "Your privacy",
      .body =
          "Tarvona is free to play because it shows advertisements. With your consent, our advertising "
          "partners may use an identifier of this device to choose advertisements that suit you and to "
          "measure how they do. Without it you see advertisements that are not personalised.\n"
          "The game plays the same either way. Your answer is kept on this device.",
      .accept = "Accept",
      .decline = "Decline"};
  static const ConsentTexts vietnamese{
      .title = "Quyền riêng tư của bạn",
      .body =
          "Tarvona miễn phí vì có hiển thị quảng cáo. Nếu bạn đồng ý, các đối tác quảng cáo có thể dùng "
          "mã nhận dạng của thiết bị này để chọn quảng cáo phù hợp với bạn và đo lường hiệu quả. Nếu "
          "không, bạn sẽ thấy quảng cáo không cá nhân hoá.\n"
          "Trò chơi vẫn như nhau dù bạn chọn thế nào. Câu trả lời được lưu trên thiết bị này.",
      .accept = "Đồng ý",
      .decline = "Từ chối"};
  return InLanguage(language, english, vietnamese);
}

namespace {
/// The panel's width and the least room left on either side of it, in the form's units.
constexpr float kPanelWidth = 560;
// Together with the panel this makes a width of 560 + 2 * 20 = 600 units that has to fit on the
// screen.
constexpr float kPanelMargin = 20;
}  // namespace

ConsentFormView* ConsentFormView::Open(Engine& e, int language, std::function<void(bool)> onAnswer) {
  const ConsentTexts& t = ConsentTextsFor(LanguageOf(language));
  GameObject* root = e.CreateObject("ConsentForm");
  root->SetDontDestroyOnLoad(true);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kFormSortingOrder;
  canvas->overGui = true;  // over the splash's logo and the cover fade as well
  auto* view = root->AddComponent<ConsentFormView>();
  view->language = language;
  view->onAnswer_ = std::move(onAnswer);

  // The backdrop takes every press that misses the panel: nothing behind the form is reachable.
  GameObject* backdrop = e.CreateObject("Backdrop", &root->transform());
  UIRect::Stretch(*backdrop->AddComponent<UIRect>());
  backdrop->AddComponent<Image>()->color = kBackdrop;

  // The rim is 8 units larger than the panel in both directions, which leaves a border of 4 units
  // on each side; the panel's smaller corner radius (17 against 20) keeps that border even round
  // the corners.
  GameObject* rim = Node(e, "PanelRim", root, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(kPanelWidth, 330));
  auto* rimImage = rim->AddComponent<Image>();
  MakeRoundedPanel(*rimImage, 20);
  rimImage->color = kRim;
  GameObject* panel = Node(e, "Panel", rim, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(552, 322));
  auto* panelImage = panel->AddComponent<Image>();
  MakeRoundedPanel(*panelImage, 17);
  panelImage->color = kPanel;

  GameObject* title = Node(e, "Title", panel, Vec2(0.5f, 1), Vec2(0, -36), Vec2(500, 44));
  Label(e, title, "Text", t.title, 30, kInk, TextAnchor::MiddleCenter, FontStyle::Bold);
  GameObject* rule = Node(e, "Rule", panel, Vec2(0.5f, 1), Vec2(0, -62), Vec2(120, 3));
  rule->AddComponent<Image>()->color = kRim;
  GameObject* body = Node(e, "Body", panel, Vec2(0.5f, 0.5f), Vec2(0, 12), Vec2(496, 160));
  Label(e, body, "Text", t.body, 16, kInk, TextAnchor::UpperLeft, FontStyle::Normal)->lineSpacing = 1.1f;

  // The buttons hold a Ref and not a plain pointer, so a press that comes after the view was
  // destroyed finds null and does nothing. The answered_ flag is set before the callback runs:
  // Close only takes effect at the end of the frame, and a second press until then must not give a
  // second answer.
  Ref<ConsentFormView> self = view->ref<ConsentFormView>();
  auto answer = [self](bool accept) {
    if (ConsentFormView* v = self.get()) {
      if (v->answered_) return;
      v->answered_ = true;
      if (v->onAnswer_) v->onAnswer_(accept);
    }
  };
  // The button centres lie 216 units apart and each button is 190 wide, so 26 units stay free
  // between them.
  view->decline = FormButton(e, panel, kConsentDeclineCommand, Vec2(-108, 46), kDeclineFill, kInk, t.decline,
                             [answer](const std::string&) { answer(false); });
  view->accept = FormButton(e, panel, kConsentAcceptCommand, Vec2(108, 46), kAcceptFill, kCream, t.accept,
                            [answer](const std::string&) { answer(true); });
  e.Awaken();
  // Fitted here once so that the scale is right from the start and does not wait for the first
  // Update.
  view->FitToScreen();
  return view;
}

void ConsentFormView::FitToScreen() {
  // The panel as tall as the design screen's height allows, narrowed on screens too narrow for it
  // and a margin on either side (a portrait phone, where the first scene shows it).
  auto* canvas = gameObject()->GetComponent<Canvas>();
  // Without a canvas, or while the screen has no size, the previous scale stays; this also keeps a
  // zero scale from being set.
  const Screen& screen = engine().screen();
  if (!canvas || screen.width <= 0 || screen.height <= 0) return;
  canvas->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  // The smaller of the two scales wins. On a screen of 1080 by 1920 the width allows 1080 / 600 =
  // 1.8; with a reference height of 600 the height would allow 3.2, so 1.8 is used and the panel
  // is 1008 pixels wide with 36 left on either side.
  canvas->constantScaleFactor = std::min(static_cast<float>(screen.width) / (kPanelWidth + 2 * kPanelMargin),
                                         static_cast<float>(screen.height) / canvas->referenceResolution.y);
}

// Destroys the root object, and with it the backdrop, the panel and the buttons below it.
void ConsentFormView::Close() { engine().Destroy(gameObject()); }

}  // namespace tv
