/*
 * Serves the game's own promotions through the AdNetwork interface. A load picks its promotion and
 * builds the ad at once, and only the answer waits in the callback queue for the load time. The ad
 * then opens a card on the screen object, and its reward, close and failure reports come back
 * through the same queue, so the game's callbacks do not run inside the call that caused them. The
 * queue and the screen sit on one engine object made on first use. Ads and banners keep a plain
 * reference to the network, so it has to outlive them.
 */
#include "ads/house/house_ad_network.h"

#include <sstream>

#include "ads/ad_callback_queue_internal.h"
#include "ads/house/house_ad_input_guard_internal.h"
#include "ads/house/house_ad_screen.h"
#include "flow/player_moment.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/canvas.h"

namespace tv {

namespace {

/// Error codes as phone networks number them.
constexpr int kErrorInternal = 0;
constexpr int kErrorNoFill = 3;

// Meant for None and FailLoad only: each mode other than None gets the load failure text. Next
// checks the mode before calling it.
AdError ModeError(HouseAdMode mode) {
  if (mode == HouseAdMode::None)
    return {kErrorNoFill, "No advertising provider: ads are switched off (TARVONA_ADS=none)"};
  return {kErrorInternal, "Simulated load failure (TARVONA_ADS=fail-load)"};
}

/// What a house interstitial and a house rewarded ad share: their promotion, their response info
/// and where they are in their life.
class HouseFullScreen {
 public:
  // Painting starts here, at load time, so the pictures can be ready when the card opens. It reads
  // the member promotion_, because the parameter has been moved from by then; pictures_ must
  // therefore stay declared after promotion_.
  HouseFullScreen(HouseAdNetwork& network, HousePromotion promotion, std::string response, bool personalised)
      : network_(network),
        promotion_(std::move(promotion)),
        info_{std::move(response)},
        personalised_(personalised),
        pictures_(network_.screen().PaintCardPicturesNow(promotion_)) {}

  bool CanShow() const { return !shown_ && !destroyed_; }
  void Destroy() { destroyed_ = true; }
  const AdResponseInfo* Info() const { return &info_; }

  /// Shows the card of `keep`; a show that cannot happen reports its failure to `keep`.
  void Show(std::shared_ptr<FullScreenAd> keep, AdFormat format, std::function<void()> onReward) {
    // An empty message means no error. The first reason that applies wins, and pacing is asked
    // last and only for interstitials; asking changes nothing in the pacer.
    AdError error;
    if (destroyed_) error = {kErrorInternal, "The ad was destroyed before it was shown"};
    else if (shown_) error = {kErrorInternal, "The ad has already been shown"};
    else if (network_.settings().mode == HouseAdMode::FailShow)
      error = {kErrorInternal, "Simulated show failure (TARVONA_ADS=fail-show)"};
    else if (network_.cardUp()) error = {kErrorInternal, "Another ad is already on the screen"};
    else if (format == AdFormat::Interstitial) {
      const std::string why = network_.PacingRefusal();
      if (!why.empty()) {
        Log::Trace("ad paced: interstitial refused, " + why);
        error = {kErrorNoFill, "No fill: interstitials are paced (" + why + ")"};
      }
    }
    // Set on refusal too, so each ad gets one attempt. An interstitial refused by pacing 40 s
    // after launch answers false from CanShow from then on, and a new one must be loaded.
    shown_ = true;
    AdCallbackQueue& queue = network_.queue();
    if (!error.message.empty()) {
      // The closure holds the ad and its own copy of the error until the report runs. The handler
      // gets a pointer to that copy, good only during the call, and is looked up at that time, so
      // one set just after Show is still called.
      queue.Post(0, [keep, error] {
        if (keep->OnAdFullScreenContentFailed) keep->OnAdFullScreenContentFailed(&error);
      });
      return;
    }
    HouseCard card;
    card.promotion = promotion_;
    card.format = format;
    card.personalised = personalised_;
    card.pictures = pictures_;
    if (onReward) card.onReward = [&queue, onReward] { queue.Post(0, onReward); };
    // The ad stays alive until its end is reported, even when the controller lets go of it.
    card.onClosed = [&queue, keep] {
      queue.Post(0, [keep] {
        if (keep->OnAdFullScreenContentClosed) keep->OnAdFullScreenContentClosed();
      });
    };
    // Open returns false when a card is already up. Pacing is told only of interstitials that
    // really opened, so a refused one does not start the spacing again.
    if (network_.screen().Open(std::move(card)) && format == AdFormat::Interstitial) network_.NoteInterstitialShown();
  }

