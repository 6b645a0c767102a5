/*
 * Decides whom castle units and archers may attack, and runs the archers, the door and the wall.
 * TGuardUnit holds the shared target test, which reads the castle mark that OnStruck leaves on an
 * attacker, so one struck unit turns the others of its castle on the same attacker. Each Run does
 * its own work first and ends in TGuardUnit::Run. The door and the wall turn their HP into a look
 * kept in btDirection, tell viewers when it changes, and open or close map cells to match their
 * state.
 */
#include "creatures/guards.h"

#include <cstdlib>

#include "actors/directions.h"
#include "actors/guild_port.h"
#include "creatures/monster_rules.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/rounding.h"
#include "shared/game_routines.h"

using namespace monster_rules;

namespace {

constexpr uint8_t kCastleUnitPoisonResistance = 200;
constexpr int32_t kWrongdoerPKLevel = 2;
constexpr int64_t kCastleStruckMarkLife = 119999;  // older than this, the mark is gone
constexpr int64_t kShotDelay = 600;
constexpr int64_t kShotDelayPerCell = 50;
constexpr uint8_t kOpenDoorDirection = 7;
constexpr int32_t kDestroyedWallStage = 4;

bool is_unit_race(uint8_t race) { return race >= 10 && race <= 49; }

bool game_master_or_stone(const TBaseObject* actor) { return actor->boAdminMode || actor->boStoneMode; }

// The guild is the castle's owner or one of the owner's allies.
bool on_owners_side(const TGUild* owner, const TGUild* guild) {
  return owner && guild && (guild == owner || GuildPort().HasAlly(*owner, *guild));
}

// The door's cells relative to its position, and the three of them that hold its leaves.
constexpr int kDoorCells[9][2] = {{0, 0}, {0, -1}, {0, -2}, {1, -1}, {1, -2}, {-1, 0}, {-2, 0}, {-1, -1}, {-1, 1}};
constexpr int kLeafCells[3][2] = {{0, -2}, {1, -1}, {1, -2}};

}  // namespace

// Gives 3 at full HP and 0 when the share rounds to nothing, so callers subtract it from 3: 1200
// of 3000 is 1.2 thirds, rounds to 1 and makes stage 2.
int32_t CastleUnitHPThirds(const TBaseObject& Unit) {
  if (Unit.WAbility.MaxHP == 0) return 0;
  return static_cast<int32_t>(Round(static_cast<double>(Unit.WAbility.HP) / Unit.WAbility.MaxHP * 3));
}

// --- The guard unit ---

bool TGuardUnit::IsProperTarget(TBaseObject* Target) {
  if (!Target || Target->boDormant) return false;
  // Without a castle no war rules apply. Past the refusals, one of three grounds is enough: being
  // the last hitter, aiming at an archer guard, or a PK level of 2 or more.
  if (!Castle) {
    if (Target == this || game_master_or_stone(Target)) return false;
    if (LastHiter.is(Target)) return true;
    const TBaseObject* its_target = Target->TargetCret.get();
    if (its_target && its_target->btRaceServer == RC_ARCHERGUARD) return true;
    return Target->PKLevel() >= kWrongdoerPKLevel;
  }
  bool result = LastHiter.is(Target);
  // The test also tidies the mark: it is cleared from a target that belongs to a castle, and once
  // it is 120000 ms old or more.
  if (Target->StruckByCastle) {
    if (Target->Castle || GetTickCount() - Target->dwCastleStruckTick > kCastleStruckMarkLife) {
      Target->StruckByCastle = nullptr;
    } else if (Target->StruckByCastle == Castle) {
      result = true;
    }
  }
  const TGuildPort& guilds = GuildPort();
  if (guilds.IsUnderWar(*Castle)) result = true;
  // The owner's side overrules both the war and the mark: such a target stays proper only if it,
  // or its master, was the last hitter. A creature with a master is judged by the master's guild.
  if (const TGUild* owner = guilds.CastleOwner(*Castle)) {
    const TBaseObject* master = Target->Master.get();
    if (!master) {
      if (on_owners_side(owner, Target->MyGuild)) result = LastHiter.is(Target);
    } else if (on_owners_side(owner, master->MyGuild)) {
      result = LastHiter.is(Target) || LastHiter.is(master);
    }
  }
  // These refusals come last so that neither a war nor a hit can bring the target back.
  if (game_master_or_stone(Target) || is_unit_race(Target->btRaceServer) || Target == this ||
      Target->Castle == Castle)
    result = false;
  return result;
}

