// The house ads' banner strip and full-screen cards, laid out on the 800 x 480 reference screen:
//   banner  320 x 50 at the bottom (or top) centre: emblem, title and line, "AD" tag, action pill
//   card    a dark veil over everything and a 620 x 380 card: "AD" badge (and "non-personalised"
//           beside it) top left, close button (or the wait before it) top right, the emblem on
//           the left, title, body and call to action on the right, and for a rewarded card the
//           countdown line and bar along the bottom
#include "ads/house/house_ad_screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <system_error>

#include <nlohmann/json.hpp>

#include "ads/house/house_ad_art.h"
#include "ads/house/house_card_layout.h"
#include "ads/house/house_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/thread_priority.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "flow/modules.h"
#include "storage/money_amounts.h"

namespace tv {

namespace {

constexpr Vec2 kCardSize = HouseCardLayout::kDesignSize;
constexpr float kCardRadius = 26;
constexpr Vec2 kBannerSize{320, 50};
const Color kInk(0.1f, 0.06f, 0.12f, 1);

/// The cards' own words, English and Vietnamese.
struct ChromeTexts {
  Phrase badge;
  Phrase nonPersonalised;
  Phrase rewardIn;  // followed by the seconds and rewardInEnd
  Phrase rewardInEnd;
  Phrase rewardEarned;
  Phrase action;
};
const ChromeTexts& Chrome() {
  static const std::string reward = "$" + std::to_string(kRewardAdAmount);
  static const ChromeTexts en{.badge = "AD",
                              .nonPersonalised = "Non-personalised ad",
                              .rewardIn = "Watch ",
                              .rewardInEnd = " s more to earn " + reward,
                              .rewardEarned = "Reward earned: " + reward + " is in your wallet",
                              .action = "PLAY NOW"};
  static const ChromeTexts vi{.badge = "QC",
                              .nonPersonalised = "Quảng cáo không cá nhân hoá",
                              .rewardIn = "Xem thêm ",
                              .rewardInEnd = " giây để nhận " + reward,
                              .rewardEarned = "Đã nhận thưởng: " + reward + " đã vào ví của bạn",
                              .action = "CHƠI NGAY"};
  return InLanguage(Modules::language(), en, vi);
}

/// Faces and emblems are drawn for a promotion and look when shown, and kept only while
/// something shows them: every promotion's card, once seen, held about 2 MB of pictures (and as
/// much again in the renderer) for the rest of the session.
template <class Make>
TexturePtr Shown(std::map<std::string, std::weak_ptr<Texture2D>>& cache, const std::string& key, Make make) {
  std::erase_if(cache, [](auto& e) { return e.second.expired(); });
  std::weak_ptr<Texture2D>& slot = cache[key];
  TexturePtr t = slot.lock();
  if (!t) slot = t = make();
  return t;
}
std::string EmblemKind(const HousePromotion& p) {
  return p.emblem.empty() ? (p.format == AdFormat::Rewarded ? "coins" : "bowl") : p.emblem;
}
constexpr int kCardEmblemSize = 256;

TexturePtr FaceFor(const HousePromotion& p, int w, int h, float radius) {
  static std::map<std::string, std::weak_ptr<Texture2D>> cache;
  const std::string key = p.id + "/" + std::to_string(w) + "x" + std::to_string(h);
  return Shown(cache, key, [&] { return MakeAdFaceTexture(w, h, radius, p.background, p.backgroundEnd, p.accent); });
}
TexturePtr EmblemFor(const HousePromotion& p, int size) {
  static std::map<std::string, std::weak_ptr<Texture2D>> cache;
  const std::string kind = EmblemKind(p);
  const std::string key = kind + "/" + std::to_string(size) + "/" + std::to_string(p.accent.r) +
                          std::to_string(p.accent.g) + std::to_string(p.accent.b);
  return Shown(cache, key, [&] { return MakeAdEmblemTexture(kind, size, p.accent); });
}

/// Dark or light ink, whichever reads better on `fill`.
Color InkOn(Color fill) {
  const float lum = 0.3f * fill.r + 0.59f * fill.g + 0.11f * fill.b;
  return lum > 0.55f ? kInk : Color(1, 0.98f, 0.94f, 1);
}

}  // namespace

std::shared_future<HouseCardPictures> PaintCardPictures(const HousePromotion& p, int faceWidth, int faceHeight) {
  // The worker sees copies only; nobody else sees its pictures until the future gives them.
  auto paint = [kind = EmblemKind(p), from = p.background, to = p.backgroundEnd, accent = p.accent, faceWidth,
                faceHeight] {
    return HouseCardPictures{MakeAdFaceTexture(faceWidth, faceHeight, kCardRadius, from, to, accent),
                             MakeAdEmblemTexture(kind, kCardEmblemSize, accent)};
  };
  try {
    return std::async(std::launch::async, [paint] {
             LowerThisThreadsPriority();  // the frames (a scene's first among them) come first
             return paint();
           }).share();
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, paint).share();
  }
}

