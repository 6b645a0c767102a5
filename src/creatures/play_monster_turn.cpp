// The player-like monster's turn: stepping out of a crowd, its potions, picking up for its
// master and keeping its distance, then the choice of target, its rests, the attack by its job,
// following its master and walking to its point.
#include <cstdlib>
#include <limits>
#include <memory>

#include "actors/actor_messages.h"
#include "actors/potion_effect.h"
#include "actors/world_port.h"
#include "creatures/companion_items.h"
#include "creatures/monster_rules.h"
#include "creatures/play_monster.h"
#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "maps/map_item.h"
#include "maps/map_objects.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr int64_t kFireSwordLasts = 20000;
constexpr int64_t kSearchInterval = 1000;
constexpr int64_t kCrowdCheckInterval = 3000;
constexpr int64_t kMagicReadyInterval = 1000;
constexpr int64_t kSkillCheckInterval = 1000;
constexpr int64_t kPickUpInterval = 500;
constexpr int32_t kSearchBelow = 999;
constexpr int kPotionsAtOnce = 4;
constexpr int32_t kLowShare = 20;
constexpr int kBundleItems = 6;
constexpr uint8_t kPotionKind = 0;
constexpr uint8_t kBundleKind = 31;
constexpr uint8_t kPlainShape = 0;
constexpr uint8_t kSunShape = 1;
constexpr uint8_t kOwnPotionShapeBelow = 3;

// Strictly longer than the interval: at exactly 500 ms a 500 ms wait is not over yet.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

bool living(const TBaseObject* actor) { return actor && !actor->boDeath && !actor->boGhost; }

bool is_gold(const TMapItem& item) { return same_text(item.sName, "金币"_gbk); }

void log_pick_up(const TBaseObject& actor, std::string_view who, std::string_view name, int64_t serial_or_amount) {
  AddGameDataLog(GameDataLogLine(GAMELOG_PICKUP, actor.sMapName.view(), actor.nCurrX, actor.nCurrY, who, name,
                                 serial_or_amount, true, "0"));
}

// An item the monster uses itself: a potion of a shape below 3, or a bundle that opens into
// potions.
bool own_use(const TStdItem& s) {
  return (s.StdMode == kPotionKind && s.Shape < kOwnPotionShapeBelow) ||
         (s.StdMode == kBundleKind && GetUnbindItem(s.Shape) >= 0);
}

}  // namespace

bool TPlayMonster::proper(TBaseObject* Actor) { return living(Actor) && IsProperTarget(Actor); }

// One turn: upkeep in CheckCrowded, then the search for a target, then thinking (attack, or choice
// of a point to walk to), then the walk itself. Every path ends in TBaseObject::Run.
void TPlayMonster::Run() {
  // CheckCrowded stands last because it does work of its own, such as drinking and picking up; a
  // dead, hidden or paralysed monster must not get that far. When it returns true the rest of the
  // turn is given up.
  if (boGhost || boDeath || boUnseen || monster_rules::paralysed(*this) || CheckCrowded()) {
    TBaseObject::Run();
    return;
  }
  const int64_t now = GetTickCount();
  if (boStrikeFlag7 && passed(now, dwFireSwordTick, kFireSwordLasts)) boStrikeFlag7 = 0;
  if (passed(now, dwSearchEnemyTick, kSearchInterval)) {
    dwSearchEnemyTick = now;
    SearchTarget();
  }
  // The lambda lets the early returns skip the remaining thinking and walking while the base turn
  // after it still runs.
  [&] {
    if (boResting) {
      if (!passed(now, dwRestTick, dwRestTime)) return;
      boResting = 0;
    }
    if (passed(now, dwThinkTick, nWalkSpeed)) {
      dwThinkTick = now;
      // With nThinkCount at 3, the fourth thought starts a rest. The current turn is still
      // finished; the rest holds from the next turn until dwRestTime has passed.
      if (++nThinkCounter > nThinkCount) {
        nThinkCounter = 0;
        boResting = 1;
        dwRestTick = now;
      }
      if (!boStoneMode) {
        if (TargetCret.get()) {
          if (PlayMonAttackStep()) return;
        } else {
          // An X of -1 means there is no point to walk to. The old point is cleared first, then a
          // mission may set one, and a master, handled below, overrides both.
          nTargetX = -1;
          nTargetY = -1;
          if (boMission) SetTargetXY(nMissionX, nMissionY);
        }
      }
      if (TBaseObject* master = Master.get(); master && !TargetCret.get()) {
        monster_rules::aim_behind_master(*this, *master, nTargetX, nTargetY);
        // A master too far away is joined by a jump to the point just chosen behind him, unless he
        // has told his followers to rest.
        if (!master->boSlaveRelax && monster_rules::far_from_master(*this, *master) && master->PEnvir)
          SpaceMove(master->PEnvir->sMapName, nTargetX, nTargetY, 1);
      }
    }
    // A resting master stops the walking only; an attack was already possible above.
    if (const TBaseObject* master = Master.get(); master && master->boSlaveRelax) return;
    // A monster of a job other than 0 with its magic ready stays where it is while it has a
    // target, instead of walking up to it.
    const bool casts_from_afar = btJob != 0 && boMagicReady && TargetCret.get();
    if (nTargetX != -1 && !casts_from_afar)
      StepToTargetXY(nTargetX, nTargetY);
    else if (!TargetCret.get())
      Wander();
  }();
  TBaseObject::Run();
}

