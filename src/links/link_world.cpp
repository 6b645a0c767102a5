#include "links/link_world.h"

#include <atomic>

namespace {
// Read by the database thread as well.
std::atomic<LinkWorld*> g_link_world{nullptr};
}  // namespace

LinkWorld* link_world() { return g_link_world; }
void set_link_world(LinkWorld* world) { g_link_world = world; }
