#include "actors/world_port.h"

namespace {
WorldPort* g_world_port = nullptr;
}

WorldPort* world_port() { return g_world_port; }
void set_world_port(WorldPort* port) { g_world_port = port; }
