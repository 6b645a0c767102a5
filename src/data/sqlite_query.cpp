/*
 * Runs one SQL text against a SQLite file and steps through its rows. Open prepares the statement,
 * stores the column names and moves to the first row; callers then look up positions with
 * FieldIndex, read values, and call Next until Eof. A database failure closes the handles and
 * leaves its text in Error.
 */
#include "data/sqlite_query.h"

#include <sqlite3.h>

#include "platform/gbk.h"
#include "platform/path.h"

TQuery::~TQuery() { Close(); }

bool TQuery::fail(const std::string& what) {
  error_ = what;
  // The message belongs to the connection, so it must be copied before Close frees it.
  if (db_) error_ += ": " + std::string(sqlite3_errmsg(db_));
  Close();
  return false;
}

bool TQuery::Open() {
  Close();
  error_.clear();
  const std::string file = resolve_path(DatabaseName + ".db");
  if (!file_exists(file)) {
    error_ = "database file " + file + " not found";
    return false;
  }
  // SQLite normally sets the handle even when opening fails, so fail can still read the message
  // and Close must still free it.
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    return fail("cannot open " + file);
  if (sqlite3_prepare_v2(db_, SQL.c_str(), static_cast<int>(SQL.size()), &stmt_, nullptr) != SQLITE_OK)
    return fail("cannot run \"" + SQL + "\"");
  columns_.clear();
  for (int i = 0; i < sqlite3_column_count(stmt_); ++i) {
    const char* name = sqlite3_column_name(stmt_, i);
    columns_.emplace_back(name ? name : "");
  }
  // Close left eof_ set, and Next would return at once without stepping.
  eof_ = false;
  // An empty result is a success: Next is false but error_ is empty, so Open returns true with Eof
  // already set.
  return Next() || error_.empty();
}

bool TQuery::Next() {
  if (!stmt_ || eof_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  eof_ = true;
  if (rc != SQLITE_DONE) fail("reading \"" + SQL + "\" failed");
  return false;
}

void TQuery::Close() {
  // The statement goes first; sqlite3_close refuses a connection that still has statements.
  if (stmt_) sqlite3_finalize(stmt_);
  stmt_ = nullptr;
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
  eof_ = true;
}

int TQuery::FieldIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (same_text(columns_[i], name)) return static_cast<int>(i);
  return -1;
}

// A missing column (-1) reads as 0, as does a NULL value.
int64_t TQuery::AsInteger(int field) const {
  if (!stmt_ || eof_ || field < 0) return 0;
  return sqlite3_column_int64(stmt_, field);
}

std::string TQuery::AsString(int field) const {
  if (!stmt_ || eof_ || field < 0) return {};
  const auto* text = sqlite3_column_text(stmt_, field);
  if (!text) return {};
  // The length is asked for after the text, since the fetch may convert the value and change its
  // size.
  return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt_, field)));
}
