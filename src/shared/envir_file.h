#pragma once
// Files of the Envir directory (the EnvirDir setting) as paths on this machine.
#include <string>
#include <string_view>

// The Envir directory followed by name (which may hold further directories in Windows form).
std::string envir_file(std::string_view name);
// The same in Windows form, not yet looked up on disk.
std::string envir_windows_path(std::string_view name);
