// The routines that heal, cure, revive, hide, push, pull and teleport.
#include <algorithm>
#include <cstdlib>

#include "actors/animal_object.h"
#include "actors/base_object.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/game_routines.h"

using namespace magic_rules;

namespace {

constexpr int64_t kHealDelay = 800;
constexpr int64_t kGroupTransparentDelay = 800;
// Half width of the square in which monsters may lose sight of an actor that turns transparent;
// those farther off keep their target.
constexpr int32_t kForgetRange = 9;
// These are indices into wStatusTimeArr. monster_rules.h names 0, 5 and 8 again for the monsters'
// own tests, so a renumbering has to change both places.
constexpr int kStatusGreenPoison = 0;
constexpr int kStatusRedPoison = 1;
constexpr int kStatusParalysis = 5;
constexpr int kStatusTransparent = 8;

// Queues the heal to a friend below its maximum HP; a caster that sees health learns the friend's
// HP either way. True when a heal was queued.
bool heal(TBaseObject* Caster, TBaseObject* Target, int32_t nPower) {
  // No HP changes here: the power travels in the delayed message, so a second heal cast before the
  // first arrives still sees the old HP and is queued too.
  bool healed = false;
  if (Target->WAbility.HP < Target->WAbility.MaxHP) {
    Target->SendDelayMsg(Caster, RM_MAGHEALING, 0, nPower, 0, 0, "", kHealDelay);
    healed = true;
  }
  // The gauge is sent at once and therefore shows the HP from before the heal just queued.
  if (Caster->boSeeHealth)
    Caster->SendMsg(Target, RM_INSTANCEHEALGUAGE, 0, Target->WAbility.HP, Target->WAbility.MaxHP, 0, "");
  return healed;
}

// The live actors of the square around a point, the caster included.
std::vector<TBaseObject*> alive_around(TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nRange) {
  // Unlike others_around, the caster stays in the list, so an area heal or group transparency can
  // reach the caster as well.
  std::vector<TBaseObject*> around;
  Caster->GetMapBaseObjectsRange(Caster->PEnvir, nX, nY, nRange, &around);
  std::erase_if(around, [](const TBaseObject* a) { return a->boDeath || a->boGhost; });
  return around;
}

// The level must be strictly lower: an actor of the caster's own level is never pushed, nor is one
// in stick mode.
bool push_allowed(const TBaseObject* Caster, const TBaseObject* Target) {
  return Target->WAbility.Level < Caster->WAbility.Level && !Target->boStickMode;
}

}  // namespace

// --- Healing ---

bool TMagicManager::MagTreatment(TBaseObject* Caster, TUserMagic* UserMagic, int32_t& nTargetX, int32_t& nTargetY,
                                 TBaseObject*& Target) {
  // Without a target the caster treats itself. Target and the coordinates are references, so the
  // calling code also sees the new target and its cell.
  if (!Target) {
    Target = Caster;
    nTargetX = Caster->nCurrX;
    nTargetY = Caster->nCurrY;
  }
  if (!Caster->IsProperFriend(Target)) return false;
  // SC packs a low and a high half, and both the base and the spread count it twice. With halves
  // 10 and 20 the base gains 20 and the spread is (20 - 10) * 2 + 1 = 21; equal halves leave a
  // spread of 1.
  const int32_t sc = Caster->WAbility.SC;
  const int32_t power = Caster->GetAttackPower(GetPower(MPow(*UserMagic), *UserMagic) + LoWord(sc) * 2,
                                               (HiWord(sc) - LoWord(sc)) * 2 + 1);
  // The caster's level is added after the roll, so it raises the heal by a fixed amount.
  return heal(Caster, Target, power + Caster->WAbility.Level);
}

bool TMagicManager::MagBigHealing(TBaseObject* Caster, int32_t nPower, int32_t nX, int32_t nY) {
  // Every friend in the 3 by 3 cells gets the same power, with no new roll for each. One queued
  // heal is enough for true; friends at full HP do not undo it.
  bool healed = false;
  for (TBaseObject* friend_ : alive_around(Caster, nX, nY, 1))
    if (Caster->IsProperFriend(friend_) && heal(Caster, friend_, nPower)) healed = true;
  return healed;
}

