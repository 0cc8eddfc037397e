#pragma once
// A web GET made on a worker thread, so the frame loop never waits on the network. Game code
// starts one with WebRequest::Get and polls isDone() from a routine; the body is ready after that.
//
//   auto req = WebRequest::Get("http://detectportal.firefox.com/success.txt");
//   while (!req->isDone()) co_await WaitForSeconds{0.01f};
//   if (!req->text().empty()) ...
//
// Only http and https addresses are fetched, redirects are not followed, and every request ends
// within its timeout (connection and transfer together), so a dead network never leaves one open.
// A request that fails (refused, timed out, an HTTP status outside 200-299) finishes with an empty
// body and an error text. Destroying the handle cancels a request still running.
#include <memory>
#include <string>

namespace tv {

class WebRequest {
 public:
  /// Default limit for the whole request, seconds.
  static constexpr float kDefaultTimeout = 10;

  /// Starts a GET of `url` at once and returns its handle.
  static std::unique_ptr<WebRequest> Get(const std::string& url, float timeoutSeconds = kDefaultTimeout);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const;
  /// The request has finished, one way or another.
  bool isDone() const;
  /// The response body; empty until done, and for a failed request.
  std::string text() const;
  /// Why the request failed; empty after a success.
  std::string error() const;
  /// The HTTP status, 0 when no response arrived.
  long responseCode() const;

  struct State;

 private:
  explicit WebRequest(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace tv
