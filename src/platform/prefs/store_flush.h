#pragma once
// After a store's transaction commits, the place its file lives may need telling. On the desktop
// the file is on disk once SQLite has committed (store_flush.cpp does nothing). In the browser the
// file lives in the page's memory and is copied to IndexedDB: store_flush_web.cpp starts that copy
// as soon as the commit is over, so a closed tab or a reload keeps every committed write.
namespace tv {

/// Called by the store for every commit on its connection (a lone write or a transaction). Never
/// waits: in the browser the copy runs after the commit, between frames.
void StoreCommitted();

}  // namespace tv