// Takes the nearest proper target, adding both axes: 3 across and 4 down count as 7. On a tie the
// actor seen first wins, and when nobody qualifies the present target is left alone.
void TPlayMonster::SearchTarget() {
  TBaseObject* nearest = nullptr;
  int32_t best = kSearchBelow;
  for (const TVisibleBaseObject& seen : VisbleActors) {
    TBaseObject* actor = seen.Actor();
    if (!actor) continue;
    const int32_t distance = std::abs(actor->nCurrX - nCurrX) + std::abs(actor->nCurrY - nCurrY);
    if (distance >= best || !proper(actor)) continue;
    best = distance;
    nearest = actor;
  }
  if (nearest) SetTargetCreat(nearest);
}

// The upkeep of a turn, each part on its own timer. The result is that of StepOutOfCrowd, and true
// makes Run skip the rest of its turn.
bool TPlayMonster::CheckCrowded() {
  const int64_t now = GetTickCount();
  if (passed(now, dwCrowdCheckTick, kCrowdCheckInterval)) {
    dwCrowdCheckTick = now;
    NoteCrowd(*this, boCrowded);
    if (TBaseObject* target = TargetCret.get(); target && !IsProperTarget(target)) DelTargetCreat();
  }
  if (WantPickUp()) PickUpItems(kPickUpInterval);
  AutoEatPotion();
  // Readiness is worked out once a second and kept in boMagicReady, which Run reads too, so it can
  // lag behind the mana and the bag by about a second.
  if (passed(now, dwMagicReadyTick, kMagicReadyInterval)) {
    dwMagicReadyTick = now;
    boMagicReady = CanUseMagic() ? 1 : 0;
  }
  if (NeedSkillCheck() && boMagicReady) KeepDistance();
  return StepOutOfCrowd(*this, boCrowded);
}

// Job 0 needs nothing. Job 1 needs mana and one of its four magics; the other jobs also need an
// amulet of the kind that goes with the magic they know.
bool TPlayMonster::CanUseMagic() const {
  if (btJob == 0) return true;
  if (WAbility.MP == 0) return false;
  if (btJob == 1) return wMag11 || wMag24 || wMag33 || wMag47;
  if (!wMag6 && !wMag13 && !wMag38) return false;
  if ((wMag6 || wMag38) && HasAmulet(true)) return true;
  return wMag13 && HasAmulet(false);
}

bool TPlayMonster::NeedSkillCheck() {
  if (btJob == 0) return false;
  const int64_t now = GetTickCount();
  if (!passed(now, dwSkillCheckTick, kSkillCheckInterval)) return false;
  // The tick is stamped even when there is no living target, so this answers true at most once per
  // interval and calling it twice in a turn loses the answer.
  dwSkillCheckTick = now;
  return living(TargetCret.get());
}