void TGuardUnit::OnStruck(TBaseObject* AttackBaseObject) {
  TAnimalObject::OnStruck(AttackBaseObject);
  if (Castle && AttackBaseObject) {
    AttackBaseObject->StruckByCastle = Castle;
    AttackBaseObject->dwCastleStruckTick = GetTickCount();
  }
}

// --- The archers ---

TArcherGuard::TArcherGuard() {
  nViewRange = 12;
  boHearBroadcast = 1;
  btRaceServer = RC_ARCHERGUARD;
}

TArcherPolice::TArcherPolice() { btRaceServer = RC_ARCHERPOLICE; }

void TArcherGuard::Run() {
  if (may_act(*this)) {
    const int64_t now = GetTickCount();
    // The scan is paced by nWalkSpeed and the shot by nNextHitTime, so between scans the archer
    // goes on shooting at the target it already holds.
    if (now - dwThinkTick >= nWalkSpeed) {
      dwThinkTick = now;
      TBaseObject* nearest = nullptr;
      int64_t best = 0;
      for (const TVisibleBaseObject& seen : VisbleActors) {
        TBaseObject* actor = seen.Actor();
        if (!actor || actor->boDeath || actor->boGhost || !IsProperTarget(actor)) continue;
        // Distance is the sum of both axes: offsets 3 and 4 give 7, which loses to 5 and 1 with 6.
        // On a tie the actor seen first stays.
        const int64_t d = std::abs(int64_t{actor->nCurrX} - nCurrX) + std::abs(int64_t{actor->nCurrY} - nCurrY);
        if (!nearest || d < best) {
          nearest = actor;
          best = d;
        }
      }
      if (nearest)
        SetTargetCreat(nearest);
      else
        DelTargetCreat();
    }
    TBaseObject* target = TargetCret.get();
    if (target) {
      if (now - dwHitTick >= nNextHitTime) {
        dwHitTick = now;
        shoot(*target);
      }
    } else if (nHomeDirection >= 0 && nHomeDirection != btDirection) {
      TurnTo(static_cast<uint8_t>(nHomeDirection));
    }
  }
  TGuardUnit::Run();
}

void TArcherGuard::shoot(TBaseObject& Target) {
  const int dir = GetNextDirection(nCurrX, nCurrY, Target.nCurrX, Target.nCurrY);
  if (IsDirection(dir)) btDirection = static_cast<uint8_t>(dir);
  int32_t power = roll_pair(WAbility.DC);
  if (power > 0) power = Target.ArmorReduce(this, power);
  if (power > 0) {
    Target.SetLastHiter(this);
    Target.ExpHitter.clear();
    Target.TakeDamage(power);
    struck_later(Target, *this, power, kShotDelay + kShotDelayPerCell * axis_distance(*this, Target));
  }
  SendRefMsg(RM_FLYAXE, btDirection, nCurrX, nCurrY, ActorParam(&Target), "");
}

// --- The castle door ---

TCastleDoor::TCastleDoor() {
  btRaceServer = 110;
  boAnimal = 0;
  boStickMode = 1;
  btAntiPoison = kCastleUnitPoisonResistance;
}

int32_t TCastleDoor::ClosedStage() const {
  const int32_t stage = 3 - CastleUnitHPThirds(*this);
  return stage > 2 ? 0 : stage;
}

void TCastleDoor::SetDoorCells(TDoorState State) {
  if (!PEnvir) return;
  // SetCellOpen leaves a cell off the map alone.
  for (const auto& c : kLeafCells) PEnvir->SetCellOpen(nCurrX + c[0], nCurrY + c[1], true);
  // The three leaf cells are among these nine, so the leaves of an open door must be closed again
  // afterwards: open leaves six cells passable, closed none, destroyed all nine.
  for (const auto& c : kDoorCells) PEnvir->SetCellOpen(nCurrX + c[0], nCurrY + c[1], State != TDoorState::Closed);
  if (State == TDoorState::Open)
    for (const auto& c : kLeafCells) PEnvir->SetCellOpen(nCurrX + c[0], nCurrY + c[1], false);
}

