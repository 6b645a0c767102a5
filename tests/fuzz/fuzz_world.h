#pragma once
// What the fuzz targets of actors and players share beside the placing of an actor: the fake
// clock, the two small maps "town" and "field" of the map manager, and a 32-bit value read from
// the input.
#include <cstdint>
#include <string_view>

#include "fuzz_actors.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"

inline FakeClock g_fuzz_clock;

// A new map manager holding the two maps.
inline void make_fuzz_maps() {
  MapManager = new TMapManager;
  for (const char* name : {"town", "field"}) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    envir->AllocCells(30, 30);
    MapManager->Add(envir);
  }
}

// Once per process: the clock, the built-in configuration and the two maps.
inline void make_fuzz_world() {
  set_clock(&g_fuzz_clock);
  ResetConfigToDefaults();
  make_fuzz_maps();
}

// Each non-empty line of the text ("\n" between lines), in order.
template <class Fn>
void for_each_fuzz_line(std::string_view text, Fn&& fn) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty()) fn(line);
  }
}

inline int32_t fuzz_word(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}
