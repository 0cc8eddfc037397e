#pragma once
// Whether the calling thread may block until another thread is done (a join, a future's get).
// Everywhere but on the browser page's main thread it may; there it must not (the page would
// freeze, and the browser warns), so work meant for helper threads runs on it directly, and
// results made elsewhere are picked up across frames. waiting.cpp / waiting_web.cpp.
namespace tv {

bool ThisThreadMayWait();

}  // namespace tv