void TCastleDoor::Open() {
  if (boDeath) return;
  btDirection = kOpenDoorDirection;
  SendRefMsg(RM_DIGUP, kOpenDoorDirection, nCurrX, nCurrY, 0, "");
  boOpened = 1;
  boStoneMode = 1;
  SetDoorCells(TDoorState::Open);
  boObstacle = 0;
}

// btDirection keeps the open value 7 here; the next Run finds that it differs from the closed
// stage and sets it.
void TCastleDoor::Close() {
  if (boDeath) return;
  const int32_t stage = ClosedStage();
  SendRefMsg(RM_GOUNDER, static_cast<uint16_t>(stage), nCurrX, nCurrY, 0, "");
  boOpened = 0;
  boStoneMode = 0;
  SetDoorCells(TDoorState::Closed);
  boObstacle = 1;
}

void TCastleDoor::Die() {
  TGuardUnit::Die();
  dwDoorDeathTick = GetTickCount();
  SetDoorCells(TDoorState::Destroyed);
}

void TCastleDoor::Run() {
  if (boDeath) {
    if (Castle) dwDeathTick = GetTickCount();  // a destroyed castle door waits for its repair
  } else {
    nHealthTick = 0;
  }
  if (!boOpened && !boDeath) {
    const int32_t stage = ClosedStage();
    if (stage != btDirection && stage < 3) {
      btDirection = static_cast<uint8_t>(stage);
      SendRefMsg(RM_TURN, btDirection, nCurrX, nCurrY, 0, "");
    }
  }
  TGuardUnit::Run();
}

// Only the look is renewed: boDeath, boOpened and the cells stay as they are and are left to the
// caller.
void TCastleDoor::RefreshStatus() {
  const int32_t thirds = CastleUnitHPThirds(*this);
  btDirection = static_cast<uint8_t>(thirds > 0 ? 3 - thirds : 0);
  SendRefMsg(RM_ALIVE, btDirection, nCurrX, nCurrY, 0, "");
}

// --- The wall ---

TWallStructure::TWallStructure() {
  btRaceServer = 111;
  boAnimal = 0;
  boStickMode = 1;
  btAntiPoison = kCastleUnitPoisonResistance;
}

bool TWallStructure::Initialize() {
  btDirection = 0;
  return TGuardUnit::Initialize();
}

int32_t TWallStructure::Stage() const {
  // Zero HP is tested first because a nearly gone wall also rounds to no thirds: 100 of 3000 gives
  // stage 3, while 0 gives 4.
  return WAbility.HP == 0 ? kDestroyedWallStage : 3 - CastleUnitHPThirds(*this);
}

void TWallStructure::Die() {
  TGuardUnit::Die();
  dwWallDeathTick = GetTickCount();
}

void TWallStructure::Run() {
  if (boDeath) {
    dwDeathTick = GetTickCount();
    // boCellClosed records what was last written to the map, so the cell is touched only on a
    // change. With no PEnvir the flag stays and the step is tried again on the next Run.
    if (boCellClosed && PEnvir) {
      PEnvir->SetCellOpen(nCurrX, nCurrY, true);
      boCellClosed = 0;
    }
  } else {
    nHealthTick = 0;
    if (!boCellClosed && PEnvir) {
      PEnvir->SetCellOpen(nCurrX, nCurrY, false);
      boCellClosed = 1;
    }
  }
  const int32_t stage = Stage();
  if (stage != btDirection && stage < 5) {
    btDirection = static_cast<uint8_t>(stage);
    SendRefMsg(RM_DIGUP, btDirection, nCurrX, nCurrY, 0, "");
  }
  TGuardUnit::Run();
}

void TWallStructure::RefreshStatus() {
  const int32_t stage = Stage();
  btDirection = static_cast<uint8_t>(stage >= 5 ? 0 : stage);
  SendRefMsg(RM_ALIVE, btDirection, nCurrX, nCurrY, 0, "");
}
