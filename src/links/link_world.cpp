#include "links/link_world.h"

namespace {
LinkWorld* g_link_world = nullptr;
}

LinkWorld* link_world() { return g_link_world; }
void set_link_world(LinkWorld* world) { g_link_world = world; }
