#include "platform/services/web_request.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/url_check_internal.h"

// In the browser a request is the page's own fetch: it runs beside the page's main thread and
// calls back on it between frames, so nothing waits. The browser follows redirects itself (no
// page can turn that off); the address check and the timeout are as on the desktop.

namespace tv {

struct WebRequest::State {
  std::string url;
  float timeout = WebRequest::kDefaultTimeout;
  bool done = false;
  std::string body;
  std::string error;
  long code = 0;
  emscripten_fetch_t* fetch = nullptr;
};

namespace {

constexpr size_t kMaxBody = 1 << 20;  // a connectivity answer is tiny; refuse a flood

// The fetch holds its own reference to the state, given back when it calls back.
using Holder = std::shared_ptr<WebRequest::State>;

void Finish(emscripten_fetch_t* fetch, bool ok) {
  auto* holder = static_cast<Holder*>(fetch->userData);
  WebRequest::State& s = **holder;
  s.code = fetch->status;
  if (!ok) {
    s.error = fetch->status == 0 ? "no answer (offline, refused or timed out)" : "HTTP status " + std::to_string(fetch->status);
  } else if (fetch->status < 200 || fetch->status > 299) {
    s.error = "HTTP status " + std::to_string(fetch->status);
  } else if (fetch->numBytes > kMaxBody) {
    s.error = "the answer is too large";
  } else {
    s.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
  }
  s.done = true;
  s.fetch = nullptr;
  emscripten_fetch_close(fetch);
  delete holder;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeoutSeconds) {
  auto state = std::make_shared<State>();
  state->url = url;
  state->timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout;
  Log::Trace("web get " + url);
  if (!IsWebAddress(url)) {
    state->error = "not an http or https address";
    state->done = true;
  } else {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(state->timeout * 1000);
    attr.userData = new Holder(state);
    attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
    state->fetch = emscripten_fetch(&attr, url.c_str());
  }
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

WebRequest::~WebRequest() {
  // A request still running is dropped; the fetch keeps the state it writes until it calls back.
  if (state_->fetch && !state_->done) state_->error = "cancelled";
}

const std::string& WebRequest::url() const { return state_->url; }
bool WebRequest::isDone() const { return state_->done; }
std::string WebRequest::text() const { return state_->done ? state_->body : std::string(); }
std::string WebRequest::error() const { return state_->done ? state_->error : std::string(); }
long WebRequest::responseCode() const { return state_->done ? state_->code : 0; }

}  // namespace tv
