/*
 * Creates timed effects, keeps them on a map cell while they last and takes them off again. The
 * base constructor registers an identity and, for visible events, a cell entry by address; Run
 * checks age and owner, and Close removes the entry and drops the map. The destructor gives up
 * only the identity, so a visible event must be closed before it is deleted.
 */
#include "maps/event.h"

#include <algorithm>
#include <vector>

#include "maps/envirnoment.h"
#include "maps/map_actor.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "platform/gbk.h"

namespace {

constexpr uint8_t kPlayerRace = 0;

// A player's fire goes out when the player has gone to another map, unless it is invincible or
// the setting keeps fires burning.
bool owner_left_fire(const TEvent& fire, const MapActor& owner) {
  if (owner.MapRace() != kPlayerRace || fire.nEventType != ET_FIRE || !Config.boChangeMapFireExtinguish ||
      owner.MapIsInvincible() || !fire.PEnvir)
    return false;
  // A different map object or a different map name is enough. An owner on no map counts as gone
  // too, since PEnvir is not null here.
  return owner.MapEnvir() != fire.PEnvir || !same_text(owner.MapEnvirName(), fire.PEnvir->sMapName);
}

}  // namespace

TEvent::TEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time, bool visible)
    : PEnvir(envir), nX(x), nY(y), nEventType(type), dwContinueTime(continue_time),
      nIdent(Identities().Register(ObjectKind::Event, this)) {
  dwOpenStartTick = GetTickCount();
  dwRunStart = dwOpenStartTick;
  if (envir && visible) {
    // Records whether the cell really took the event, so that Close removes only an entry that
    // exists.
    boVisible = envir->AddToMap(x, y, OS_EVENTOBJECT, this) != nullptr ? 1 : 0;
  }
}

TEvent::~TEvent() { Identities().Unregister(nIdent); }

void TEvent::Run() {
  // The limit itself still counts as alive: a lifetime of 1000 closes at the first run after more
  // than 1000 ms.
  if (GetTickCount() - dwOpenStartTick > dwContinueTime) {
    boClosed = 1;
    Close();
  }
  if (OwnBaseObject == 0) return;
  MapActor* owner = find_map_actor(OwnBaseObject);
  if (!boClosed && owner && owner_left_fire(*this, *owner)) {
    OwnBaseObject = 0;
    boClosed = 1;
    Close();
    return;
  }
  if (!owner || owner->MapIsDead() || owner->MapIsGhost()) OwnBaseObject = 0;
}

// May be called twice: boVisible is cleared first, so the second call only renews dwCloseTick.
// PEnvir is cleared last because the removal needs it.
void TEvent::Close() {
  dwCloseTick = GetTickCount();
  if (boVisible) {
    boVisible = 0;
    if (PEnvir) PEnvir->DeleteFromMap(nX, nY, OS_EVENTOBJECT, this);
  }
  PEnvir = nullptr;
}

TStoneMineEvent::TStoneMineEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type)
    : TEvent(envir, x, y, type, 0, false) {
  if (envir) registered = envir->AddToMapMineEvent(x, y, OS_EVENTOBJECT, this) != nullptr;
  boVisible = 0;
  boActive = 0;
  nMineCount = Random(200);
  nAddStoneCount = Random(80);
  dwAddStoneMineTick = GetTickCount();
}

void TStoneMineEvent::RefillOre() {
  // The refill amount is drawn once, apart from the starting amount, so the two usually differ.
  nMineCount = nAddStoneCount;
  dwAddStoneMineTick = GetTickCount();
}

TPileStones::TPileStones(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time)
    : TEvent(envir, x, y, type, continue_time, true) {
  nEventParam = 1;
}

void TPileStones::AddStone() { nEventParam = std::min(nEventParam + 1, kMaxLevel); }

THolyCurtainEvent::THolyCurtainEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time)
    : TEvent(envir, x, y, type, continue_time, true) {}

TSafeEvent::TSafeEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type)
    : TEvent(envir, x, y, type, GetTickCount(), true) {}

void TSafeEvent::Run() {
  // Must come before TEvent::Run, which measures the age from this tick.
  dwOpenStartTick = GetTickCount();
  TEvent::Run();
}

TFlowerEvent::TFlowerEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time)
    : TEvent(envir, x, y, type, continue_time, true) {}

TFireBurnEvent::TFireBurnEvent(MapActor* owner, int32_t x, int32_t y, int32_t type, int64_t continue_time,
                               int32_t damage)
    : TFireBurnEvent(owner, owner ? owner->MapEnvir() : nullptr, x, y, type, continue_time, damage) {}

TFireBurnEvent::TFireBurnEvent(MapActor* owner, TEnvirnoment* envir, int32_t x, int32_t y, int32_t type,
                               int64_t continue_time, int32_t damage)
    : TEvent(envir, x, y, type, continue_time, true) {
  OwnBaseObject = owner ? owner->MapActorId() : 0;
  nDamage = damage;
}

void TFireBurnEvent::Run() {
  const int64_t now = GetTickCount();
  if (now - dwBurnTick > kBurnInterval) {
    dwBurnTick = now;
    MapActor* owner = find_map_actor(OwnBaseObject);
    if (PEnvir && owner) {
      // The actors are copied out first, so a burn that changes the cell's object list cannot
      // disturb this loop.
      std::vector<MapActor*> here;
      PEnvir->ActorsAt(nX, nY, here, true);
      for (MapActor* actor : here)
        if (owner->MapMayHarm(actor)) owner->MapSendBurn(actor, nDamage);
    }
  }
  // Runs last because it may close the event and clear PEnvir; an expiring fire can therefore
  // still burn once.
  TEvent::Run();
}
