#pragma once
// Real file-system faults for store tests: a tiny tmpfs that fills up, and a read-only view of a
// folder (a bind mount remounted read-only; root ignores permission bits, so chmod proves
// nothing). Both need the right to mount: where it is missing, ok() is false and why() says so,
// and the test skips with that message.
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace tv::testing {

class FaultMount {
 public:
  /// A tmpfs of `bytes` at `at` (made when missing).
  static FaultMount Tmpfs(const std::string& at, size_t bytes) {
    FaultMount m(at);
    const std::string opts = "size=" + std::to_string(bytes);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, opts.c_str()) != 0) {
      m.Failed("tmpfs");
      return m;
    }
    m.mounted_ = true;
    return m;
  }
  /// `from` seen read-only at `at`.
  static FaultMount ReadOnlyView(const std::string& from, const std::string& at) {
    FaultMount m(at);
    if (::mount(from.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      m.Failed("bind");
      return m;
    }
    m.mounted_ = true;
    if (::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      m.Failed("remount");
      return m;
    }
    return m;
  }
  FaultMount(FaultMount&& o) noexcept : at_(o.at_), why_(o.why_), mounted_(o.mounted_) { o.mounted_ = false; }
  ~FaultMount() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  /// Makes a read-only view writable again (the store should notice and save again).
  bool MakeWritable() {
    return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | MS_BIND, nullptr) == 0;
  }
  bool ok() const { return mounted_ && why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  explicit FaultMount(std::string at) : at_(std::move(at)) {
    std::error_code ec;
    std::filesystem::create_directories(at_, ec);
  }
  void Failed(const char* what) {
    why_ = std::string("cannot ") + what + " mount here (" + std::strerror(errno) + "); this fault needs root";
  }
  std::string at_, why_;
  bool mounted_ = false;
};

}  // namespace tv::testing
