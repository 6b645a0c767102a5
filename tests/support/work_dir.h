#pragma once
// A temporary working directory for one test: optionally a copy of the sample world, entered on
// construction and removed with everything in it on destruction. Tests never change the checkout.
// A copy of the sample world also gets its game-data database "HeroDB.db", built from the
// world's SQL text (Database/schema.sql, then Database/data.sql).
#include <cstdint>
#include <string>
#include <vector>

class WorkDir {
public:
  enum class Contents { Empty, SampleWorld };
  explicit WorkDir(Contents contents = Contents::Empty);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::string& path() const { return path_; }
  // Path of a file inside the directory.
  std::string file(const std::string& relative) const;
  // Writes bytes to a file inside the directory, creating its parent directories.
  void write(const std::string& relative, const std::string& bytes) const;
  std::string read(const std::string& relative) const;

private:
  std::string path_;
  std::string previous_cwd_;
};

// Builds an SQLite database file from SQL texts run in order; throws with SQLite's message when
// one fails.
void build_sqlite_database(const std::string& db_path, const std::vector<std::string>& sql_texts);

// Bytes that are no file format at all (the same for the same seed): a file damaged past reading.
std::string noise_bytes(size_t size, uint32_t seed);

// The checkout's directories.
std::string source_dir();
std::string sample_world_dir();
