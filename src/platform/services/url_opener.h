#pragma once
// Opens a web address in the system browser (SDL underneath; never through a shell). Only http and
// https addresses are opened: anything else is refused with a log line. Every request is traced
// as "url open <address>"; a headless run traces it and launches nothing.
//
// Game code reaches it through engine().Get<UrlOpener>(); the program installs one at start-up.
#include <string>

namespace tv {

class Engine;

class UrlOpener {
 public:
  /// `launch` false: requests are traced only (headless runs and tests).
  explicit UrlOpener(bool launch) : launch_(launch) {}
  virtual ~UrlOpener() = default;

  /// Opens `address`; false when it was refused or the system could not open it.
  bool Open(const std::string& address);
  /// Addresses accepted so far (the traced ones), for tests.
  int openedCount() const { return opened_; }

 protected:
  /// Hands an accepted address to the system.
  virtual bool Launch(const std::string& address);

 private:
  bool launch_;
  int opened_ = 0;
};

/// Gives the engine a UrlOpener that lives as long as the engine's services; returns it.
UrlOpener* InstallUrlOpener(Engine& engine, bool launch);

}  // namespace tv
