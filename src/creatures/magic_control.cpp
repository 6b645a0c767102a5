// The routines that tame, turn and trap monsters, and those that summon slaves.
#include <algorithm>
#include <memory>
#include <string>

#include "actors/animal_object.h"
#include "actors/base_object.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "engine/engine_records.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/clock.h"
#include "shared/config.h"

using namespace magic_rules;

namespace {

// Tames, frightens and holds monsters, and makes slaves for the caster. The control spells are
// chains of draws in which the order of the checks sets the odds, and a monster changes owner only
// at the end of the longest chain. The holy curtain leaves a group with the user engine that ties
// the held monsters to the events around them. The summons choose a name, a level and a count,
// then leave the making to the caster, and they refuse while the caster still has slaves waiting
// to be restored.
constexpr int64_t kTurnUndeadFlee = 10000;
// 864000 seconds are ten days.
constexpr int32_t kSummonServiceSeconds = 864000;
constexpr int64_t kMsPerMinute = 60000;
// Offsets from the centre for the eight curtain cells, all just outside the ring of cells in which
// monsters are held. The loop in MagMakeHolyCurtain runs to 8 and uses the same index for the
// group's events.
constexpr int kCurtainCells[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 1}, {2, 1}, {-1, 2}, {1, 2}};

void go_crazy(TBaseObject* Target) {
  // A length of 10 to 29; the undead are left alone.
  if (!is_undead(Target)) Target->SetCrazyMode(Random(20) + 10);
}

// The tamed monster joins the caster: it leaves a former master's list in the same step, so that
// only one master holds, saves and restores it.
void tame(TBaseObject* Caster, TBaseObject* Target, int32_t nLevel) {
  const int64_t now = GetTickCount();
  Target->ClearCrazyMode();
  if (TBaseObject* former = Target->Master.get()) {
    // Only a monster taken from another master loses HP: 500 becomes 50.
    Target->WAbility.HP = static_cast<uint16_t>(Target->WAbility.HP / 10);
    std::erase_if(former->SlaveList, [Target](const ActorRef& ref) { return ref.get() == Target; });
  }
  Target->Master = Caster;
  // For a caster of level 40 and a spell of level 3 this is 80 to 159 minutes from now. The sum is
  // made in 64 bits before it is turned into milliseconds.
  Target->dwMasterRoyaltyTick =
      now + (int64_t{Random(Caster->WAbility.Level * 2)} + int64_t{nLevel} * 20 + 20) * kMsPerMinute;
  Target->btSlaveMakeLevel = static_cast<uint8_t>(nLevel);
  if (Target->dwMasterTick == 0) Target->dwMasterTick = now;
  Target->ClearWalkLock();
  // At level 3 the bounds are 900 here and 1400 for the next hit. These are intervals, so taking
  // the smaller can only speed the monster up, never slow it down.
  Target->nWalkSpeed = std::min(Target->nWalkSpeed, 1500 - nLevel * 200);
  Target->nNextHitTime = std::min(Target->nNextHitTime, 2000 - nLevel * 200);
  Target->RefShowName();
  Caster->SlaveList.push_back(Target);
}

// The sum a draw of the taming weighs the target's HP by; a setting below 1 counts as 1.
bool taming_draw(const TBaseObject* Target) {
  // A MaxHP of 1000 with a setting of 100 gives 10 and one chance in 20; a result of 2 or less
  // gives an even chance.
  const int32_t f = Target->WAbility.MaxHP / std::max(1, Config.nMagTammingTargetHPRate);
  return f > 2 ? Random(2 * f) == 0 : Random(2) == 0;
}

bool summon(TBaseObject* Caster, TUserMagic* UserMagic, std::string sName, int32_t nCount,
            const TRecallMigic (&Table)[10]) {
  if (Caster->HasPendingSlaveRestore()) return false;
  // Without a fitting entry the passed name and count and the spell level stand.
  int32_t exp_level = UserMagic->btLevel;
  for (const TRecallMigic& entry : Table) {
    if (entry.nHumLevel == 0) break;
    // The loop goes on after a match, so the last entry the caster's level meets wins; the table
    // has to rise by level, and an entry with level 0 ends it.
    if (Caster->Ability.Level >= entry.nHumLevel) {
      sName = entry.sMonName;
      nCount = entry.nCount;
      exp_level = entry.nLevel;
    }
  }
  return Caster->MakeSlave(sName, UserMagic->btLevel, static_cast<uint8_t>(exp_level), nCount,
                           kSummonServiceSeconds) != nullptr;
}

}  // namespace

