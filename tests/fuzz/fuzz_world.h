#pragma once
// What the fuzz targets of actors and players share beside the placing of an actor: the fake
// clock, the two small maps "town" and "field" of the map manager, and a 32-bit value read from
// the input.
#include <cstdint>

#include "fuzz_actors.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"

inline FakeClock g_fuzz_clock;

// Once per process: the clock, the built-in configuration and the two maps.
inline void make_fuzz_world() {
  set_clock(&g_fuzz_clock);
  ResetConfigToDefaults();
  MapManager = new TMapManager;
  for (const char* name : {"town", "field"}) {
    auto* envir = new TEnvirnoment;
    envir->sMapName = name;
    envir->AllocCells(30, 30);
    MapManager->Add(envir);
  }
}

inline int32_t fuzz_word(const uint8_t* p) {
  return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t{p[3]} << 24));
}
