#pragma once
// What the house ads draw, on a canvas of their own above every scene (kept across scene loads):
// the banner strip, and one full-screen card at a time (interstitial or rewarded) with its badge,
// emblem, title, body, call to action, close button and, for a rewarded card, its countdown bar.
//
// Card timeline:
//   interstitial  open -> (duration, 2 s) close button appears -> closed by the player
//   rewarded      open, close button showing -> countdown (duration, 5 s) -> reward reported,
//                 "reward earned" -> closed by the player; closed before the end: no reward
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_network.h"
#include "ads/house/house_ad_catalogue.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/texture.h"

namespace tv {

class Button;
class GameObject;
class Image;
class Text;
class UIRect;

/// A banner as its view and the screen share it.
struct HouseBannerState {
  AdPosition position = AdPosition::Bottom;
  std::vector<HousePromotion> rotation;  ///< the banner promotions, shown in turn
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  bool personalised = true;
  bool visible() const { return loaded && !hidden && !destroyed && !rotation.empty(); }
};

/// One card to show.
/// A full-screen card's pictures: its face and its emblem.
struct HouseCardPictures {
  TexturePtr face, emblem;
};

/// Starts painting the card pictures of `promotion` (its face `faceWidth` x `faceHeight` pixels) on
/// a worker thread (at once, in the caller, where no thread can be started). A loaded ad holds the
/// result until it is shown and closed, so showing its card paints nothing on the frame that shows it.
std::shared_future<HouseCardPictures> PaintCardPictures(const HousePromotion& promotion, int faceWidth,
                                                        int faceHeight);

struct HouseCard {
  HousePromotion promotion;
  /// Painted while the ad was held (PaintCardPictures); none: painted when the card is shown.
  std::shared_future<HouseCardPictures> pictures;
  AdFormat format = AdFormat::Interstitial;
  bool personalised = true;
  std::function<void()> onReward;  ///< rewarded only: the countdown ran out
  std::function<void()> onClosed;  ///< the player closed the card
};

struct HouseCardLayout;

class HouseAdScreen : public Component {
  TV_COMPONENT_NOCOPY(HouseAdScreen)

 public:
  /// Builds the banner and card objects under this component's canvas object.
  void Build();
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

  // --- Banner ---
  /// The banner to show from now on (the latest view created).
  void SetBanner(std::shared_ptr<HouseBannerState> banner);
  /// Call after the banner's state changed.
  void RefreshBanner();

  // --- Cards ---
  bool cardUp() const { return card_ != nullptr; }
  /// Puts the card on the screen; false when one is already up.
  bool Open(HouseCard card);
  /// The close control is showing (always for a rewarded card, after the wait for an interstitial).
  bool closable() const;
  /// Closes the card as the player does: by its close button or the back key.
  void Close();
  Button* closeButton() const { return closeButton_; }
  /// The close button, or an interstitial's call to action, which also closes it.
  bool IsCloseControl(const Button* b) const { return b && (b == closeButton_ || b == actionButton_); }
  /// Seconds left on the rewarded countdown (0 once it ran out or for an interstitial).
  float countdown() const;
  /// The back key came before the close button: the wait before it is shown larger and lit for
  /// a moment (kWaitingSeconds), so the player sees the key was heard.
  void ShowWaiting();
  bool showingWaiting() const { return waitingFor_ > 0; }
  /// Starts painting a card of `promotion` for the screen as it is now (PaintCardPictures).
  std::shared_future<HouseCardPictures> PaintCardPicturesNow(const HousePromotion& promotion) const;

 private:
  void LayOutCard();
  /// Sizes and places the card's parts for the screen of the moment (house_card_layout.h).
  void ApplyCardLayout();
  /// Where the card's parts go on the screen of the moment.
  HouseCardLayout CardLayoutNow(bool rewarded) const;
  /// Shows the card's time: the wait or the close button, the countdown line and bar.
  void RefreshCard();
  void ShowBannerPromotion();
  /// Sizes the banner strip for the screen of the moment.
  void FitBanner();
  Text* Label(GameObject* parent, const std::string& name, int size, Color color, bool bold);
  GameObject* Node(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size);

  // Banner.
  std::shared_ptr<HouseBannerState> banner_;
  size_t bannerIndex_ = 0;
  float bannerShownFor_ = 0;
  /// The language the banner's texts are written in (-1: none yet).
  int bannerLanguage_ = -1;
  GameObject* bannerRoot_ = nullptr;
  UIRect* bannerRect_ = nullptr;
  Image* bannerFace_ = nullptr;
  Image* bannerEmblem_ = nullptr;
  Image* bannerAction_ = nullptr;
  Text* bannerTitle_ = nullptr;
  Text* bannerActionText_ = nullptr;
  Text* bannerBadge_ = nullptr;

  // Card.
  std::unique_ptr<HouseCard> card_;
  /// Cards put on the screen since start, by format.
  int interstitialsShown_ = 0, rewardedShown_ = 0;
  float cardTime_ = 0;
  bool rewarded_ = false;
  GameObject* cardRoot_ = nullptr;
  UIRect* cardRect_ = nullptr;
  UIRect* shadowRect_ = nullptr;
  Image* closeFace_ = nullptr;
  Image* timerFace_ = nullptr;
  /// Seconds the wait stays lit after a refused back key.
  float waitingFor_ = 0;
  /// The screen size the card was last laid out for.
  Vec2 laidOutFor_{0, 0};
  Image* cardFace_ = nullptr;
  Image* cardEmblem_ = nullptr;
  Image* cardAction_ = nullptr;
  Image* badge_ = nullptr;
  Text* badgeText_ = nullptr;
  Text* privacyText_ = nullptr;
  Text* title_ = nullptr;
  Text* body_ = nullptr;
  Text* actionText_ = nullptr;
  Text* status_ = nullptr;
  GameObject* progressTrack_ = nullptr;
  UIRect* progressFill_ = nullptr;
  Image* progressFillImage_ = nullptr;
  GameObject* closeObject_ = nullptr;
  Button* closeButton_ = nullptr;
  Button* actionButton_ = nullptr;
  GameObject* timerObject_ = nullptr;
  Text* timerText_ = nullptr;
};

}  // namespace tv
