#include "player/actor_standins.h"

#include <cstdlib>

#include "maps/envirnoment.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "platform/gbk.h"
#include "shared/world_lookups.h"

int64_t standin_dwSpiritMutinyTick = 0;

namespace {
constexpr int32_t kSafeZoneReach = 60;
}  // namespace

void standin_SetAreaMode(TBaseObject& Actor, uint8_t btMode) {
  if (btMode == Actor.btAreaMode) return;
  Actor.btAreaMode = btMode;
  Actor.boAreaStateChanged = 1;
}

uint16_t standin_AreaStateBits(const TBaseObject& Actor) {
  uint16_t bits = 0;
  if (Actor.PEnvir && Actor.PEnvir->boFIGHT) bits |= 1;
  if (Actor.PEnvir && Actor.PEnvir->boSAFE) bits |= 2;
  if (Actor.btAreaMode != 0) bits |= 4;
  return bits;
}

void standin_SendAreaState(TPlayObject& PlayObject) {
  PlayObject.SendDefMessage(SM_AREASTATE, 0, standin_AreaStateBits(PlayObject), 0, 0, {});
}

void standin_RecalcAndNotify(TBaseObject& Actor) {
  Actor.RecalcAbility();
  Actor.SendMsg(&Actor, RM_MYSTATUS, 0, 0, 0, 0, "");
}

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