// --- Potions ---

void TPlayMonster::AutoEatPotion() {
  if (nActorKind == kSlaveKindMonster || ItemList.Count() == 0) return;
  // The share is compared by multiplying, in 64 bits so that large values cannot overflow. With
  // MaxHP 200 and a rate of 60, drinking starts below 120 HP.
  if (int64_t{WAbility.HP} * 100 < int64_t{WAbility.MaxHP} * Config.nCopyHumAddHPRate)
    for (int i = 0; i < kPotionsAtOnce && WAbility.HP < WAbility.MaxHP && ItemList.Count() > 0; ++i)
      if (!EatPotion(kHPPotion)) break;
  if (int64_t{WAbility.MP} * 100 < int64_t{WAbility.MaxMP} * Config.nCopyHumAddMPRate)
    for (int i = 0; i < kPotionsAtOnce && WAbility.MP < WAbility.MaxMP && ItemList.Count() > 0; ++i)
      if (!EatPotion(kMPPotion)) break;
  const bool low = int64_t{WAbility.HP} * 100 < int64_t{WAbility.MaxHP} * kLowShare ||
                   int64_t{WAbility.MP} * 100 < int64_t{WAbility.MaxMP} * kLowShare;
  // With an empty bag, or HP or MP under 20 percent, it looks for items on the ground, even in a
  // fight, when WantPickUp would refuse.
  if ((ItemList.Count() == 0 || low) && !VisbleItems.empty()) PickUpItems(kPickUpInterval);
}

bool TPlayMonster::EatPotion(int nKind) {
  const int index = FindPotionToDrink(*this, nKind == kHPPotion ? 0 : 1, true);
  return index >= 0 && UseBagItem(index);
}

// Drinks a potion or opens a bundle, and returns true only when the item has left the bag. The map
// may forbid the item itself or all potions.
bool TPlayMonster::UseBagItem(int nIndex) {
  if (nIndex < 0 || nIndex >= ItemList.Count()) return false;
  const TUserItem* item = ItemList[nIndex];
  const TStdItem* std_item = find_std_item(item->wStdIdx);
  if (!std_item || (PEnvir && !PEnvir->ItemAllowed(item->wStdIdx))) return false;
  if (std_item->StdMode == kPotionKind) {
    if (PEnvir && PEnvir->boNODRUG) return false;
    // A potion of shape 1 must restore both HP and MP; one of shape 0 need restore only one of
    // them.
    if (std_item->Shape == kSunShape && (std_item->AC <= 0 || std_item->MAC <= 0)) return false;
    if (std_item->Shape == kPlainShape && std_item->AC <= 0 && std_item->MAC <= 0) return false;
    if (std_item->Shape != kSunShape && std_item->Shape != kPlainShape) return false;
    DrinkPotion(*this, *std_item);
    DelBagItemAt(nIndex);
    return true;
  }
  if (std_item->StdMode != kBundleKind || std_item->AniCount != 0 || GetUnbindItem(std_item->Shape) < 0) return false;
  // The name is fetched and the bundle removed before its contents are added, while nIndex still
  // points at the bundle.
  const std::string name = unbind_item_name(std_item->Shape);
  DelBagItemAt(nIndex);
  for (int n = 0; n < kBundleItems; ++n) {
    TUserItem made;
    if (!make_item_by_name(name, made)) break;
    ItemList.Add(new TUserItem(made));
  }
  return true;
}

// --- Picking up ---

bool TPlayMonster::WantPickUp() {
  TBaseObject* master = Master.get();
  if (nActorKind < kSlaveKindFollower || !living(master) || VisbleItems.empty()) return false;
  if (TBaseObject* target = TargetCret.get(); target && target->boDeath) {
    DelTargetCreat();
    return true;
  }
  if (TargetCret.get()) return false;
  for (const TVisibleMapItem& seen : VisbleItems)
    if (const TMapItem* item = seen.Item(); item && MayPickUpForMaster(*this, *master, *item)) return true;
  return false;
}

