#pragma once
// A one-page web server on the loopback address for the rating check: it answers every GET with a
// short body, holds its answers until released, or accepts and never answers. A port nobody
// listens on (RefusedPort) stands for a server that refuses.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tv::testing {

class LoopbackServer {
 public:
  enum class Mode { Answer, Hold, Silent };

  explicit LoopbackServer(Mode mode) : mode_(mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 8);
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    worker_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    worker_.join();
    for (int c : clients_) ::close(c);
    ::close(fd_);
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/online.txt"; }
  /// Lets a holding server answer.
  void Release() { released_ = true; }
  /// Requests answered so far.
  int answered() const { return answered_; }
  /// Requests that reached the server (answered or not).
  int requests() const { return requests_; }

  /// A loopback port with nobody listening: connecting is refused at once.
  static int RefusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int c = ::accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      clients_.push_back(c);
      char buf[2048];
      (void)::recv(c, buf, sizeof buf, 0);  // the request line and headers; their content is not needed
      ++requests_;
      if (mode_ == Mode::Silent) continue;
      while (mode_ == Mode::Hold && !released_ && !stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      static const std::string kAnswer =
          "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 8\r\nConnection: close\r\n\r\nsuccess\n";
      (void)::send(c, kAnswer.data(), kAnswer.size(), MSG_NOSIGNAL);
      ++answered_;
    }
  }

  Mode mode_;
  int fd_ = -1;
  int port_ = 0;
  std::vector<int> clients_;
  std::atomic<bool> stop_{false}, released_{false};
  std::atomic<int> answered_{0}, requests_{0};
  std::thread worker_;
};

}  // namespace tv::testing
