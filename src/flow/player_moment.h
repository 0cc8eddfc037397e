#pragma once
// What the player is doing at this moment, for whoever must not interrupt it (the ads' pacing):
// the controllers that hold pop-up boxes (the table, the menu) say whether one is open in front
// of the player, and the table notes when it last showed a result. Each holder is listed while it
// lives; everything runs on the main thread.
#include <algorithm>
#include <optional>
#include <vector>

#include "flow/box_protocol.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"

namespace tv {

class BoxHolder {
 public:
  /// A box is open, or opening, and not on its way closed.
  virtual bool BoxInFront() const = 0;

  /// A box of the box protocol is in front of the player: active, not resting closed, and not
  /// told to close.
  static bool Showing(const GameObject* box, const Animator* a) {
    if (!box || !a || !box->activeInHierarchy()) return false;
    const std::string& state = a->GetCurrentStateName();
    return !box::IsClosed(state) && !box::IsClosing(state) && !a->IsTriggerSet(box::kMessageClose) &&
           !a->IsTriggerSet(box::kTopUserHide);
  }

  /// Whether any live holder has a box in front of the player.
  static bool AnyBoxInFront() {
    return std::any_of(Holders().begin(), Holders().end(), [](const BoxHolder* h) { return h->BoxInFront(); });
  }

 protected:
  BoxHolder() { Holders().push_back(this); }
  BoxHolder(const BoxHolder&) : BoxHolder() {}
  BoxHolder& operator=(const BoxHolder&) = default;
  ~BoxHolder() { std::erase(Holders(), this); }

 private:
  static std::vector<const BoxHolder*>& Holders() {
    static std::vector<const BoxHolder*> list;
    return list;
  }
};

/// Game seconds at which the last result was shown this launch; empty until one is.
inline std::optional<double>& LastResultShownAt() {
  static std::optional<double> at;
  return at;
}

}  // namespace tv
