/*
 * Wraps the dynamic loader behind an integer handle, with 0 for no library, and finds which memory
 * a loaded library occupies. LibraryRanges takes base address and name from the handle's link map,
 * then walks the loaded objects until collect_segments meets the same pair.
 */
#include "platform/dynamic_library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

void* as_dl(LibraryHandle library) { return reinterpret_cast<void*>(library); }

struct RangeSearch {
  ElfW(Addr) base = 0;
  const char* name = nullptr;
  std::vector<AddressRange>* ranges = nullptr;
};

// Returning 0 moves dl_iterate_phdr on to the next object; 1 ends the walk once the library is
// found.
int collect_segments(dl_phdr_info* info, size_t, void* data) {
  auto* search = static_cast<RangeSearch*>(data);
  if (info->dlpi_addr != search->base) return 0;
  if (!info->dlpi_name || std::strcmp(info->dlpi_name, search->name) != 0) return 0;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD || segment.p_memsz == 0) continue;
    // Segment addresses are relative to the load base: base 0x7000, p_vaddr 0x1000 and p_memsz
    // 0x200 give [0x8000, 0x8200).
    const uintptr_t begin = static_cast<uintptr_t>(info->dlpi_addr + segment.p_vaddr);
    search->ranges->push_back({begin, begin + static_cast<uintptr_t>(segment.p_memsz)});
  }
  return 1;
}

}  // namespace

LibraryHandle OpenLibrary(const std::string& path, std::string* error) {
  // A name without a slash would be looked for along the library search path.
  const std::string own = path.find('/') == std::string::npos ? "./" + path : path;
  ::dlerror();
  void* handle = ::dlopen(own.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle && error) {
    // Older errors were cleared before dlopen, so this text belongs to the present failure.
    const char* why = ::dlerror();
    *error = why ? why : "cannot be opened";
  }
  return reinterpret_cast<LibraryHandle>(handle);
}

void* LibrarySymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  return ::dlsym(as_dl(library), name);
}

void CloseLibrary(LibraryHandle library) {
  if (library) ::dlclose(as_dl(library));
}

std::vector<AddressRange> LibraryRanges(LibraryHandle library) {
  std::vector<AddressRange> ranges;
  link_map* map = nullptr;
  if (!library || ::dlinfo(as_dl(library), RTLD_DI_LINKMAP, &map) != 0 || !map) return ranges;
  RangeSearch search{map->l_addr, map->l_name ? map->l_name : "", &ranges};
  ::dl_iterate_phdr(collect_segments, &search);
  return ranges;
}
