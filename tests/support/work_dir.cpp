/*
 * Gives each WorkDir a fresh directory under the system's temp path and makes it the current
 * directory, so tested code can use relative paths. The current directory belongs to the whole
 * process, so WorkDirs that overlap must be destroyed in reverse order of construction.
 */
#include "support/work_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string source_dir() { return KORVANE_SOURCE_DIR; }
std::string sample_world_dir() { return source_dir() + "/world"; }

WorkDir::WorkDir(Contents contents) {
  std::string tmpl = (fs::temp_directory_path() / "korvane-test-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so it needs the string's own buffer; tmpl then holds
  // the real path.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (contents == Contents::SampleWorld) {
    fs::copy(sample_world_dir(), path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    build_sqlite_database(path_ + "/HeroDB.db", {read("Database/schema.sql"), read("Database/data.sql")});
  }
  previous_cwd_ = fs::current_path().string();
  fs::current_path(path_);
}

WorkDir::~WorkDir() {
  std::error_code ec;
  // Leave before deleting; the error code keeps a failure from throwing out of the destructor.
  fs::current_path(previous_cwd_, ec);
  fs::remove_all(path_, ec);
}

std::string WorkDir::file(const std::string& relative) const { return path_ + "/" + relative; }

void WorkDir::write(const std::string& relative, const std::string& bytes) const {
  const fs::path p = fs::path(path_) / relative;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string WorkDir::read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string noise_bytes(size_t size, uint32_t seed) {
  std::string out;
  out.reserve(size);
  uint32_t x = seed;
  for (size_t i = 0; i < size; ++i) {
    x = x * 1103515245u + 12345u;
    // The top byte, because this generator's low bits repeat quickly: seed 0 begins 00, D3.
    out.push_back(static_cast<char>(x >> 24));
  }
  return out;
}

void build_sqlite_database(const std::string& db_path, const std::vector<std::string>& sql_texts) {
  sqlite3* db = nullptr;
  if (sqlite3_open(db_path.c_str(), &db) != SQLITE_OK) {
    // A failed open can still leave a handle that owns the message, so the text is copied before
    // closing.
    const std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw std::runtime_error("cannot create " + db_path + ": " + msg);
  }
  for (const std::string& sql : sql_texts) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      const std::string msg = err ? err : "unknown error";
      sqlite3_free(err);
      sqlite3_close(db);
      throw std::runtime_error(db_path + ": " + msg);
    }
  }
  sqlite3_close(db);
}
