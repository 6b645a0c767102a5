#include "maps/map_actor.h"

#include "shared/identity.h"

namespace {
MapActorRegistry* g_registry = nullptr;
}

void set_map_actor_registry(MapActorRegistry* registry) { g_registry = registry; }

MapActor* find_map_actor(uint32_t id) {
  if (id == 0) return nullptr;
  if (g_registry) return g_registry->FindMapActor(id);
  return Identities().FindAs<MapActor>(id, ObjectKind::Actor);
}
