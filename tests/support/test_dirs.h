#pragma once
// Fresh folders for the tests under the temporary folder. Each call makes a new one: its name says
// whose it is, and the process id and a random tail keep test programs that run at the same time
// (ctest -j, or the same suite in two checkouts) apart. Every folder a test program made is removed,
// with all it holds, when that program ends normally; a forked child that ends leaves them alone.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace tv::testing {

namespace detail {

class MadeTestDirs {
 public:
  static MadeTestDirs& Get() {
    static MadeTestDirs dirs;
    return dirs;
  }
  void Add(const std::filesystem::path& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    dirs_.push_back(dir);
  }
  ~MadeTestDirs() {
    if (::getpid() != owner_) return;  // a child of the test: the folders are its parent's
    for (const auto& dir : dirs_) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    }
  }

 private:
  const pid_t owner_ = ::getpid();
  std::mutex mutex_;
  std::vector<std::filesystem::path> dirs_;
};

}  // namespace detail

/// A new empty folder "tarvona-NAME-PID-XXXXXX" under the temporary folder, removed when this test
/// program ends.
inline std::filesystem::path MakeTestDir(const std::string& name) {
  std::string part = name.substr(0, 120);  // a file name has at most 255 bytes
  for (char& c : part) {
    if (c == '/') c = '-';
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("tarvona-" + part + "-" + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  if (!::mkdtemp(pattern.data())) {
    throw std::filesystem::filesystem_error("cannot make a test folder", pattern,
                                            std::error_code(errno, std::generic_category()));
  }
  detail::MadeTestDirs::Get().Add(pattern);
  return pattern;
}

}  // namespace tv::testing