// --- Control of monsters ---

bool TMagicManager::MagTamming(TBaseObject* Caster, TBaseObject* Target, int32_t, int32_t, int32_t nLevel) {
  if (!Target) return false;
  // At level 3 the draw always passes, at level 0 once in four. A player as target, or a failed
  // draw, changes nothing and gives true half the time.
  if (Target->btRaceServer == RC_PLAYOBJECT || Random(4 - nLevel) != 0) return Random(2) == 0;
  Target->DelTargetCreat();
  // The caster's own slave always ends here, so it is never tamed a second time. At level 3 the
  // lock is 25000.
  if (Target->Master.get() == Caster || Random(2) != 0) {
    Target->SetWalkLock(int64_t{nLevel} * 5000 + 10000);
  } else if (Target->WAbility.Level > Caster->WAbility.Level + 2) {
    // Too strong: nothing more.
  } else if (Random(3) != 0) {
    go_crazy(Target);
  } else {
    // With caster level 40 and spell level 3 the draw is 0 to 74. A target of level 30 with a
    // setting of 10 gets past the next check only on 41 and above.
    const int32_t n = Random(Caster->WAbility.Level + nLevel * 5 + 20);
    if (Target->WAbility.Level + Config.nMagTammingTargetLevel >= n) {
      // These cannot be tamed, by their kind, their level or the caster's full list; an undead one
      // dies once in 20 instead.
      if (Random(20) == 0) go_crazy(Target);
    } else if (Target->boNoTame || Target->btLifeAttrib != 0 || Target->WAbility.Level >= Config.nMagTammingLevel ||
               static_cast<int64_t>(Caster->SlaveList.size()) >= Config.nMagTammingCount) {
      if (is_undead(Target) && Random(20) == 0) Target->WAbility.HP = 0;
    } else if (Target->Master.get() != Caster && taming_draw(Target)) {
      // Only here does the monster change owner; when the draw against its HP fails, it dies once
      // in 14.
      tame(Caster, Target, nLevel);
    } else if (Random(14) == 0) {
      Target->WAbility.HP = 0;
    }
  }
  return true;
}

bool TMagicManager::MagTurnUndead(TBaseObject* Caster, TBaseObject* Target, int32_t, int32_t, int32_t nLevel) {
  if (!Target || Target->boSuperMan || !is_undead(Target)) return false;
  // Read before OnStruck, so that a target taken in answer to the strike does not count. Only a
  // monster that was not yet fighting runs away.
  const bool had_target = Target->TargetCret.get() != nullptr;
  Target->OnStruck(Caster);
  if (!had_target)
    if (auto* animal = dynamic_cast<TAnimalObject*>(Target)) {
      animal->boRunAwayMode = 1;
      animal->dwRunAwayStart = GetTickCount();
      animal->nRunAwayTime = kTurnUndeadFlee;
    }
  Caster->SetTargetCreat(Target);
  const int32_t b = Random(2);
  const int32_t level = Target->WAbility.Level;
  const int32_t caster_level = Caster->WAbility.Level;
  // From here on only the kill is decided: false still leaves the monster struck and perhaps
  // fleeing.
  if (level >= b + caster_level - 1 || level >= Config.nMagTurnUndeadLevel) return false;
  // Caster 40, spell level 3 and target 30 give 40 + 21 - 30 + 15 = 46 chances in 100.
  if (Random(100) >= caster_level + nLevel * 7 - level + 15) return false;
  Target->SetLastHiter(Caster);
  Target->WAbility.HP = 0;
  return true;
}

