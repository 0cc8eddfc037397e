/*
 * Decides whether an interstitial may go on the screen: Refusal checks the rules in turn and
 * changes nothing, while Shown records a show for later checks.
 */
#include "ads/house/house_ad_pacing.h"

#include <cmath>

namespace tv {

namespace {

// Rounds up: 12.1 gives "13 s".
std::string Seconds(double s) { return std::to_string(static_cast<long long>(std::ceil(s))) + " s"; }

}  // namespace

std::string InterstitialPacer::Refusal(const AdMoment& now) const {
  if (now.sinceLaunch < rules_.firstAfterSeconds)
    return "none in the first " + Seconds(rules_.firstAfterSeconds) + " of a launch";
  if (lastShownAt_ && now.sinceLaunch - *lastShownAt_ < rules_.betweenSeconds)
    return "the last one was " + Seconds(now.sinceLaunch - *lastShownAt_) + " ago, under " +
           Seconds(rules_.betweenSeconds);
  if (now.boxOpen && !rules_.whileBoxOpen) return "a box is open";
  if (now.sinceResult && *now.sinceResult < rules_.afterResultSeconds)
    return "a result was shown " + Seconds(*now.sinceResult) + " ago";
  // With perScene 1, a second interstitial in scene 3 is refused until the scene number changes.
  if (now.scene == lastScene_ && inScene_ >= rules_.perScene) return "one has been shown since the last scene change";
  return "";
}

void InterstitialPacer::Shown(const AdMoment& now) {
  lastShownAt_ = now.sinceLaunch;
  // The count restarts at the first show in a new scene.
  if (now.scene != lastScene_) {
    lastScene_ = now.scene;
    inScene_ = 0;
  }
  ++inScene_;
  ++shown_;
}

}  // namespace tv
