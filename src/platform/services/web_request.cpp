/*
 * Runs one HTTP GET per handle on its own thread, through libcurl opened at run time. Get fills a
 * State and starts Run on it; Run gathers the outcome in local variables, moves it into the State
 * under the mutex and sets done last. The result accessors check done first, so a caller sees
 * either nothing or the complete outcome. In the other direction the destructor sets cancel, which
 * Progress reports to libcurl, and then joins the worker.
 */
#include "platform/services/web_request.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/core/log.h"
#include "platform/services/url_check_internal.h"

namespace tv {

// url and timeout are written before the worker starts and not changed afterwards, so they are
// read without the lock.
struct WebRequest::State {
  std::string url;
  float timeout = WebRequest::kDefaultTimeout;
  std::atomic<bool> done{false};
  std::atomic<bool> cancel{false};
  mutable std::mutex mutex;  // guards the three results below until `done` is set
  std::string body;
  std::string error;
  long code = 0;
  std::thread worker;
};

namespace {

// The web library is loaded when the first request is made, not at launch: most runs make none,
// and it brings some thirty libraries of its own that every start would otherwise map and link.
struct Curl {
  decltype(&curl_global_init) globalInit = nullptr;
  decltype(&curl_easy_init) init = nullptr;
  decltype(&curl_easy_setopt) setopt = nullptr;
  decltype(&curl_easy_perform) perform = nullptr;
  decltype(&curl_easy_getinfo) getinfo = nullptr;
  decltype(&curl_easy_strerror) strerror = nullptr;
  decltype(&curl_easy_cleanup) cleanup = nullptr;
  bool ready = false;
};

// The attempt is made once per process. A failure is remembered too: later requests finish with an
// error instead of trying again.
const Curl& LoadCurl() {
  static const Curl curl = [] {
    Curl c;
    // RTLD_NOW resolves the library's symbols here, so an unresolved one shows up as a failed load
    // and not in the middle of a request.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      Log::Warning(std::string("web requests unavailable: ") + dlerror());
      return c;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      return fn != nullptr;
    };
    c.ready = find(c.globalInit, "curl_global_init") && find(c.init, "curl_easy_init") &&
              find(c.setopt, "curl_easy_setopt") && find(c.perform, "curl_easy_perform") &&
              find(c.getinfo, "curl_easy_getinfo") && find(c.strerror, "curl_easy_strerror") &&
              find(c.cleanup, "curl_easy_cleanup");
    if (!c.ready) Log::Warning("web requests unavailable: the web library lacks an entry point");
    else c.globalInit(CURL_GLOBAL_DEFAULT);  // once, before any worker starts a request
    return c;  // the library stays loaded for the life of the program
  }();
  return curl;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  constexpr size_t kMaxBody = 1 << 20;  // a connectivity answer is tiny; refuse a flood
  // Returning fewer bytes than were offered makes libcurl abort the transfer. With 1,048,000 bytes
  // held, a further 1,000 would pass the limit of 1,048,576 and end the request.
  if (body->size() + size * count > kMaxBody) return 0;
  body->append(data, size * count);
  return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<WebRequest::State*>(user)->cancel.load() ? 1 : 0;  // non-zero aborts
}

void Run(WebRequest::State* s) {
  std::string body, error;
  long code = 0;
  const Curl& curl = LoadCurl();
  if (!IsWebAddress(s->url)) {
    error = "not an http or https address";
  } else if (!curl.ready) {
    error = "the web library could not be loaded";
  } else if (CURL* c = curl.init()) {
    // Starts empty because libcurl may fail without writing a message; the general text for the
    // code is used then.
    char message[CURL_ERROR_SIZE] = {0};
    const long limitMs = static_cast<long>(s->timeout * 1000);
    curl.setopt(c, CURLOPT_URL, s->url.c_str());
    curl.setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is therefore a final answer: a 302 ends below as the error "HTTP status 302".
    curl.setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl.setopt(c, CURLOPT_NOSIGNAL, 1L);  // no alarm signals from a worker thread
    curl.setopt(c, CURLOPT_TIMEOUT_MS, limitMs);
    curl.setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limitMs);
    curl.setopt(c, CURLOPT_WRITEFUNCTION, Collect);
    curl.setopt(c, CURLOPT_WRITEDATA, &body);
    // libcurl calls the progress function only when this is 0; without it cancel would go
    // unnoticed.
    curl.setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl.setopt(c, CURLOPT_XFERINFOFUNCTION, Progress);
    curl.setopt(c, CURLOPT_XFERINFODATA, s);
    curl.setopt(c, CURLOPT_ERRORBUFFER, message);
    const CURLcode rc = curl.perform(c);
    curl.getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    if (rc != CURLE_OK)
      error = message[0] ? message : curl.strerror(rc);
    else if (code < 200 || code > 299)
      error = "HTTP status " + std::to_string(code);
    curl.cleanup(c);
  } else {
    error = "the web library could not start a request";
  }
  // A transfer that broke off, or an error page, may have left bytes here; a failed request must
  // show none.
  if (!error.empty()) body.clear();
  {
    std::lock_guard<std::mutex> lock(s->mutex);
    s->body = std::move(body);
    s->error = std::move(error);
    s->code = code;
  }
  // Set only after the results are stored: a reader that sees true can rely on them being there.
  s->done = true;
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(const std::string& url, float timeoutSeconds) {
  // Loading on the caller's thread finishes the global set-up before this request's worker exists;
  // the call in Run then just gets the same object.
  LoadCurl();
  auto state = std::make_shared<State>();
  state->url = url;
  // Zero, negative and NaN limits all fail the comparison and take the default.
  state->timeout = timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout;
  Log::Trace("web get " + url);
  // The worker holds a plain pointer, which stays valid because the handle keeps the State and
  // joins before letting it go.
  state->worker = std::thread(Run, state.get());
  return std::unique_ptr<WebRequest>(new WebRequest(std::move(state)));
}

WebRequest::WebRequest(std::shared_ptr<State> state) : state_(std::move(state)) {}

WebRequest::~WebRequest() {
  // The flag must come before the join, which would otherwise wait for the request to end by
  // itself.
  state_->cancel = true;
  if (state_->worker.joinable()) state_->worker.join();
}

const std::string& WebRequest::url() const { return state_->url; }
bool WebRequest::isDone() const { return state_->done.load(); }

std::string WebRequest::text() const {
  if (!isDone()) return {};
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->body;
}

std::string WebRequest::error() const {
  if (!isDone()) return {};
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->error;
}

long WebRequest::responseCode() const {
  if (!isDone()) return 0;
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->code;
}

}  // namespace tv
