// Who may attack whom and who counts as a friend, the safe areas, and the grey name of a player
// who attacks an innocent one; the nearest target and the idle wandering of a creature.
#include <cstdlib>

#include "actors/animal_object.h"
#include "actors/directions.h"
#include "actors/guild_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr int32_t kSafeZoneRange = 60;
constexpr int64_t kArrivalProtection = 3000;
constexpr int kRedPKLevel = 2;  // the PK level of a red name

bool is_npc_race(uint8_t race) { return race >= RC_NPC && race <= 15; }
bool is_player(const TBaseObject* actor) { return actor->btRaceServer == RC_PLAYOBJECT; }
bool is_monster_like(const TBaseObject* actor) { return actor->btRaceServer >= RC_ANIMAL; }
bool is_red(const TBaseObject* actor) { return actor->PKLevel() >= kRedPKLevel; }

bool within(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t range) {
  return std::abs(int64_t{x} - cx) <= range && std::abs(int64_t{y} - cy) <= range;
}

// Whether a start point of the map lies within range of the point.
bool near_start_point(const TEnvirnoment& envir, int32_t x, int32_t y, int32_t range) {
  const TEngineLookup* engine = engine_lookup();
  TStartPointPos point;
  for (int i = 0; engine && engine->StartPointAt(i, point); ++i)
    if (same_text(point.sMapName, envir.sMapName) && within(x, y, point.nX, point.nY, range)) return true;
  return false;
}

bool safe_area_at(const TEnvirnoment& envir, int32_t x, int32_t y) {
  if (envir.boSAFE) return true;
  const int32_t range = Config.nSafeZoneSize;
  if (same_text(envir.sMapName, Config.sRedHomeMap) && within(x, y, Config.nRedHomeX, Config.nRedHomeY, range))
    return true;
  return near_start_point(envir, x, y, range);
}

// The other is a member of the actor's guild (by name), or, while the actor's guild-war flag is
// set, of a guild allied with it.
bool guild_spares(const TBaseObject* actor, const TBaseObject* other) {
  if (!actor->MyGuild) return false;
  const TGuildPort& guilds = GuildPort();
  if (guilds.HasMember(*actor->MyGuild, other->sCharName.view())) return true;
  return actor->boGuildWarArea && other->MyGuild && guilds.HasAlly(*actor->MyGuild, *other->MyGuild);
}

// A slave's quarrels: what its master attacks or was hit by, and who attacks the master's side.
bool slave_may_attack(TBaseObject* slave, TBaseObject* master, TBaseObject* target) {
  const TBaseObject* target_of_target = target->TargetCret.get();
  const TBaseObject* target_master = target->Master.get();
  bool result = master->LastHiter.is(target) || master->ExpHitter.is(target) || master->TargetCret.is(target);
  if (target_of_target) {
    if (target_of_target == master) result = true;
    if (!is_player(target) && target_of_target->Master.is(master)) result = true;
    if (target_of_target == slave && is_monster_like(target)) result = true;
  }
  if (target_master && (master->LastHiter.is(target_master) || master->TargetCret.is(target_master))) result = true;
  if (target_master == master || target->boWalkLock || master->boSlaveRelax) result = false;
  if (is_player(target) && target->IsInSafeArea()) result = false;
  return result;
}

// A player's attack test by its attack mode.
bool mode_may_attack(TBaseObject* player, TBaseObject* target) {
  const bool npc = is_npc_race(target->btRaceServer);
  bool result;
  switch (player->btAttatckMode) {
    case 0: result = !npc; break;
    case 1: result = is_monster_like(target); break;
    case 2: result = !player->IsSpouse(target); break;
    case 3:
      result = !is_player(target) || !(player->HasOnMasterList(target) || target->HasOnMasterList(player));
      break;
    case 4: result = !npc && !player->IsGroupMember(target); break;
    case 5: result = !npc && !guild_spares(player, target); break;
    case 6: result = !npc && (!is_player(target) || is_red(player) != is_red(target)); break;
    default: return false;
  }
  if (Config.boNonPKServer) {
    const uint8_t mode = player->btAttatckMode;
    if (mode == 0 || mode == 4 || mode == 5 || mode == 6) result = true;
  }
  return result;
}

// The friend test of an attack mode: whether the player X is a friend of the actor whose mode
// decides. Each mode befriends the players its attack test spares, with the actor itself: every
// player in the two modes that spare them all, the players of the actor's own colour in the PK
// mode. A master's friends are its apprentices; an apprentice's, its master.
bool friend_by_mode(TBaseObject* actor, const TBaseObject* x) {
  if (!x || !is_player(x)) return false;
  const uint8_t mode = actor->btAttatckMode;
  if (mode == 0 || mode == 1) return true;
  if (mode > 6) return false;
  if (x == actor) return true;
  switch (mode) {
    case 2: return actor->IsSpouse(x);
    case 3: return actor->IsMaster() ? actor->HasOnMasterList(x) : x->HasOnMasterList(actor);
    case 4: return actor->IsGroupMember(x);
    case 5: return guild_spares(actor, x);
    default: return is_red(actor) == is_red(x);
  }
}

bool masterless_monster(const TBaseObject* actor) { return is_monster_like(actor) && !actor->Master.get(); }

}  // namespace

bool TBaseObject::IsInSafeArea() { return !PEnvir || safe_area_at(*PEnvir, nCurrX, nCurrY); }

