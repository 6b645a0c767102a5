#pragma once
// What a map needs of an actor that stands on one of its cells. The actor core implements the
// interface; cells keep only the actor's 32-bit identity and find the actor again through the
// registry below, so a freed actor is never reached through a cell.
#include <cstdint>
#include <string_view>

#include "shared/identity.h"

class TBaseObject;
class TEnvirnoment;

class MapActor {
public:
  virtual ~MapActor() = default;

  // The creature behind the entry, for the world's own actors; none for anything else that
  // stands on a cell (test stand-ins).
  virtual TBaseObject* AsBaseObject() { return nullptr; }

  virtual uint32_t MapActorId() const = 0;  // never 0
  virtual uint8_t MapRace() const = 0;      // btRaceServer
  virtual bool MapIsGhost() const = 0;
  virtual bool MapIsDead() const = 0;
  // The standing flag: cleared only for a destroyed castle door.
  virtual bool MapStands() const = 0;
  // A monster still inside the ground.
  virtual bool MapIsHidden() const = 0;
  virtual bool MapObserverMode() const = 0;
  // The value of one of the actor's quest flags (map quests compare it).
  virtual int MapQuestFlag(int flag) const { return 0; }
  // Whether the actor stands in the war area of a castle that is at war.
  virtual bool MapInCastleWarAtWar() const { return false; }

  // What a burning ground asks of the actor that made it: where it stands now (the map and the
  // map's name), whether it is invincible, whether it may harm another actor (the full target
  // test), and the burn it sends to an actor it may harm.
  virtual TEnvirnoment* MapEnvir() const { return nullptr; }
  virtual std::string_view MapEnvirName() const { return {}; }
  virtual bool MapIsInvincible() const { return false; }
  virtual bool MapMayHarm(MapActor* target) { return false; }
  virtual void MapSendBurn(MapActor* target, int32_t nDamage) {}

  // A blocking actor: not a ghost, standing, alive, not hidden, not an observing administrator.
  bool MapBlocks() const {
    return !MapIsGhost() && MapStands() && !MapIsDead() && !MapIsHidden() && !MapObserverMode();
  }

  // The pair of flags that lets a map count each actor once: set when a map counted the actor,
  // and when it was taken off again.
  bool counted_on_map : 1 = false;
  bool removed_from_map : 1 = false;
  // Set by the world's own actors for themselves: AsBaseObject() answers them with themselves.
  // Code that resolves many actors in a row (a view refresh) tells them by this bit instead of a
  // virtual call.
  bool is_base_object : 1 = false;
};

// Resolves identities to live actors. By default the world's identity registry answers, which
// holds each actor under the address of its MapActor part (kind Actor).
class MapActorRegistry {
public:
  virtual ~MapActorRegistry() = default;
  // The live actor of that identity, or none for a stale or unknown one.
  virtual MapActor* FindMapActor(uint32_t id) const = 0;
};

namespace map_actor_detail {
extern MapActorRegistry* registry;
}

// The resolver the maps use; nullptr restores the identity registry.
void set_map_actor_registry(MapActorRegistry* registry);

// Inline: every view refresh and broadcast resolves each actor it meets.
inline MapActor* find_map_actor(uint32_t id) {
  if (id == 0) return nullptr;
  if (map_actor_detail::registry) [[unlikely]]
    return map_actor_detail::registry->FindMapActor(id);
  return Identities().FindAs<MapActor>(id, ObjectKind::Actor);
}
