// The hero's potions and what it picks up: drinking a potion when its HP or MP runs low, walking
// to an item in view that its master lets it take, and taking it (gold goes to the master).
#include <cstdlib>
#include <limits>
#include <memory>

#include "actors/actor_messages.h"
#include "creatures/companion_items.h"
#include "creatures/hero_object.h"
#include "data/game_data.h"
#include "maps/envirnoment.h"
#include "maps/map_item.h"
#include "maps/map_objects.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

namespace {

constexpr int64_t kPotionCheckInterval = 3000;
constexpr int32_t kMasterFar = 15;
constexpr int64_t kPickUpPause = 5000;
constexpr int32_t kPickUpReach = 5;
constexpr int kBundleItems = 6;

// The comparison is strict: with an interval of 3000, a tick exactly 3000 old has not passed yet,
// and one 3001 old has.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

bool living(const TBaseObject* actor) { return actor && !actor->boDeath && !actor->boGhost; }

bool is_gold(const TMapItem& item) { return same_text(item.sName, "金币"_gbk); }

void log_pick_up(const TBaseObject& actor, std::string_view name, int64_t serial_or_amount) {
  AddGameDataLog(GameDataLogLine(GAMELOG_PICKUP, actor.sMapName.view(), actor.nCurrX, actor.nCurrY,
                                 actor.sCharName.view(), name, serial_or_amount, true, "0"));
}

}  // namespace

// Bundles are refused while the bag is nearly full. With a bag size of 40, 34 items or more give
// -1 and 33 still allow a bundle. So -1 means either that there is no such potion or that there is
// no room to open one.
int THeroObject::FindPotion(int nKind) const {
  const bool bundle = nKind == kHPPotionBundle || nKind == kMPPotionBundle;
  if (bundle && ItemList.Count() >= nBagSize - kBundleItems) return -1;
  return FindPotionIndex(*this, nKind);
}

// The search goes from single potions to bundles of the same kind, then to the sun potion, which
// serves for both HP and MP. Any kind other than kHPPotion is treated as MP. The master hears of a
// shortage only when all three fail.
void THeroObject::EatPotion(int nKind) {
  if (boDeath) return;
  const bool hp = nKind == kHPPotion;
  int index = FindPotion(hp ? kHPPotion : kMPPotion);
  if (index < 0) index = FindPotion(hp ? kHPPotionBundle : kMPPotionBundle);
  if (index < 0) index = FindPotion(kSunPotion);
  if (index >= 0) return EatItem(ItemList[index]->MakeIndex);
  if (SecondEdition())
    HeroSysMsgToMaster(hp ? "Hero Cant find hp potion" : "Hero Cant find mp potion", mcRed, mtHint);
  else
    HeroSysMsgToMaster(hp ? "金创药已经用完！！！"_gbk : "魔法药已经用完！！！"_gbk, mcRed, mtHint);
}

void THeroObject::AutoEatPotion() {
  const int64_t now = GetTickCount();
  if (!passed(now, dwPotionCheckTick, kPotionCheckInterval)) return;
  // The tick is set before the bag is looked at, so an empty bag also waits a full interval. It
  // returns without the notice that EatPotion would send.
  dwPotionCheckTick = now;
  if (ItemList.Count() == 0) return;
  // Multiplying in 64 bits avoids both overflow and the rounding of a division. With MaxHP 500 and
  // a rate of 60, 299 HP drinks (29900 is below 30000) and 300 does not. HP and MP are tested
  // separately, so one check may drink for both.
  if (int64_t{WAbility.HP} * 100 < int64_t{WAbility.MaxHP} * Config.nHeroAddHPRate) EatPotion(kHPPotion);
  if (int64_t{WAbility.MP} * 100 < int64_t{WAbility.MaxMP} * Config.nHeroAddMPRate) EatPotion(kMPPotion);
}

namespace {

// Whether the hero wants the item of the entry: one its master lets it take, that it can carry,
// within reach on both axes.
TMapItem* wanted(THeroObject& hero, const TBaseObject& master, const TVisibleMapItem& seen) {
  TMapItem* item = seen.Item();
  if (!item || !MayPickUpForMaster(hero, master, *item)) return nullptr;
  if (std::abs(seen.nX - hero.nCurrX) > kPickUpReach || std::abs(seen.nY - hero.nCurrY) > kPickUpReach) return nullptr;
  // Gold has no standard item and no weight to test. Anything else must be found among the
  // standard items and be light enough to carry.
  const TStdItem* std_item = is_gold(*item) ? nullptr : find_std_item(item->UserItem.wStdIdx);
  if (!is_gold(*item) && (!std_item || !hero.CanCarryWeight(std_item->Weight))) return nullptr;
  return item;
}

}  // namespace

