#include "links/link_world.h"

#include <atomic>

namespace {
std::atomic<LinkWorld*> g_link_world{nullptr};
}

void set_link_world(LinkWorld* World) { g_link_world = World; }
LinkWorld* link_world() { return g_link_world; }