bool TBaseObject::IsSafeAreaAt(TEnvirnoment* Envir, int32_t nX, int32_t nY) {
  return !PEnvir || !Envir || safe_area_at(*Envir, nX, nY);
}

bool TBaseObject::InSafeZone() {
  if (!PEnvir) return false;
  return PEnvir->boSAFE || near_start_point(*PEnvir, nCurrX, nCurrY, kSafeZoneRange);
}

bool TBaseObject::IsAttackTarget(TBaseObject* Target) {
  if (!Target || Target == this) return false;
  bool result;
  if (is_monster_like(this)) {
    TBaseObject* master = Master.get();
    result = master ? slave_may_attack(this, master, Target) : is_player(Target) || Target->Master.get() != nullptr;
    if (boCrazyMode) result = true;
    // A slave does not stay crazy once it picks its targets again.
    if (master) ClearCrazyMode();
  } else if (!is_player(this)) {
    result = true;
  } else {
    result = mode_may_attack(this, Target);
  }
  if (Target->boAdminMode || Target->boStoneMode) result = false;
  return result;
}

bool TBaseObject::IsProtectTarget(TBaseObject* Target) {
  if (!Target) return true;
  const bool result = !IsInSafeArea() && !Target->IsInSafeArea();
  if (Target->btAreaMode != 0) return result;
  const int level = WAbility.Level, target_level = Target->WAbility.Level;
  const bool target_white = !is_red(Target);
  if (Config.boPKProtect) {
    const int L = Config.nPKProtectLevel;
    const bool target_innocent = !Target->boPKFlag && target_white;
    if (level > L && target_level <= L && target_innocent) return false;
    if (level <= L && target_level > L && target_innocent) return false;
  }
  const int R = Config.nRedPKProtectLevel;
  if (is_red(this) && level > R && target_level <= R && target_white) return false;
  if (level <= R && !is_red(this) && target_level > R && !target_white) return false;
  const int64_t now = GetTickCount();
  if (now - dwMapMoveTick < kArrivalProtection || now - Target->dwMapMoveTick < kArrivalProtection) return false;
  return result;
}

bool TBaseObject::IsProperTarget(TBaseObject* Target) {
  bool result = IsAttackTarget(Target);
  if (result && is_player(this) && is_player(Target)) result = IsProtectTarget(Target);
  if (!Target || !is_player(this) || is_player(Target)) return result;
  TBaseObject* master = Target->Master.get();
  if (!master) return result;
  if (master == this) {
    if (btAttatckMode != 0 || IsMyHero(Target)) result = false;
  } else {
    result = IsAttackTarget(master);
    if (IsInSafeArea() || Target->IsInSafeArea()) result = false;
  }
  return result;
}

bool TBaseObject::IsProperFriend(TBaseObject* Target) {
  if (!Target) return false;
  if (btRaceServer == RC_HEROOBJECT || btRaceServer == RC_PLAYMOSTER) {
    TBaseObject* master = Master.get();
    if (!master) return masterless_monster(Target);
    return Target == master || friend_by_mode(this, Target) || friend_by_mode(this, Target->Master.get());
  }
  if (is_monster_like(this)) return masterless_monster(Target);
  if (!is_player(this)) return true;
  if (is_player(Target)) return friend_by_mode(this, Target);
  if (!is_monster_like(Target)) return false;
  return Target->Master.is(this) || friend_by_mode(this, Target->Master.get());
}

void TBaseObject::MarkPKAttacker(TBaseObject* BaseObject) {
  if (!BaseObject || is_red(this) || is_red(BaseObject) || boPKFlag) return;
  if (PEnvir && (PEnvir->boFIGHT || PEnvir->boFIGHT3)) return;
  BaseObject->dwPKTick = GetTickCount();
  if (!BaseObject->boPKFlag) {
    BaseObject->boPKFlag = 1;
    BaseObject->RefNameColor();
  }
}

namespace {

// The nearest live proper target in view, the first found of equal distance; none beyond 9998.
TBaseObject* nearest_target(TAnimalObject& self, bool boSkipTransparent) {
  TBaseObject* nearest = nullptr;
  int64_t best = 9999;
  for (const TVisibleBaseObject& seen : self.VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor || actor->boDeath || actor->boGhost) continue;
    if (boSkipTransparent && actor->boTransparent && !self.boCoolEye) continue;
    if (!self.IsProperTarget(actor)) continue;
    const int64_t d = std::abs(int64_t{actor->nCurrX} - self.nCurrX) + std::abs(int64_t{actor->nCurrY} - self.nCurrY);
    if (d < best) {
      best = d;
      nearest = actor;
    }
  }
  return nearest;
}

constexpr int kWanderChance = 20;
constexpr int kTurnChance = 4;

}  // namespace

void TAnimalObject::PickNearestTarget() {
  if (TBaseObject* actor = nearest_target(*this, true)) SetTargetCreat(actor);
}

void TAnimalObject::PickNearestTargetAny() {
  if (TBaseObject* actor = nearest_target(*this, false)) SetTargetCreat(actor);
}

void TAnimalObject::Wander() {
  if (Random(kWanderChance) != 0) return;
  if (Random(kTurnChance) == 0)
    TurnTo(static_cast<uint8_t>(Random(kDirectionCount)));
  else
    WalkTo(btDirection, false);
}
