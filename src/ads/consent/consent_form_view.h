#pragma once
// The consent form on the screen: a dimmed backdrop over the whole screen, a cream panel with the
// title, a short privacy text and the buttons "ConsentAccept" and "ConsentDecline", on a canvas
// drawn over every scene's UI. It lives on an object kept across scene loads, so it stays up
// while the scenes behind it change.
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "storage/language.h"

namespace tv {

class Button;

/// The form's texts in one language.
struct ConsentTexts {
  Phrase title, body, accept, decline;
};
const ConsentTexts& ConsentTextsFor(Language language);

inline constexpr const char* kConsentAcceptCommand = "ConsentAccept";
inline constexpr const char* kConsentDeclineCommand = "ConsentDecline";

class ConsentFormView : public Component {
  TV_COMPONENT_NOCOPY(ConsentFormView)
 public:
  /// Builds the form on a new object kept across loads; `onAnswer` gets true for Accept.
  static ConsentFormView* Open(Engine& engine, int language, std::function<void(bool)> onAnswer);
  /// Takes the form off the screen (at the end of the frame).
  void Close();
  /// Keeps the whole panel on the screen, also on a phone held upright.
  void Update() override { FitToScreen(); }
  void FitToScreen();

  Button* accept = nullptr;
  Button* decline = nullptr;
  int language = 0;

 private:
  std::function<void(bool)> onAnswer_;
  bool answered_ = false;
};

}  // namespace tv