bool TPlayMonster::PickUpItems(int64_t dwInterval) {
  TBaseObject* master = Master.get();
  if (nActorKind < kSlaveKindFollower || !living(master) || VisbleItems.empty()) return false;
  const int64_t now = GetTickCount();
  if (!passed(now, dwPickUpTick, dwInterval)) return false;
  // Stamped before the search, so a fruitless look also waits for the interval. Both callers share
  // this tick, so a second call in the same turn does nothing.
  dwPickUpTick = now;
  for (const TVisibleMapItem& seen : VisbleItems)
    if (const TMapItem* item = seen.Item(); item && MayPickUpForMaster(*this, *master, *item))
      return PlayMonPickUpAt(seen);
  return false;
}

bool TPlayMonster::PlayMonPickUpAt(const TVisibleMapItem& Seen) {
  TMapItem* item = Seen.Item();
  TBaseObject* master = Master.get();
  if (!item || !PEnvir || !living(master)) return false;
  const int32_t x = Seen.nX, y = Seen.nY;
  // Taken off its cell; put back when it cannot be taken after all (then it stays in view).
  const auto take = [&]() -> std::unique_ptr<TMapItem> {
    // Only a removal that succeeds hands over ownership; otherwise the item is not ours and must
    // not be freed.
    if (PEnvir->DeleteFromMap(x, y, OS_ITEMOBJECT, item) != 1) return nullptr;
    return std::unique_ptr<TMapItem>(item);
  };
  const auto put_back = [&](std::unique_ptr<TMapItem> taken) {
    // Ownership goes back to the map only if it now holds this very object; in any other case the
    // pointer frees it here.
    if (PEnvir->AddToMap(x, y, OS_ITEMOBJECT, taken.get()) == taken.get()) taken.release();
    return false;
  };
  if (is_gold(*item)) {
    std::unique_ptr<TMapItem> pile = take();
    if (!pile) return false;
    if (!master->IncGold(pile->nCount)) return put_back(std::move(pile));
    SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(pile->nIdent), x, y, "");
    if (GameLogGold) log_pick_up(*this, sCharName.view(), "金币"_gbk, pile->nCount);
    master->GoldChanged();
    return true;
  }
  const TStdItem* std_item = find_std_item(item->UserItem.wStdIdx);
  if (!std_item) return false;
  // Potions and bundles stay with the monster while its bag is below the configured count; after
  // that they are offered to the master like other items.
  if (own_use(*std_item) && ItemList.Count() < Config.nCopyHumanBagCount) {
    if (!CanCarryWeight(std_item->Weight)) return false;
    std::unique_ptr<TMapItem> floor = take();
    if (!floor) return false;
    // The item is copied because the floor object is destroyed when this block ends.
    auto* kept = new TUserItem(floor->UserItem);
    ItemList.Add(kept);
    SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(floor->nIdent), x, y, "");
    if (std_item->boGameLog) log_pick_up(*this, sCharName.view(), std_item->Name.view(), kept->MakeIndex);
    return true;
  }
  auto* player = dynamic_cast<TPlayObject*>(master);
  if (!player || !player->IsEnoughBag() || !boAllowPickUp || !player->CanCarryWeight(std_item->Weight)) return false;
  std::unique_ptr<TMapItem> floor = take();
  if (!floor) return false;
  auto given = std::make_unique<TUserItem>(floor->UserItem);
  // The copy is released to the player only after the bag has accepted it. On refusal the copy is
  // freed and the floor object returns to its cell.
  if (!player->AddItemToBag(given.get())) return put_back(std::move(floor));
  TUserItem* taken = given.release();
  SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(floor->nIdent), x, y, "");
  if (std_item->boGameLog)
    log_pick_up(*this, sCharName.str() + " - " + master->sCharName.str(), std_item->Name.view(), taken->MakeIndex);
  if (!player->boDeath) player->SendAddItem(taken);
  return true;
}
