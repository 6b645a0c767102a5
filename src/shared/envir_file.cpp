#include "shared/envir_file.h"

#include "platform/path.h"
#include "shared/config.h"

std::string envir_windows_path(std::string_view name) {
  std::string windows_path = Config.sEnvirDir;
  windows_path += '\\';
  windows_path += name;
  return windows_path;
}

std::string envir_file(std::string_view name) { return resolve_path(envir_windows_path(name)); }
