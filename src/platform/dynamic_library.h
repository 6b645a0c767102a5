#pragma once
// Shared objects opened at run time: the plug-ins. A library is opened by its path alone (never
// through a search path), with every symbol bound at once and none of its symbols offered to
// the libraries opened after it.
#include <cstdint>
#include <string>
#include <vector>

// A library as the plug-in interface hands it around; 0 for none.
using LibraryHandle = intptr_t;

// Memory [begin, end).
struct AddressRange {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  bool holds(uintptr_t address) const { return address >= begin && address < end; }
};

// Opens the library at the path; a path without a directory means the working directory. 0 on
// failure, and then error (when given) says why.
LibraryHandle OpenLibrary(const std::string& path, std::string* error = nullptr);
// The address of an exported symbol, or nullptr.
void* LibrarySymbol(LibraryHandle library, const char* name);
// Gives the handle back; the library's memory goes with the last handle to it.
void CloseLibrary(LibraryHandle library);
// The memory the library's loaded segments occupy.
std::vector<AddressRange> LibraryRanges(LibraryHandle library);
