#pragma once
// The query object of the table loaders: one SQL text run against the database file
// "<DatabaseName>.db" in the working directory, read row by row with columns found by name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class TQuery {
public:
  TQuery() = default;
  ~TQuery();
  TQuery(const TQuery&) = delete;
  TQuery& operator=(const TQuery&) = delete;

  std::string DatabaseName;
  std::string SQL;

  // Opens the database read-only and runs the query up to its first row. False with the
  // database's message in Error() when either fails.
  bool Open();
  void Close();
  bool Active() const { return stmt_ != nullptr; }
  bool Eof() const { return eof_; }
  bool Next();
  const std::string& Error() const { return error_; }

  // The position of a column, found without regard to case; -1 when the result has none.
  int FieldIndex(std::string_view name) const;
  int64_t AsInteger(int field) const;
  std::string AsString(int field) const;

private:
  bool fail(const std::string& what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool eof_ = true;
  std::string error_;
  std::vector<std::string> columns_;
};
