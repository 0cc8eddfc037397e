// PageMenu: the rating check. At a launch when the rating counter is due, the menu fetches a
// well-known address on a worker thread; a non-empty answer raises the rating prompt, unless a box
// is up by then. No answer (offline, refused, timed out) skips the prompt for this launch.
#include "menu/page_menu.h"

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/services/web_request.h"

namespace tv {

Routine PageMenu::ShowRateApp() {
  rateCheck = "waiting";
  rateRequest = WebRequest::Get(ConnectivityLink, ConnectivityTimeout);
  // The request ends within its own timeout, so this wait always ends.
  while (!rateRequest->isDone()) co_await WaitForSeconds{0.01f};
  const std::string body = rateRequest->text();
  if (!body.empty()) {
    ShowBoxRate();
  } else {
    rateCheck = "skipped: no answer (" + rateRequest->error() + ")";
    Log::Info("rating prompt skipped: " + ConnectivityLink + " did not answer: " + rateRequest->error());
  }
  rateRequest.reset();
}

void PageMenu::ShowBoxRate() {
  // Any box up, or the backdrop still moving for one: a prompt now would stack two boxes.
  if (!BackdropIdle()) {
    rateCheck = "skipped: a box is up";
    Log::Trace("rating prompt skipped: a box is up");
    return;
  }
  rateCheck = "shown";
  OpenBox(RateAPPBox);
}

}  // namespace tv