bool TMagicManager::MagMakeUnTreatment(TBaseObject* Caster, TUserMagic* UserMagic, int32_t, int32_t,
                                       TBaseObject*& Target) {
  if (!Target) Target = Caster;
  if (!Caster->IsProperFriend(Target)) return false;
  // Level 3 always cures, level 0 only on a draw of 0.
  if (Random(7) > UserMagic->btLevel * 2) return false;
  // A draw that succeeds on a target with none of the three statuses still returns false.
  bool cured = false;
  for (const int status : {kStatusGreenPoison, kStatusRedPoison, kStatusParalysis})
    if (Target->wStatusTimeArr[status] > 0) {
      // The time left becomes 1, not 0, so the status still counts as active in tests such as
      // paralysed() until that last unit has run out.
      Target->wStatusTimeArr[status] = 1;
      cured = true;
    }
  return cured;
}

bool TMagicManager::MagMakeLivePlayObject(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target) {
  if (!Target || !Caster->CanReviveTarget(Target)) return false;
  const int32_t level = UserMagic->btLevel;
  // The sum must exceed 7. At level 0 only the draws 8 and 9 of 0 to 9 succeed, 2 in 10; at level
  // 3 the draws 5 to 12 of 0 to 12 do, 8 in 13.
  if (Random(level + 10) + level <= 7) return false;
  Target->Revive();
  // HP is filled after Revive so that full health stands whatever Revive sets, and before the
  // ability message goes out.
  Target->WAbility.HP = Target->WAbility.MaxHP;
  Target->SendMsg(Target, RM_ABILITY, 0, 0, 0, 0, "");
  return true;
}

// --- Transparency ---

bool TMagicManager::MagMakePrivateTransparent(TBaseObject* Actor, int32_t nSeconds) {
  // A transparency still running is neither renewed nor extended; the cast simply fails.
  if (!Actor || Actor->wStatusTimeArr[kStatusTransparent] > 0) return false;
  std::vector<TBaseObject*> around;
  Actor->GetMapBaseObjectsRange(Actor->PEnvir, Actor->nCurrX, Actor->nCurrY, kForgetRange, &around);
  for (TBaseObject* monster : around) {
    if (!is_monster(monster) || monster->TargetCret.get() != Actor) continue;
    // A monster two or more cells away on either axis always forgets the actor, while one on a
    // neighbouring cell does so on half of the draws. At offset (2, 0) the target is cleared for
    // certain, at (1, 1) only when Random(2) gives 0.
    const bool far = std::abs(monster->nCurrX - Actor->nCurrX) > 1 || std::abs(monster->nCurrY - Actor->nCurrY) > 1;
    if (far || Random(2) == 0) monster->TargetCret.clear();
  }
  return MakeTransparent(Actor, nSeconds);
}

bool TMagicManager::MagMakeGroupTransparent(TBaseObject* Caster, int32_t nX, int32_t nY, int32_t nSeconds) {
  bool any = false;
  for (TBaseObject* friend_ : alive_around(Caster, nX, nY, 1)) {
    // Friends already transparent are passed over, so a group in which all are hidden yields
    // false.
    if (!Caster->IsProperFriend(friend_) || friend_->wStatusTimeArr[kStatusTransparent] > 0) continue;
    friend_->SendDelayMsg(friend_, RM_TRANSPARENT, 0, nSeconds, 0, 0, "", kGroupTransparentDelay);
    any = true;
  }
  return any;
}

// --- Pushing ---

int32_t TMagicManager::MagPushArround(TBaseObject* Caster, int32_t nPushLevel) {
  // The neighbours are gathered before anyone is pushed, so the loop over the view list is
  // finished by the time PushBack moves actors about.
  std::vector<TBaseObject*> near;
  for (const TVisibleBaseObject& seen : Caster->VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (actor && actor != Caster && !actor->boDeath && within(actor, Caster->nCurrX, Caster->nCurrY, 1))
      near.push_back(actor);
  }
  int32_t pushed = 0;
  for (TBaseObject* actor : near) {
    if (!push_allowed(Caster, actor)) continue;
    // The chance grows with the push level and the level gap. Push level 0 with a gap of 1 gives
    // 7, so 7 draws in 20 succeed; push level 3 with a gap of 5 gives 20, which no draw reaches,
    // so the push is certain.
    if (Random(20) >= nPushLevel * 3 + Caster->WAbility.Level - actor->WAbility.Level + 6) continue;
    if (!Caster->IsProperTarget(actor)) continue;
    const int dir = GetNextDirection(Caster->nCurrX, Caster->nCurrY, actor->nCurrX, actor->nCurrY);
    // Push levels 0 and 1 move the target 1 or 2 cells, level 3 moves it 3 or 4. The count below
    // rises whatever PushBack achieves.
    actor->PushBack(static_cast<uint8_t>(dir), std::max(0, nPushLevel - 1) + Random(2) + 1);
    ++pushed;
  }
  return pushed;
}