GameObject* HouseAdScreen::Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject* o = engine().CreateObject(name, &parent->transform());
  UIRect::Place(*o->AddComponent<UIRect>(), anchor, pos, size);
  return o;
}

Text* HouseAdScreen::Label(GameObject* o, const std::string& name, int size, Color color, bool bold) {
  GameObject* l = engine().CreateObject(name, &o->transform());
  UIRect::Stretch(*l->AddComponent<UIRect>());
  auto* t = l->AddComponent<Text>();
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  t->raycastTarget = false;
  return t;
}

void HouseAdScreen::Build() {
  GameObject* root = gameObject();

  // --- The banner strip ---
  bannerRoot_ = Node("HouseBanner", root, Vec2(0.5f, 0), Vec2(0, kBannerSize.y * 0.5f), kBannerSize);
  bannerRect_ = bannerRoot_->GetComponent<UIRect>();
  bannerFace_ = bannerRoot_->AddComponent<Image>();  // takes the banner's own taps
  bannerEmblem_ = Node("Emblem", bannerRoot_, Vec2(0, 0.5f), Vec2(30, 0), Vec2(46, 46))->AddComponent<Image>();
  bannerEmblem_->raycastTarget = false;
  bannerEmblem_->preserveAspect = true;
  // The strip holds a title and a call to action only: at a size a player reads (capitals 11 px
  // and more) a second line of text does not fit its 50 units.
  bannerTitle_ = Label(Node("Title", bannerRoot_, Vec2(0, 0.5f), Vec2(140, 0), Vec2(170, 46)), "Text", 15,
                       Color(1), true);
  bannerTitle_->alignment = TextAnchor::MiddleLeft;
  bannerTitle_->resizeTextForBestFit = true;
  bannerTitle_->resizeTextMinSize = 13;
  bannerTitle_->resizeTextMaxSize = 16;
  GameObject* pill = Node("Action", bannerRoot_, Vec2(1, 0.5f), Vec2(-50, 0), Vec2(92, 32));
  bannerAction_ = pill->AddComponent<Image>();
  MakeRoundedPanel(*bannerAction_, 14);
  bannerAction_->raycastTarget = false;
  bannerActionText_ = Label(pill, "Text", 15, kInk, true);
  bannerActionText_->resizeTextForBestFit = true;
  bannerActionText_->resizeTextMinSize = 13;
  bannerActionText_->resizeTextMaxSize = 15;
  GameObject* tag = Node("Badge", bannerRoot_, Vec2(0, 1), Vec2(20, -10), Vec2(34, 18));
  auto* tagFace = tag->AddComponent<Image>();
  MakeRoundedPanel(*tagFace, 4);
  tagFace->color = Color(0, 0, 0, 0.55f);
  tagFace->raycastTarget = false;
  bannerBadge_ = Label(tag, "Text", 15, Color(1, 1, 1, 0.95f), true);
  bannerRoot_->SetActive(false);

  // --- The full-screen card ---
  cardRoot_ = engine().CreateObject("HouseCard", &root->transform());
  UIRect::Stretch(*cardRoot_->AddComponent<UIRect>());
  auto* veil = cardRoot_->AddComponent<Image>();  // takes every press meant for what lies below
  veil->color = Color(0.02f, 0.01f, 0.04f, 0.78f);
  // Sizes and places are set by ApplyCardLayout for the screen of the moment.
  GameObject* card = Node("Card", cardRoot_, Vec2(0.5f), Vec2(0, 0), kCardSize);
  cardRect_ = card->GetComponent<UIRect>();
  // A soft shadow, then the face over it (children draw over earlier siblings).
  GameObject* shadow = Node("Shadow", card, Vec2(0.5f), Vec2(6, -8), kCardSize + Vec2(10, 10));
  shadowRect_ = shadow->GetComponent<UIRect>();
  auto* shadowImg = shadow->AddComponent<Image>();
  MakeRoundedPanel(*shadowImg, kCardRadius + 4);
  shadowImg->color = Color(0, 0, 0, 0.35f);
  shadowImg->raycastTarget = false;
  cardFace_ = Node("Face", card, Vec2(0.5f), Vec2(0, 0), kCardSize)->AddComponent<Image>();

  cardEmblem_ = Node("Emblem", card, Vec2(0.5f), Vec2(0), Vec2(230, 230))->AddComponent<Image>();
  cardEmblem_->raycastTarget = false;
  cardEmblem_->preserveAspect = true;

  GameObject* badge = Node("Badge", card, Vec2(0.5f), Vec2(0), Vec2(52, 24));
  badge_ = badge->AddComponent<Image>();
  MakeRoundedPanel(*badge_, 8);
  badge_->raycastTarget = false;
  badgeText_ = Label(badge, "Text", 13, kInk, true);
  privacyText_ = Label(Node("Privacy", card, Vec2(0.5f), Vec2(0), Vec2(190, 20)), "Text", 12,
                       Color(1, 1, 1, 0.8f), false);
  privacyText_->alignment = TextAnchor::MiddleLeft;
  privacyText_->resizeTextForBestFit = true;
  privacyText_->resizeTextMinSize = 11;
  privacyText_->resizeTextMaxSize = 13;

  title_ = Label(Node("Title", card, Vec2(0.5f), Vec2(0), Vec2(340, 96)), "Text", 34, Color(1), true);
  title_->resizeTextForBestFit = true;
  title_->resizeTextMinSize = 16;
  title_->resizeTextMaxSize = 36;
  title_->gameObject()->AddComponent<Outline>()->effectColor = Color(0, 0, 0, 0.35f);
  body_ = Label(Node("Body", card, Vec2(0.5f), Vec2(0), Vec2(340, 92)), "Text", 18, Color(1), false);
  body_->resizeTextForBestFit = true;
  body_->resizeTextMinSize = 13;
  body_->resizeTextMaxSize = 19;

  GameObject* action = Node("Action", card, Vec2(0.5f), Vec2(0), Vec2(220, 54));
  cardAction_ = action->AddComponent<Image>();
  MakeRoundedPanel(*cardAction_, 27);
  // The call to action of an interstitial takes the player back to the game, once it may close.
  actionButton_ = action->AddComponent<Button>();
  actionButton_->command = HouseAdNetwork::kCloseCommand;
  actionButton_->onClick = [this](const std::string&) {
    if (closable()) Close();
  };
  actionText_ = Label(action, "Text", 21, kInk, true);
  actionText_->resizeTextForBestFit = true;
  actionText_->resizeTextMinSize = 14;
  actionText_->resizeTextMaxSize = 21;

  status_ = Label(Node("Status", card, Vec2(0.5f), Vec2(0), Vec2(560, 26)), "Text", 17, Color(1), true);
  status_->resizeTextForBestFit = true;
  status_->resizeTextMinSize = 13;
  status_->resizeTextMaxSize = 17;
  progressTrack_ = Node("Progress", card, Vec2(0.5f), Vec2(0), Vec2(540, 10));
  auto* track = progressTrack_->AddComponent<Image>();
  MakeRoundedPanel(*track, 5);
  track->color = Color(0, 0, 0, 0.35f);
  track->raycastTarget = false;
  GameObject* fill = engine().CreateObject("Fill", &progressTrack_->transform());
  progressFill_ = fill->AddComponent<UIRect>();
  progressFill_->anchorMin = Vec2(0, 0);
  progressFill_->anchorMax = Vec2(0, 1);
  progressFill_->sizeDelta = Vec2(0, 0);
  progressFillImage_ = fill->AddComponent<Image>();
  MakeRoundedPanel(*progressFillImage_, 5);
  progressFillImage_->raycastTarget = false;

  // The close button, and in its place until it appears, the seconds to wait.
  closeObject_ = Node("Close", card, Vec2(0.5f), Vec2(0), Vec2(48, 48));
  closeFace_ = closeObject_->AddComponent<Image>();
  closeFace_->color = Color(0.05f, 0.03f, 0.06f, 0.62f);
  closeButton_ = closeObject_->AddComponent<Button>();
  closeButton_->command = HouseAdNetwork::kCloseCommand;
  closeButton_->colors.pressedColor = Color(0.6f, 0.6f, 0.6f, 1);
  closeButton_->onClick = [this](const std::string&) {
    if (closable()) Close();
  };
  Label(closeObject_, "Text", 22, Color(1), true)->text = "\u2715";
  timerObject_ = Node("Wait", card, Vec2(0.5f), Vec2(0), Vec2(44, 44));
  timerFace_ = timerObject_->AddComponent<Image>();
  timerFace_->color = Color(0.05f, 0.03f, 0.06f, 0.4f);
  timerFace_->raycastTarget = false;
  timerText_ = Label(timerObject_, "Text", 18, Color(1, 1, 1, 0.85f), true);
  cardRoot_->SetActive(false);
}