 private:
  HouseAdNetwork& network_;
  HousePromotion promotion_;
  AdResponseInfo info_;
  bool personalised_;
  std::shared_future<HouseCardPictures> pictures_;  // painted from the load on, held with the ad
  bool shown_ = false;
  bool destroyed_ = false;
};

// Show hands shared_from_this to the card, so the ad must be owned by a shared_ptr, as
// LoadInterstitial creates it.
class HouseInterstitial : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
 public:
  explicit HouseInterstitial(HouseFullScreen state) : state_(std::move(state)) {}
  bool CanShowAd() const override { return state_.CanShow(); }
  void Destroy() override { state_.Destroy(); }
  const AdResponseInfo* GetResponseInfo() const override { return state_.Info(); }
  void Show() override { state_.Show(shared_from_this(), AdFormat::Interstitial, nullptr); }

 private:
  HouseFullScreen state_;
};

class HouseRewarded : public RewardedAd, public std::enable_shared_from_this<HouseRewarded> {
 public:
  explicit HouseRewarded(HouseFullScreen state) : state_(std::move(state)) {}
  bool CanShowAd() const override { return state_.CanShow(); }
  void Destroy() override { state_.Destroy(); }
  const AdResponseInfo* GetResponseInfo() const override { return state_.Info(); }
  void Show(std::function<void(const AdReward&)> onReward) override {
    // Wraps the game's callback in the form without arguments that the card stores, with the fixed
    // reward type and amount filled in. An empty callback is accepted and does nothing.
    auto reward = [onReward] {
      if (onReward) onReward(AdReward{HouseAdNetwork::kRewardType, HouseAdNetwork::kRewardAmount});
    };
    state_.Show(shared_from_this(), AdFormat::Rewarded, reward);
  }

 private:
  HouseFullScreen state_;
};

// The game's handle on a banner. The screen holds the same state object and draws from it, so each
// change made here is followed by RefreshBanner.
class HouseBanner : public BannerView {
 public:
  HouseBanner(HouseAdNetwork& network, std::shared_ptr<HouseBannerState> state) : network_(network), state_(std::move(state)) {}
  void LoadAd(const AdRequest&) override {
    if (state_->destroyed) return;
    // Banners have no load callback: one with nothing to show simply stays empty.
    std::weak_ptr<HouseBannerState> weak = state_;
    HouseAdNetwork& network = network_;
    // The pending load holds the state weakly, so it does not keep a dropped banner alive. Destroy
    // may come during the wait, so the flag is checked again when the load ends.
    network_.queue().Post(network_.settings().loadSeconds, [weak, &network] {
      auto s = weak.lock();
      if (!s || s->destroyed || s->rotation.empty()) return;
      s->loaded = true;
      network.screen().RefreshBanner();
    });
  }
  void Show() override { Set(false); }
  void Hide() override { Set(true); }
  void Destroy() override {
    state_->destroyed = true;
    network_.screen().RefreshBanner();
  }

 private:
  void Set(bool hidden) {
    state_->hidden = hidden;
    network_.screen().RefreshBanner();
  }
  HouseAdNetwork& network_;
  std::shared_ptr<HouseBannerState> state_;
};

}  // namespace

