/*
 * Tells whether an actor stands in a safe zone: the map's own flag settles it first, and only then
 * are the start points searched.
 */
#include "player/actor_standins.h"

#include <cstdlib>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "shared/world_lookups.h"

namespace {
// Inclusive: a start point at x 300 covers 240 to 360.
constexpr int32_t kSafeZoneReach = 60;
}  // namespace

bool standin_InSafeZone(const TBaseObject& Actor) {
  const TEnvirnoment* envir = Actor.PEnvir;
  if (!envir) return false;
  if (envir->boSAFE) return true;
  const TEngineLookup* engine = engine_lookup();
  TStartPointPos point;
  for (int i = 0; engine && engine->StartPointAt(i, point); ++i)
    if (same_text(point.sMapName, envir->sMapName) && std::abs(Actor.nCurrX - point.nX) <= kSafeZoneReach &&
        std::abs(Actor.nCurrY - point.nY) <= kSafeZoneReach)
      return true;
  return false;
}