// --- Banner ------------------------------------------------------------------------------------

void HouseAdScreen::SetBanner(std::shared_ptr<HouseBannerState> banner) {
  banner_ = std::move(banner);
  bannerIndex_ = 0;
  bannerShownFor_ = 0;
  RefreshBanner();
}

void HouseAdScreen::RefreshBanner() {
  const bool show = banner_ && banner_->visible();
  if (!bannerRoot_) return;
  if (show) {
    const bool top = banner_->position == AdPosition::Top;
    UIRect::Place(*bannerRect_, Vec2(0.5f, top ? 1.0f : 0.0f), Vec2(0, 0), kBannerSize);
    bannerRect_->pivot = Vec2(0.5f, top ? 1.0f : 0.0f);  // it grows from the screen's edge
    FitBanner();
    ShowBannerPromotion();
  }
  bannerRoot_->SetActive(show);
}

void HouseAdScreen::FitBanner() {
  // On a narrow phone the strip would come out under 300 pixels wide and its words too small to
  // read: there it grows to about 340 pixels (never more than a third again), as a phone's
  // banner spans most of its width.
  const Canvas* canvas = gameObject()->GetComponent<Canvas>();
  if (!canvas || !bannerRoot_) return;
  const Screen& screen = engine().screen();
  const float pixels = kBannerSize.x * canvas->ScaleFactor(screen.width, screen.height);
  const float grow = std::clamp(std::min(340.0f, 0.95f * static_cast<float>(screen.width)) / pixels, 1.0f, 1.35f);
  if (bannerRoot_->transform().localScale().x != grow) bannerRoot_->transform().SetLocalScale(Vec3(grow, grow, 1));
}