// Matches the exact lower-case words; on false, `out` keeps the value it had.
bool ParseHouseAdMode(const std::string& text, HouseAdMode& out) {
  if (text.empty() || text == "house") out = HouseAdMode::House;
  else if (text == "none") out = HouseAdMode::None;
  else if (text == "fail-load") out = HouseAdMode::FailLoad;
  else if (text == "fail-show") out = HouseAdMode::FailShow;
  else return false;
  return true;
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, HouseAdSettings settings)
    : engine_(engine), settings_(std::move(settings)) {}

HouseAdNetwork::~HouseAdNetwork() = default;

// Does nothing once both references are set. Build comes last, after the components are stored and
// awakened, and creates the nodes that banners and cards are drawn with.
void HouseAdNetwork::EnsureObject() {
  if (queue_ && screen_) return;
  // The network's own object: a canvas above every scene, kept across scene loads.
  GameObject* root = engine_.CreateObject("HouseAds");
  root->SetDontDestroyOnLoad(true);
  root->AddComponent<Canvas>()->sortingOrder = 100;
  auto* q = root->AddComponent<AdCallbackQueue>();
  auto* s = root->AddComponent<HouseAdScreen>();
  queue_ = q->ref<AdCallbackQueue>();
  screen_ = s->ref<HouseAdScreen>();
  engine_.Awaken();
  s->Build();
}

AdCallbackQueue& HouseAdNetwork::queue() {
  EnsureObject();
  return *queue_;
}

HouseAdScreen& HouseAdNetwork::screen() {
  EnsureObject();
  return *screen_;
}

// Reads screen_ directly instead of calling screen(), so the input guard's check each frame does
// not create the object.
bool HouseAdNetwork::cardUp() const { return screen_ && screen_->cardUp(); }

AdMoment HouseAdNetwork::Now() const {
  AdMoment m;
  m.sinceLaunch = engine_.time().time;
  m.scene = engine_.scenesLoaded();
  m.boxOpen = settings_.boxOpen ? settings_.boxOpen() : BoxHolder::AnyBoxInFront();
  // The setting, when given, has the last word: if it returns empty, the controllers' time is not
  // consulted. Otherwise the age is a difference on the engine clock: now 200 and a result at 197
  // give 3 s.
  if (settings_.sinceResult) m.sinceResult = settings_.sinceResult();
  else if (const std::optional<double>& at = LastResultShownAt()) m.sinceResult = m.sinceLaunch - *at;
  return m;
}

std::string HouseAdNetwork::PacingRefusal() const {
  if (!settings_.pacing) return "";
  return pacer_.Refusal(Now());
}

void HouseAdNetwork::NoteInterstitialShown() { pacer_.Shown(Now()); }

void HouseAdNetwork::ReadCatalogue() {
  if (catalogueRead_) return;
  // Set before reading, so a catalogue that fails to load is not tried again and its errors are
  // logged once. It also keeps the pacer from being replaced later, which would lose its record of
  // shows.
  catalogueRead_ = true;
  if (settings_.mode == HouseAdMode::None) return;
  catalogue_ = LoadHouseCatalogue(settings_.cataloguePath);
  pacer_ = InterstitialPacer(catalogue_.pacing);
  if (!catalogue_.ok()) Log::Error("house ads: " + catalogue_.error);
  for (const std::string& w : catalogue_.warnings) Log::Warning("house ads: " + w);
}

// Loading without this call works too, since Next and CreateBanner read the catalogue themselves.
void HouseAdNetwork::Initialize(std::function<void()> onDone) {
  ReadCatalogue();
  queue().Post(0, std::move(onDone));
}

const HousePromotion* HouseAdNetwork::Next(AdFormat format, AdError& error) {
  ReadCatalogue();
  if (settings_.mode == HouseAdMode::None || settings_.mode == HouseAdMode::FailLoad) {
    error = ModeError(settings_.mode);
    return nullptr;
  }
  const auto list = catalogue_.OfFormat(format);
  if (list.empty()) {
    error = {kErrorNoFill, std::string("No house promotion for ") + AdFormatName(format) + " ads (" +
                               (catalogue_.ok() ? settings_.cataloguePath + " has none" : catalogue_.error) + ")"};
    return nullptr;
  }
  // Each format has its own counter, so with three promotions the loads get 0, 1, 2, 0. It moves
  // on at the load, so an ad that is never shown has still used its turn.
  size_t& next = format == AdFormat::Rewarded ? nextRewarded_ : nextInterstitial_;
  return list[next++ % list.size()];
}

