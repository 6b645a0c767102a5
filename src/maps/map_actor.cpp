/*
 * Holds the resolver pointer that find_map_actor tests on each lookup; the caller keeps ownership
 * of it.
 */
#include "maps/map_actor.h"

namespace map_actor_detail {
MapActorRegistry* registry = nullptr;
}

void set_map_actor_registry(MapActorRegistry* registry) { map_actor_detail::registry = registry; }