void HouseAdScreen::ShowBannerPromotion() {
  const HousePromotion& p = banner_->rotation[bannerIndex_ % banner_->rotation.size()];
  const Language lang = Modules::language();
  bannerLanguage_ = Modules::GetLanguage();
  bannerFace_->sprite = FaceFor(p, 640, 100, 20);
  bannerEmblem_->sprite = EmblemFor(p, 128);
  bannerTitle_->text = p.title.For(lang);
  bannerTitle_->color = p.text;
  bannerAction_->color = p.accent;
  bannerActionText_->color = InkOn(p.accent);
  bannerActionText_->text = p.action.en.empty() ? Chrome().action : p.action.For(lang);
  bannerBadge_->text = Chrome().badge;
}

// --- Cards -------------------------------------------------------------------------------------

bool HouseAdScreen::Open(HouseCard card) {
  if (card_) return false;
  rewarded_ = card.format == AdFormat::Rewarded;
  card_ = std::make_unique<HouseCard>(std::move(card));
  ++(rewarded_ ? rewardedShown_ : interstitialsShown_);
  cardTime_ = 0;
  LayOutCard();
  cardRoot_->SetActive(true);
  Log::Trace(std::string("ad card shown: ") + AdFormatName(card_->format) + " " + card_->promotion.id);
  return true;
}

HouseCardLayout HouseAdScreen::CardLayoutNow(bool rewarded) const {
  const Screen& screen = engine().screen();
  const Canvas* canvas = gameObject()->GetComponent<Canvas>();
  const Rect area = canvas ? canvas->CanvasRect(screen.width, screen.height) : Rect{0, 0, 800, 480};
  const float ppu = canvas ? canvas->ScaleFactor(screen.width, screen.height) : 1;
  return LayOutHouseCard(Vec2(area.width, area.height), ppu, rewarded);
}

std::shared_future<HouseCardPictures> HouseAdScreen::PaintCardPicturesNow(const HousePromotion& p) const {
  const Vec2 size = CardLayoutNow(p.format == AdFormat::Rewarded).cardSize;
  return PaintCardPictures(p, static_cast<int>(size.x), static_cast<int>(size.y));
}

