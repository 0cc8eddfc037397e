#pragma once
// Finding damage in a store file and saving what can be read from it.
//
//   open  -> WholeFileProblem (the file's length against its pages)  \  any answer but "" is damage:
//         -> PRAGMA integrity_check (pages, records and every index) /   the file is set aside
//   set aside: "<path>.damaged-<UTC time>" (never deleted, never overwritten)
//   a fresh store at <path>  <- RecoverRows(aside): every row a plain scan of the aside's own
//                               tables still reads, copied by column name into the fresh tables
//
// A damaged key index (a key that reads as another through the index) is found by the integrity
// check, which compares every index with its table; the quick check does not. A file cut short
// is found by its length, which the integrity check does not always see.
#include <sqlite3.h>

#include <string>

namespace tv::sqlite {

/// The "file:" URI that opens `path` read-only as it stands on disk (no lock, no log), with the
/// characters a URI gives a meaning escaped.
std::string ImmutableUri(const std::string& path);

/// "" when the file at `path` is as long as its pages say; otherwise what is wrong with it.
/// `db` is the file opened (its page size and count are read through it).
std::string WholeFileProblem(sqlite3* db, const std::string& path);

/// The first line of PRAGMA integrity_check ("ok" for a sound file), or SQLite's error.
std::string IntegrityCheck(sqlite3* db, int* rc);

/// Moves `path` (with its write-ahead log and journal) to "<path>.damaged-<UTC time>", with
/// "-2", "-3"... added when that name is taken. Answers the new name, or "" when it could not.
std::string SetAsideWithTime(const std::string& path);

struct Recovered {
  long rows = 0;       ///< rows copied into the fresh store
  long lost = 0;       ///< rows (or whole tables) that could not be read
  bool readable = false;  ///< the aside opened as a database and its prefs table could be scanned
};

/// Copies every row a table scan of the set-aside file can still read into the fresh store on
/// `fresh`, table by table for the tables both have (prefs and the history's), column by column for the
/// columns both have, in one transaction. The aside is opened read-only and never changed.
Recovered RecoverRows(const std::string& aside, sqlite3* fresh);

}  // namespace tv::sqlite