// Picking up comes after everything else: a resting, guarding or fighting hero wants nothing. The
// call is not a pure question, since it may start the pause below.
bool THeroObject::WantPickUp() {
  const TBaseObject* master = Master.get();
  if (!living(master) || rests() || TargetCret.get() || boGuardMode || VisbleItems.empty()) return false;
  const int64_t now = GetTickCount();
  if (now < dwPickUpPauseTick || !IsEnoughBag() || !boAllowPickUp) return false;
  if (std::abs(master->nCurrX - nCurrX) > kMasterFar || std::abs(master->nCurrY - nCurrY) > kMasterFar) {
    // dwPickUpPauseTick holds the time when the pause ends, not when it began, so it is compared
    // directly with now. More than 15 cells from the master on either axis stops the search for
    // five seconds.
    dwPickUpPauseTick = now + kPickUpPause;
    return false;
  }
  for (const TVisibleMapItem& seen : VisbleItems)
    if (wanted(*this, *master, seen)) return true;
  return false;
}

// One call takes an item or makes one walk toward it. PickUpItem keeps the key of the chosen item
// between calls, so the hero holds to one goal instead of choosing anew at each step. True means
// it acted, which includes a walk that has not arrived.
bool THeroObject::PickUpItems(int64_t dwInterval) {
  const int64_t now = GetTickCount();
  if (!passed(now, dwPickUpTick, dwInterval)) return false;
  dwPickUpTick = now;
  const TBaseObject* master = Master.get();
  if (!master) return false;
  const TVisibleMapItem* chosen = nullptr;
  if (PickUpItem != 0) {
    const TVisibleMapItem* seen = VisbleItems.find(PickUpItem);
    // The remembered item may have left the view or been taken by another since the last call. The
    // key is then cleared and a new choice is made in this same call.
    if (!seen || !seen->Item()) {
      PickUpItem = 0;
    } else {
      if (HeroPickUpAt(nCurrX, nCurrY)) {
        PickUpItem = 0;
        return true;
      }
      chosen = seen;
    }
  }
  if (!chosen) {
    int32_t best = std::numeric_limits<int32_t>::max();
    for (const TVisibleMapItem& seen : VisbleItems) {
      if (!wanted(*this, *master, seen)) continue;
      // Distance is the sum of both axes: 3 across and 1 down count as 4. On a tie the item seen
      // first stays chosen.
      const int32_t distance = std::abs(seen.nX - nCurrX) + std::abs(seen.nY - nCurrY);
      if (distance >= best) continue;
      best = distance;
      chosen = &seen;
    }
  }
  if (!chosen) return false;
  PickUpItem = chosen->key();
  if (chosen->nX != nCurrX || chosen->nY != nCurrY) {
    WalkToXYExact(chosen->nX, chosen->nY);
    return true;
  }
  const bool taken = HeroPickUpAt(nCurrX, nCurrY);
  // The goal is cleared whether or not the item was taken, so a refused item does not hold the
  // hero to its cell.
  PickUpItem = 0;
  return taken;
}

bool THeroObject::HeroPickUpAt(int32_t nX, int32_t nY) {
  if (!PEnvir) return false;
  TMapItem* item = PEnvir->ItemAtIfPassable(nX, nY);
  if (!item) return false;
  TBaseObject* master = Master.get();
  if (is_gold(*item)) {
    // The map owns the item until DeleteFromMap returns 1. Only after that may the unique_ptr take
    // it, or the same item would be owned twice.
    if (!living(master) || PEnvir->DeleteFromMap(nX, nY, OS_ITEMOBJECT, item) != 1) return false;
    std::unique_ptr<TMapItem> pile(item);
    if (!master->IncGold(pile->nCount)) {
      // What was put back stays on the ground and in view.
      if (PEnvir->AddToMap(nX, nY, OS_ITEMOBJECT, pile.get()) == pile.get()) pile.release();
      return false;
    }
    SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(pile->nIdent), nX, nY, "");
    if (GameLogGold) log_pick_up(*this, "金币"_gbk, pile->nCount);
    master->GoldChanged();
    return true;
  }
  const TStdItem* std_item = find_std_item(item->UserItem.wStdIdx);
  // These tests come before the item leaves the map, so a refusal here needs nothing put back.
  if (!std_item || !master || !IsEnoughBag() || !CanCarryWeight(std_item->Weight)) return false;
  if (PEnvir->DeleteFromMap(nX, nY, OS_ITEMOBJECT, item) != 1) return false;
  std::unique_ptr<TMapItem> floor(item);
  // The bag gets its own copy of the item, while the floor object is freed when the method ends.
  // If the bag refuses, the copy is freed and the floor object goes back to the map, which owns it
  // again only if AddToMap returns that same pointer.
  auto copy = std::make_unique<TUserItem>(floor->UserItem);
  if (!AddItemToBag(copy.get())) {
    if (PEnvir->AddToMap(nX, nY, OS_ITEMOBJECT, floor.get()) == floor.get()) floor.release();
    return false;
  }
  // The bag now holds the pointer, so the unique_ptr must let go of it. SendAddItem follows the
  // successful add, so the client is never told of an item the bag refused.
  TUserItem* taken = copy.release();
  SendRefMsg(RM_ITEMHIDE, 0, IdentityParam(floor->nIdent), nX, nY, "");
  SendAddItem(taken);
  WeightChanged();
  if (std_item->boGameLog) log_pick_up(*this, std_item->Name.view(), taken->MakeIndex);
  return true;
}