// Gives back how many monsters are held; 0 means that no curtain was made.
int32_t TMagicManager::MagMakeHolyCurtain(TBaseObject* Caster, int32_t nSeconds, int32_t nX, int32_t nY) {
  TEnvirnoment* envir = Caster->PEnvir;
  if (!envir || !envir->CellIsWalkable(nX, nY, true)) return 0;
  const int64_t duration = int64_t{nSeconds} * 1000;
  auto group = std::make_unique<TEventGroup>();
  std::vector<TBaseObject*> around;
  Caster->GetMapBaseObjectsRange(envir, nX, nY, 1, &around);
  for (TBaseObject* monster : around) {
    if (monster == Caster || monster->boDeath || monster->boGhost || !is_monster(monster) || monster->Master.get())
      continue;
    // For a caster of level 40 the bound is 39 to 42: a monster of level 38 is always held, one of
    // 42 never.
    if (monster->WAbility.Level >= Random(4) + Caster->WAbility.Level - 1) continue;
    monster->SetWalkLock(duration);
    monster->boHolySeize = 1;
    group->Members.push_back(monster);
  }
  const auto held = static_cast<int32_t>(group->Members.size());
  // Leaves before any event is made, so an empty group is never handed on.
  if (held == 0) return 0;
  group->dwStartTick = GetTickCount();
  group->dwTime = duration;
  for (size_t i = 0; i < 8; ++i) {
    const int32_t x = nX + kCurtainCells[i][0];
    const int32_t y = nY + kCurtainCells[i][1];
    // A cell off the map shows no curtain; the monsters are held all the same.
    if (x < 0 || y < 0 || x >= envir->nWidth || y >= envir->nHeight) continue;
    auto event = std::make_unique<THolyCurtainEvent>(envir, x, y, ET_HOLYCURTAIN, duration);
    // The group keeps the identity and not the pointer, and takes it while the event is still
    // owned here; release gives the event to the manager. Without a manager it is closed and then
    // freed at the end of the turn.
    group->Events[i] = event->Ident();
    if (EventManager)
      EventManager->AddEvent(event.release());
    else
      event->Close();
  }
  // The group is moved away here, which is why the count was taken before.
  if (UserEngine) UserEngine->EventGroupList.push_back(std::move(group));
  return held;
}

// --- Summons ---

bool TMagicManager::MagMakeSlave(TBaseObject* Caster, TUserMagic* UserMagic) {
  return summon(Caster, UserMagic, Config.sBoneFamm, Config.nBoneFammCount, Config.BoneFammArray);
}

bool TMagicManager::MagMakeSinSuSlave(TBaseObject* Caster, TUserMagic* UserMagic) {
  return summon(Caster, UserMagic, Config.sDogz, Config.nDogzCount, Config.DogzArray);
}

bool TMagicManager::MagMakeSlave_(TBaseObject* Caster, TUserMagic* UserMagic, std::string_view sMonName, int32_t,
                                  int32_t nHumLevel, int32_t nSlaveLevel) {
  if (Caster->HasPendingSlaveRestore()) return false;
  // No table here: a caster at nHumLevel or above gets the slave at nSlaveLevel, a lower one at
  // the level of the spell. The count is the same setting that MagMakeSlave starts from.
  const int32_t exp_level = Caster->Ability.Level >= nHumLevel ? nSlaveLevel : UserMagic->btLevel;
  return Caster->MakeSlave(sMonName, UserMagic->btLevel, static_cast<uint8_t>(exp_level), Config.nBoneFammCount,
                           kSummonServiceSeconds) != nullptr;
}

bool TMagicManager::MagMakeHumanClone(TBaseObject* Caster, TBaseObject* Target, TUserMagic*) {
  if (Caster->HasPendingSlaveRestore()) return false;
  const std::string name =
      Config.boAddMasterName ? Caster->sCharName.str() + Config.sCopyHumName : Config.sCopyHumName;
  TBaseObject* model = Caster;
  if (Config.boAllowReCallMobOtherHum && Target && !Target->boDeath) {
    // With the setting on, a living target must be a player and becomes the model; a dead one is
    // passed over and the caster is copied.
    if (Target->btRaceServer != RC_PLAYOBJECT) return false;
    model = Target;
  }
  // Equal levels pass. A dead target is still compared here, though it is not the model.
  if (Config.boAllowReCallMobOtherHum && Config.boNeedLevelHighTarget && Target &&
      Caster->WAbility.Level < Target->WAbility.Level)
    return false;
  return Caster->MakePlayMonsterSlave(model, name, Config.nAllowCopyHumanCount, kSummonServiceSeconds) != nullptr;
}

// Only a dead player reaches it: the cast is made and changes nothing. A branch for other
// targets would be unreachable, so there is none.
bool TMagicManager::MagReviveSlave(TBaseObject*, TBaseObject* Target, int32_t, int32_t, int32_t) {
  return Target && Target->btRaceServer == RC_PLAYOBJECT;
}