void HouseAdScreen::ApplyCardLayout() {
  const Screen& screen = engine().screen();
  laidOutFor_ = Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
  const HouseCardLayout l = CardLayoutNow(rewarded_);
  auto place = [](GameObject* o, const HouseCardLayout::Box& b) {
    UIRect::Place(*o->GetComponent<UIRect>(), Vec2(0.5f), b.centre, b.size);
  };
  UIRect::Place(*cardRect_, Vec2(0.5f), Vec2(0), l.cardSize);
  UIRect::Place(*shadowRect_, Vec2(0.5f), Vec2(6, -8), l.cardSize + Vec2(10, 10));
  place(cardFace_->gameObject(), {Vec2(0), l.cardSize});
  place(cardEmblem_->gameObject(), l.emblem);
  place(badge_->gameObject(), l.badge);
  place(privacyText_->transform().parent()->gameObject(), l.privacy);
  place(title_->transform().parent()->gameObject(), l.title);
  place(body_->transform().parent()->gameObject(), l.body);
  place(cardAction_->gameObject(), l.action);
  place(status_->transform().parent()->gameObject(), l.status);
  place(progressTrack_, l.progress);
  place(closeObject_, l.close);
  place(timerObject_, l.close);
  MakeRoundedPanel(*closeFace_, l.close.size.x / 2);
  MakeRoundedPanel(*timerFace_, l.close.size.x / 2);
  // The face is drawn for the card's size on this screen.
  if (card_) {
    const int w = static_cast<int>(l.cardSize.x), h = static_cast<int>(l.cardSize.y);
    // The face painted while the ad was held, if the screen still has the shape it had then.
    const TexturePtr ahead = card_->pictures.valid() ? card_->pictures.get().face : nullptr;
    cardFace_->sprite = ahead && ahead->width() == w && ahead->height() == h
                            ? ahead
                            : FaceFor(card_->promotion, w, h, kCardRadius);
  }
}

void HouseAdScreen::LayOutCard() {
  const HousePromotion& p = card_->promotion;
  const Language lang = Modules::language();
  const ChromeTexts& chrome = Chrome();
  ApplyCardLayout();
  // The emblem painted while the ad was held, else now.
  cardEmblem_->sprite = card_->pictures.valid() ? card_->pictures.get().emblem : EmblemFor(p, kCardEmblemSize);
  badge_->color = p.accent;
  badgeText_->color = InkOn(p.accent);
  badgeText_->text = chrome.badge;
  privacyText_->text = card_->personalised ? "" : chrome.nonPersonalised;
  privacyText_->color = p.text * Color(1, 1, 1, 0.75f);
  title_->text = p.title.For(lang);
  title_->color = p.text;
  body_->text = p.body.For(lang);
  body_->color = p.text * Color(1, 1, 1, 0.9f);
  cardAction_->color = p.accent;
  actionText_->color = InkOn(p.accent);
  actionText_->text = p.action.en.empty() ? chrome.action : p.action.For(lang);
  status_->color = p.text;
  progressFillImage_->color = p.accent;
  status_->gameObject()->SetActive(rewarded_);
  progressTrack_->SetActive(rewarded_);
  // A rewarded card shows its countdown where an interstitial has its call to action.
  cardAction_->gameObject()->SetActive(!rewarded_);
  RefreshCard();
}

void HouseAdScreen::ShowWaiting() {
  if (!card_ || closable()) return;
  constexpr float kWaitingSeconds = 0.8f;
  waitingFor_ = kWaitingSeconds;
  Log::Trace("ad card: back key before the close button, the wait is shown");
  RefreshCard();
}

bool HouseAdScreen::closable() const {
  if (!card_) return false;
  return rewarded_ || cardTime_ >= card_->promotion.duration;
}

float HouseAdScreen::countdown() const {
  if (!card_ || !rewarded_) return 0;
  return std::max(0.0f, card_->promotion.duration - cardTime_);
}

void HouseAdScreen::Close() {
  if (!card_) return;
  const bool early = rewarded_ && countdown() > 0;
  Log::Trace(std::string("ad card closed: ") + AdFormatName(card_->format) + (early ? " before its reward" : ""));
  std::unique_ptr<HouseCard> card = std::move(card_);
  waitingFor_ = 0;
  cardRoot_->SetActive(false);
  // The card's pictures go with it; the next card draws its own.
  cardFace_->sprite = nullptr;
  cardEmblem_->sprite = nullptr;
  closeButton_->SetPressedState(false);
  actionButton_->SetPressedState(false);
  if (card->onClosed) card->onClosed();
}

