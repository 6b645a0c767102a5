#pragma once
// A temporary working directory for one test: optionally a copy of the sample world, entered on
// construction and removed with everything in it on destruction. Tests never change the checkout.
#include <string>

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

// The checkout's directories.
std::string source_dir();
std::string sample_world_dir();
