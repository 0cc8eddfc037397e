#include "table/gift_panel.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/ad_controller.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace tv {

void GiftPanel::Show(const std::string& titleText, const std::string& amountText, const std::string& daysText) {
  if (title) title->text = titleText;
  if (amount) amount->text = amountText;
  if (days) days->text = daysText;
  if (auto* rect = gameObject()->GetComponent<UIRect>(); rect && age_ < 0) baseY_ = rect->anchoredPosition.y;
  age_ = 0;
  gameObject()->SetActive(true);
  Pose(0);
}

void GiftPanel::Update() {
  if (age_ < 0) return;
  // A full-screen ad over the table hides the card: its clock waits, so the player still sees the
  // gift once the ad is closed.
  if (const auto& ads = AdController::instance; ads && (ads->interstitialOnScreen() || ads->rewardedOnScreen()))
    return;
  age_ += engine().time().deltaTime;
  if (age_ >= kTime) {
    age_ = -1;
    Pose(kTime);
    gameObject()->SetActive(false);
    return;
  }
  Pose(age_);
}

void GiftPanel::Pose(float t) {
  // Grow with a little overshoot, then after the hold rise by a third of the card and fade.
  float scale = 1, alpha = 1, rise = 0;
  if (t < kPop) {
    const float u = t / kPop;
    scale = std::sin(u * 2.0f) / std::sin(2.0f);  // past 1.1 at u = 0.79, back to 1 at u = 1
  } else if (t > kPop + kHold) {
    const float u = std::clamp((t - kPop - kHold) / (kTime - kPop - kHold), 0.0f, 1.0f);
    alpha = 1 - u;
    rise = 40 * u;
  }
  transform().SetLocalScale(Vec3(std::max(scale, 0.0f), std::max(scale, 0.0f), 1));
  if (auto* rect = gameObject()->GetComponent<UIRect>()) rect->anchoredPosition.y = baseY_ + rise;
  if (card) card->color.a = 0.92f * alpha;
  for (Text* label : {title, amount, days})
    if (label) label->color.a = alpha;
}

void GiftPanel::DumpState(nlohmann::json& out) const {
  out["gift"] = {{"shown", age_ >= 0}, {"amount", amount ? amount->text : ""}, {"days", days ? days->text : ""}};
}

}  // namespace tv
