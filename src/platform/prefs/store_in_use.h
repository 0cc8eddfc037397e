#pragma once
// Whether another program (a running game) has a store file open. SQLite gives each connection
// a shared hold on the file; asking for it alone, with no wait, is refused while another holds it.
#include <string>

namespace tv {

/// True when another connection has the store at `path` open; false when it is free, missing,
/// or not a store at all.
bool StoreInUse(const std::string& path);

}  // namespace tv
