#include "support/work_dir.h"

#include <gtest/gtest.h>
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
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  if (contents == Contents::SampleWorld)
    fs::copy(sample_world_dir(), path_, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  previous_cwd_ = fs::current_path().string();
  fs::current_path(path_);
}

WorkDir::~WorkDir() {
  std::error_code ec;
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

std::string WorkDir::read(const std::string& relative) const {
  std::ifstream in(fs::path(path_) / relative, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
