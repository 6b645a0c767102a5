// Any plug-in list parses; every module it gives is a trimmed, non-empty name that stays inside
// the plug-in folder, and every line is a module, a refusal, or skipped.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/path.h"
#include "plugins/plug_in_loader.h"
#include "shared/text_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = split_lines(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> refused;
  const std::vector<std::string> modules = PlugListModules(lines, &refused);
  if (modules.size() + refused.size() > lines.size()) std::abort();
  for (const std::string& m : modules) {
    if (m.empty() || m[0] == ';' || Trim(m) != m || !is_confined_path(m)) std::abort();
    const std::string norm = normalize_path(m);
    if (norm[0] == '/' || norm.find("/../") != std::string::npos || norm.rfind("../", 0) == 0) std::abort();
  }
  for (const std::string& r : refused)
    if (is_confined_path(r)) std::abort();
  return 0;
}
