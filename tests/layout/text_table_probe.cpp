// Compiled by the test suite three ways (see CMakeLists.txt): a table of texts with every text in
// order compiles; one that leaves a text out, or gives two out of order, must not.
#include "storage/language.h"

namespace {

struct BoxTexts {
  tv::Phrase title, body, ok;
};

#if defined(TEXT_MISSING)
const BoxTexts texts{.title = "QUIT GAME", .ok = "OK"};
#elif defined(TEXTS_SWAPPED)
const BoxTexts texts{.title = "QUIT GAME", .ok = "OK", .body = "Are you sure you want to quit?"};
#else
const BoxTexts texts{.title = "QUIT GAME", .body = "Are you sure you want to quit?", .ok = "OK"};
#endif

}  // namespace

int main() { return texts.ok.empty() ? 1 : 0; }
