// A web request against a server on this machine: the web library is loaded on first use and the
// body, the status and a refused connection come back as they should.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/services/web_request.h"

namespace tv {
namespace {

// Listens on a free local port and answers one request with `reply`.
class OneShotServer {
 public:
  explicit OneShotServer(std::string reply) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 1) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, reply = std::move(reply)] {
      const int c = accept(fd_, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      (void)!read(c, buf, sizeof buf);  // the request line and headers
      (void)!write(c, reply.data(), reply.size());
      close(c);
    });
  }
  ~OneShotServer() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR), close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

bool Wait(const WebRequest& r) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!r.isDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return r.isDone();
}

TEST(WebRequest, ReadsABodyAndItsStatusAndReportsAFailedOne) {
  const struct {
    const char* what;
    std::string reply;
    std::string body;
    long code;
    bool failed;
  } cases[] = {
      {"ok", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\nhello", "hello", 200, false},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\nConnection: close\r\n\r\nno!", "", 404, true},
  };
  for (const auto& c : cases) {
    OneShotServer server(c.reply);
    ASSERT_GT(server.port(), 0);
    auto r = WebRequest::Get("http://127.0.0.1:" + std::to_string(server.port()) + "/ping", 10);
    ASSERT_TRUE(Wait(*r)) << c.what;
    EXPECT_EQ(r->text(), c.body) << c.what;
    EXPECT_EQ(r->responseCode(), c.code) << c.what;
    EXPECT_EQ(!r->error().empty(), c.failed) << c.what << ": " << r->error();
  }
  // Nobody listening: the library's own reason, not a missing library.
  int port = 0;
  { OneShotServer closed("");
    port = closed.port(); }
  auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/", 5);
  ASSERT_TRUE(Wait(*refused));
  EXPECT_FALSE(refused->error().empty());
  EXPECT_EQ(refused->error().find("could not be loaded"), std::string::npos) << refused->error();
  auto bad = WebRequest::Get("ftp://127.0.0.1/", 5);
  ASSERT_TRUE(Wait(*bad));
  EXPECT_EQ(bad->error(), "not an http or https address");
}

}  // namespace
}  // namespace tv
