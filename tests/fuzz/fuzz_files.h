#pragma once
// For the fuzz targets that read files: a temporary directory removed at exit, writing the input
// into it, and the record count a framed file states.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Made once per process; removed with everything in it when the process ends.
inline const std::string& fuzz_root() {
  // Never freed: the removal registered here runs at exit after a static string would be gone.
  static const std::string* const root = [] {
    char tmpl[] = "/tmp/korvane-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    auto* made = new std::string(tmpl);
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(fuzz_root(), ec);
    });
    return made;
  }();
  return *root;
}

inline void put_fuzz_file(const std::string& relative, const uint8_t* data, size_t size) {
  const std::string path = fuzz_root() + "/" + relative;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
}

// The little-endian int32 the input begins with; 0 for an input shorter than that.
inline int32_t fuzz_stated_count(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
                              (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24));
}