std::string HouseAdNetwork::ResponseText(const HousePromotion& p, const std::string& adUnitId,
                                         const AdRequest& request) const {
  // With no consent function set, ads count as personalised.
  const bool personalised = !settings_.personalisedAllowed || settings_.personalisedAllowed();
  std::ostringstream s;
  s << "house ads; promotion " << p.id << "; ad unit " << (adUnitId.empty() ? "(none)" : adUnitId) << "; keywords";
  if (request.keywords.empty()) s << " (none)";
  for (const std::string& k : request.keywords) s << " " << k;
  s << "; " << (personalised ? "personalised" : "non-personalised (no consent)");
  return s.str();
}

void HouseAdNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest& request, InterstitialLoaded done) {
  AdError error;
  const HousePromotion* p = Next(AdFormat::Interstitial, error);
  std::shared_ptr<InterstitialAd> ad;
  if (p) {
    // The player's answer is taken at load time and stays with the ad; a later change affects only
    // ads loaded afterwards.
    const bool personalised = !settings_.personalisedAllowed || settings_.personalisedAllowed();
    ad = std::make_shared<HouseInterstitial>(HouseFullScreen(*this, *p, ResponseText(*p, adUnitId, request), personalised));
  }
  // `done` gets either an ad and a null error, or a null ad and the error. The pointer leads to
  // the closure's own copy, so it must not be kept after the call.
  queue().Post(settings_.loadSeconds, [done, ad, error] { done(ad, ad ? nullptr : &error); });
}

// Works as LoadInterstitial does, but with the rewarded counter; Show does not ask the pacing
// about these ads.
void HouseAdNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest& request, RewardedLoaded done) {
  AdError error;
  const HousePromotion* p = Next(AdFormat::Rewarded, error);
  std::shared_ptr<RewardedAd> ad;
  if (p) {
    const bool personalised = !settings_.personalisedAllowed || settings_.personalisedAllowed();
    ad = std::make_shared<HouseRewarded>(HouseFullScreen(*this, *p, ResponseText(*p, adUnitId, request), personalised));
  }
  queue().Post(settings_.loadSeconds, [done, ad, error] { done(ad, ad ? nullptr : &error); });
}

// The ad unit and the size are not used. The rotation is filled with copies before the screen gets
// the state, which takes the place of the banner it had. In None and FailLoad it stays empty, so
// LoadAd never marks the banner loaded; FailShow still serves banners.
std::shared_ptr<BannerView> HouseAdNetwork::CreateBanner(const std::string&, AdSize, AdPosition position) {
  ReadCatalogue();
  auto state = std::make_shared<HouseBannerState>();
  state->position = position;
  state->personalised = !settings_.personalisedAllowed || settings_.personalisedAllowed();
  if (settings_.mode == HouseAdMode::House || settings_.mode == HouseAdMode::FailShow)
    for (const HousePromotion* p : catalogue_.OfFormat(AdFormat::Banner)) state->rotation.push_back(*p);
  screen().SetBanner(state);
  return std::make_shared<HouseBanner>(*this, state);
}

std::unique_ptr<HouseAdNetwork> InstallHouseAds(Engine& engine, HouseAdSettings settings) {
  auto network = std::make_unique<HouseAdNetwork>(engine, std::move(settings));
  // The guard keeps a reference to the network and the engine is given a bare pointer, so the
  // caller must hold the returned network for as long as the engine runs frames.
  engine.AddSubsystem(std::make_unique<HouseAdInputGuard>(*network));
  engine.Provide<AdNetwork>(network.get());
  return network;
}

}  // namespace tv
