#pragma once
// The prepared statements of a SqlitePrefStore, shared by the files that open it and use it.
#include <sqlite3.h>

namespace tv {

struct SqlitePrefStatements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* list = nullptr;

  ~SqlitePrefStatements() {
    for (sqlite3_stmt* s : {get, put, del, delAll, list}) sqlite3_finalize(s);
  }
};

}  // namespace tv