void HouseAdScreen::Update() {
  const float dt = engine().time().deltaTime;
  // The banner moves on to its next promotion after the current one's duration.
  if (banner_ && banner_->visible() && banner_->rotation.size() > 1) {
    bannerShownFor_ += dt;
    const HousePromotion& p = banner_->rotation[bannerIndex_ % banner_->rotation.size()];
    if (bannerShownFor_ >= p.duration) {
      bannerShownFor_ = 0;
      ++bannerIndex_;
      ShowBannerPromotion();
    }
  }
  if (banner_ && banner_->visible()) FitBanner();
  // The player changed the language in the settings: the banner on the screen follows at once.
  if (banner_ && banner_->visible() && bannerLanguage_ != Modules::GetLanguage()) ShowBannerPromotion();
  if (!card_) return;
  // The window changed shape (or the phone turned): the card is laid out for the new screen.
  const Screen& screen = engine().screen();
  if (laidOutFor_ != Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height))) ApplyCardLayout();
  const float before = cardTime_;
  cardTime_ += dt;
  waitingFor_ = std::max(0.0f, waitingFor_ - dt);
  const float wait = card_->promotion.duration;
  if (rewarded_ && before < wait && cardTime_ >= wait) {
    Log::Trace("ad reward countdown finished");
    if (card_->onReward) card_->onReward();
  }
  RefreshCard();
}

void HouseAdScreen::RefreshCard() {
  const float wait = card_->promotion.duration;
  if (rewarded_) {
    const float left = countdown();
    status_->text = left > 0 ? std::string(Chrome().rewardIn) + std::to_string(static_cast<int>(std::ceil(left))) +
                                   Chrome().rewardInEnd
                             : std::string(Chrome().rewardEarned);
    progressFill_->anchorMax = Vec2(std::clamp(cardTime_ / wait, 0.0f, 1.0f), 1);
    closeObject_->SetActive(true);
    timerObject_->SetActive(false);
  } else {
    const bool ready = closable();
    closeObject_->SetActive(ready);
    timerObject_->SetActive(!ready);
    actionButton_->interactable = ready;
    actionButton_->colors.disabledColor = Color(1, 1, 1, 1);
    if (!ready) timerText_->text = std::to_string(static_cast<int>(std::ceil(wait - cardTime_)));
    // Lit and larger for a moment after a refused back key.
    const bool lit = !ready && waitingFor_ > 0;
    timerFace_->color = lit ? card_->promotion.accent : Color(0.05f, 0.03f, 0.06f, 0.4f);
    timerText_->color = lit ? InkOn(card_->promotion.accent) : Color(1, 1, 1, 0.85f);
    timerObject_->transform().SetLocalScale(lit ? Vec3(1.25f, 1.25f, 1) : Vec3(1));
  }
}

void HouseAdScreen::DumpState(nlohmann::json& out) const {
  nlohmann::json& s = out["ads"]["screen"];
  UISystem* ui = engine().Get<UISystem>();
  auto rectOf = [ui](const GameObject* o) {
    Rect r{};
    if (ui) ui->ScreenRect(o, r);
    return nlohmann::json::array({r.x, r.y, r.width, r.height});
  };
  s["shown"] = {{"interstitial", interstitialsShown_}, {"rewarded", rewardedShown_}};
  if (banner_ && banner_->visible()) {
    s["banner"] = {{"promotion", banner_->rotation[bannerIndex_ % banner_->rotation.size()].id},
                   {"position", banner_->position == AdPosition::Top ? "top" : "bottom"},
                   {"title", bannerTitle_->text},
                   {"rect", rectOf(bannerRoot_)}};
  } else {
    s["banner"] = nullptr;
  }
  if (card_) {
    nlohmann::json c = {{"format", AdFormatName(card_->format)},
                        {"promotion", card_->promotion.id},
                        {"personalised", card_->personalised},
                        {"seconds", cardTime_},
                        {"rect", rectOf(cardFace_->gameObject())},
                        {"closeButton", closable() ? rectOf(closeObject_) : nlohmann::json(nullptr)}};
    if (!rewarded_) c["actionButton"] = rectOf(cardAction_->gameObject());
    if (rewarded_) c["countdown"] = countdown();
    c["waitShown"] = showingWaiting();
    s["card"] = c;
  } else {
    s["card"] = nullptr;
  }
}

}  // namespace tv
