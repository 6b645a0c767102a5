/*
 * Holds one process-wide pointer to the port without owning it, so whoever installs a port must
 * also reset the pointer before freeing it.
 */
#include "actors/world_port.h"

namespace {
WorldPort* g_world_port = nullptr;
}

WorldPort* world_port() { return g_world_port; }
void set_world_port(WorldPort* port) { g_world_port = port; }

bool make_item_by_name(std::string_view sItemName, TUserItem& UserItem) {
  WorldPort* world = world_port();
  return world && !sItemName.empty() && world->CopyToUserItemFromName(sItemName, UserItem);
}
