#include "shared/shared_settings.h"

#include "platform/path.h"

TSharedSettings SharedSettings;

std::string envir_file(std::string_view name) {
  std::string windows_path = SharedSettings.sEnvirDir;
  windows_path += '\\';
  windows_path += name;
  return resolve_path(windows_path);
}
