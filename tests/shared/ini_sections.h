#pragma once
// A deliberately plain reading of an INI file for the golden tests: section headers, then the
// key=value lines exactly as written.
#include <string>
#include <vector>

#include "platform/file_io.h"

using Entries = std::vector<std::string>;  // "Key=Value" in file order
struct Section {
  std::string name;
  Entries entries;
};

inline std::vector<Section> read_sections(const std::string& path) {
  std::vector<Section> out;
  auto lines = read_lines(path);
  if (!lines) return out;
  for (const std::string& line : *lines) {
    if (line.empty()) continue;
    if (line.front() == '[') {
      out.push_back({line.substr(1, line.find(']') - 1), {}});
      continue;
    }
    if (out.empty()) out.push_back({"<before any section>", {}});
    out.back().entries.push_back(line);
  }
  return out;
}

inline const Section* find_section(const std::vector<Section>& sections, const std::string& name) {
  for (const Section& s : sections)
    if (s.name == name) return &s;
  return nullptr;
}
