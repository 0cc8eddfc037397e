#pragma once
// How often the house network lets an interstitial on the screen, as ad networks pace theirs: an
// interstitial asked for at a moment that breaks one of these rules is answered "no fill" and the
// game carries on. Rewarded ads, which the player asks for, are never paced.
//   quiet start    none in the first `firstAfterSeconds` of a launch (default 60)
//   spacing        at least `betweenSeconds` from one interstitial to the next (default 90)
//   boxes          none while a box is open in front of the player
//   results        none in the `afterResultSeconds` after a result is shown (default 5)
//   scene changes  at most `perScene` between two scene loads (default 1)
// The values live in the promotions file (house_ad_catalogue.h, "pacing").
#include <optional>
#include <string>

namespace tv {

struct HouseAdPacing {
  float firstAfterSeconds = 60;
  float betweenSeconds = 90;
  float afterResultSeconds = 5;
  bool whileBoxOpen = false;
  int perScene = 1;
};

/// The moment an interstitial is asked for.
struct AdMoment {
  double sinceLaunch = 0;        ///< seconds
  long scene = 0;                ///< how many scenes have been loaded so far
  bool boxOpen = false;
  /// Seconds since the last result was shown; empty when none has been.
  std::optional<double> sinceResult;
};

class InterstitialPacer {
 public:
  explicit InterstitialPacer(HouseAdPacing rules = {}) : rules_(rules) {}
  /// Why an interstitial may not be shown at `now`, or empty when it may.
  std::string Refusal(const AdMoment& now) const;
  /// An interstitial went on the screen at `now`.
  void Shown(const AdMoment& now);
  const HouseAdPacing& rules() const { return rules_; }
  int shown() const { return shown_; }

 private:
  HouseAdPacing rules_;
  std::optional<double> lastShownAt_;
  long lastScene_ = -1;
  int inScene_ = 0;
  int shown_ = 0;
};

}  // namespace tv