bool TMagicManager::MagWindTebo(TBaseObject* Caster, TUserMagic* UserMagic) {
  TBaseObject* actor = Caster->GetPoseCreate();
  if (!actor || actor == Caster || actor->boDeath || actor->boGhost) return false;
  if (!Caster->IsProperTarget(actor) || !push_allowed(Caster, actor)) return false;
  if (!within(actor, Caster->nCurrX, Caster->nCurrY, 1)) return false;
  const int32_t level = UserMagic->btLevel;
  // push_allowed has already ensured a gap of at least 1. Level 0 then starts at 7 chances in 20,
  // level 2 at 19, and level 3 reaches 25 and cannot fail.
  if (Random(20) >= Caster->WAbility.Level + level * 6 - actor->WAbility.Level + 6) return false;
  const int dir = GetNextDirection(Caster->nCurrX, Caster->nCurrY, actor->nCurrX, actor->nCurrY);
  // The distance has no random part here: 1 cell at levels 0 and 1, 2 at level 2, 3 at level 3.
  actor->PushBack(static_cast<uint8_t>(dir), std::max(0, level - 1) + 1);
  return true;
}

// --- Moving actors ---

bool TMagicManager::MagMakeArrestObject(TBaseObject* Caster, TUserMagic* UserMagic, TBaseObject* Target) {
  if (!Target || !Caster->CanArrestTarget(Caster->WAbility.Level, Target)) return false;
  const int32_t level = UserMagic->btLevel;
  // The sum must exceed 4: level 0 succeeds on 5 of 10 draws, level 3 on 11 of 13.
  if (Random(level + 10) + level <= 4) return false;
  int32_t x = 0;
  int32_t y = 0;
  Caster->GetFrontPosition(x, y);
  if (!Target->PEnvir) return false;
  Target->SpaceMove(Target->PEnvir->sMapName, x, y, 0);
  Target->SendRefMsg(RM_PULLED, 0, x, y, 0, "");
  return true;
}

bool TMagicManager::MagChangePosition(TBaseObject* Caster, int32_t nTargetX, int32_t nTargetY) {
  if (Caster->boOnHorse || !Caster->PEnvir) return false;
  // The aimed cell must be walkable and empty before anything is shown, so a refused cast leaves
  // no effect behind.
  if (!Caster->PEnvir->CellIsWalkable(nTargetX, nTargetY, true) || Caster->PEnvir->ActorAt(nTargetX, nTargetY, true))
    return false;
  // The effect is sent before the move because it belongs to the cell being left.
  Caster->SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  Caster->TeleportNear(nTargetX, nTargetY, 0);
  return true;
}

bool TMagicManager::MagSaceMove(TBaseObject* Caster, int32_t nLevel) {
  // Level 0 succeeds on 4 of 11 draws, level 3 on 10 of 11.
  if (Random(11) >= nLevel * 2 + 4) return false;
  Caster->SendRefMsg(RM_SPACEMOVE_FIRE2, 0, 0, 0, 0, "");
  // Only a player is moved. For other actors the result is true after the effect alone.
  if (Caster->btRaceServer != RC_PLAYOBJECT) return true;
  auto* player = dynamic_cast<TPlayObject*>(Caster);
  if (!player) return true;
  const TEnvirnoment* before = player->PEnvir;
  player->MapRandomMove(player->sHomeMap.view(), 0);
  // The maps are compared by pointer: the recall time is cleared only when the move really changed
  // the map.
  if (player->PEnvir != before) player->boTimeRecall = 0;
  return true;
}
