#pragma once
// GiftPanel: the card that shows the day's gift as the table opens. It pops up over the middle of
// the table, holds a moment, then rises and fades away:
//   0 .. kPop          grows from nothing, a little past its size, and back
//   .. kPop + kHold    holds
//   .. kTime           rises and fades out, then hides itself
// Its clock stands still while a full-screen ad covers the table.
#include <string>

#include "platform/core/component.h"

namespace tv {

class Image;
class Text;

class GiftPanel : public Component {
  TV_COMPONENT_NOCOPY(GiftPanel)

 public:
  static constexpr float kPop = 0.35f;
  static constexpr float kHold = 2.0f;
  static constexpr float kTime = 2.8f;

  // --- Scene references ---
  Image* card = nullptr;
  Text* title = nullptr;
  Text* amount = nullptr;
  Text* days = nullptr;

  /// Shows the card with these texts, from its start.
  void Show(const std::string& titleText, const std::string& amountText, const std::string& daysText);
  bool showing() const { return age_ >= 0; }

  void Update() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  void Pose(float t);
  float age_ = -1;  ///< seconds since Show, -1 while hidden
  float baseY_ = 0;
};

}  // namespace tv
