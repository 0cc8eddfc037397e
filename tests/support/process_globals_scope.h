#pragma once
// The one test helper that sets the process-wide state of Modules and SaveLoadData: it binds them
// to an engine and a store for its lifetime (through the same BindProcessGlobals the app uses) and,
// when it goes, unbinds them and puts back the settings a test may change (language, volumes), so
// one test never leaks into the next.
#include "flow/modules.h"
#include "flow/process_globals.h"

namespace tv::testing {

class ProcessGlobalsScope {
 public:
  /// Either may be nullptr: a store alone serves SaveLoadData tests, an engine alone Modules tests.
  ProcessGlobalsScope(Engine* engine, PrefStore* store)
      : language_(Modules::GetLanguage()), volumeA_(Modules::volumeA), volumeB_(Modules::volumeB) {
    BindProcessGlobals(engine, store);
  }
  ~ProcessGlobalsScope() {
    BindProcessGlobals(nullptr, nullptr);
    Modules::SetLanguage(language_);
    Modules::volumeA = volumeA_;
    Modules::volumeB = volumeB_;
  }
  ProcessGlobalsScope(const ProcessGlobalsScope&) = delete;
  ProcessGlobalsScope& operator=(const ProcessGlobalsScope&) = delete;

 private:
  int language_;
  float volumeA_, volumeB_;
};

}  // namespace tv::testing
