/*
 * Answers questions about a companion's bag and amulet slot and carries out some of its moves and
 * fights, keeping no state of its own: what must last lies in the actor or in a flag the caller
 * passes in. The item searches build on one another, from a test of one item, through a scan of
 * the bag, to the choice of what to drink or wear. The indexes they return hold only until the bag
 * next changes. The later functions turn positions into directions, take in struck notices, strike
 * or follow a target and step off a crowded cell.
 */
#include "creatures/companion_items.h"

#include <cstdlib>

#include "actors/actor_messages.h"
#include "actors/queued_message.h"
#include "maps/envirnoment.h"
#include "maps/map_item.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_routines.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kPotionKind = 0;
constexpr uint8_t kBundleKind = 31;
constexpr uint8_t kPlainShape = 0;
constexpr uint8_t kSunShape = 1;
constexpr uint8_t kAmuletKind = 25;
constexpr uint8_t kTalismanShape = 5;
constexpr uint8_t kPoisonShapeBelow = 3;

}  // namespace

// A plain potion with both AC and MAC above 0 counts as an HP potion and as an MP potion alike.
bool IsPotionOfKind(const TStdItem& s, int nKind) {
  switch (nKind) {
    case kHPPotion: return s.StdMode == kPotionKind && s.Shape == kPlainShape && s.AC > 0;
    case kMPPotion: return s.StdMode == kPotionKind && s.Shape == kPlainShape && s.MAC > 0;
    case kSunPotion: return s.StdMode == kPotionKind && s.Shape == kSunShape && s.AC > 0 && s.MAC > 0;
    // The answer of GetUnbindItem is compared with the enum's own values 0 and 1, so renumbering
    // kHPPotion or kMPPotion would change which bundles match.
    case kHPPotionBundle: return s.StdMode == kBundleKind && GetUnbindItem(s.Shape) == kHPPotion;
    case kMPPotionBundle: return s.StdMode == kBundleKind && GetUnbindItem(s.Shape) == kMPPotion;
    default: return false;
  }
}

int FindPotionIndex(const TBaseObject& Actor, int nKind) {
  for (int i = 0; i < Actor.ItemList.Count(); ++i) {
    const TStdItem* std_item = find_std_item(Actor.ItemList[i]->wStdIdx);
    if (std_item && IsPotionOfKind(*std_item, nKind)) return i;
  }
  return -1;
}

int FindPotionToDrink(const TBaseObject& Actor, int nHPOrMP, bool boBundles) {
  const int potion = nHPOrMP == 0 ? kHPPotion : kMPPotion;
  const int bundle = nHPOrMP == 0 ? kHPPotionBundle : kMPPotionBundle;
  int index = FindPotionIndex(Actor, potion);
  if (index < 0 && boBundles) index = FindPotionIndex(Actor, bundle);
  // Tried whether or not bundles may be opened; a bag that holds nothing but a bundle yields -1
  // when boBundles is false.
  if (index < 0) index = FindPotionIndex(Actor, kSunPotion);
  return index;
}

bool IsAmuletOf(const TUserItem& UserItem, bool boPoison) {
  // Index 0 marks an empty slot, as PutAmuletOn also takes it.
  if (UserItem.wStdIdx == 0) return false;
  const TStdItem* std_item = find_std_item(UserItem.wStdIdx);
  if (!std_item || std_item->StdMode != kAmuletKind) return false;
  return boPoison ? std_item->Shape < kPoisonShapeBelow : std_item->Shape == kTalismanShape;
}

int FindAmuletIndex(const TBaseObject& Actor, bool boPoison) {
  for (int i = 0; i < Actor.ItemList.Count(); ++i)
    if (IsAmuletOf(*Actor.ItemList[i], boPoison)) return i;
  return -1;
}

bool AmuletAtHand(const TBaseObject& Actor, int nAmuletSlot, bool boPoison) {
  return IsAmuletOf(Actor.UseItems[nAmuletSlot], boPoison) || FindAmuletIndex(Actor, boPoison) >= 0;
}

TUserItem* PutAmuletOn(TBaseObject& Actor, int nAmuletSlot, bool boPoison,
                       const std::function<bool(TUserItem*)>& BackToBag, TUserItem*& Back) {
  Back = nullptr;
  if (IsAmuletOf(Actor.UseItems[nAmuletSlot], boPoison)) return nullptr;
  const int index = FindAmuletIndex(Actor, boPoison);
  if (index < 0) return nullptr;
  TUserItem* taken = Actor.ItemList[index];
  // Taken out before BackToBag is asked, so the former slot item finds the bag one item shorter
  // and a swap needs no spare place.
  Actor.ItemList.Delete(index);
  if (Actor.UseItems[nAmuletSlot].wStdIdx != 0) {
    // The bag is offered a copy while the slot keeps its item, so after a refusal it is enough to
    // free the copy and put the taken item back at its old index.
    auto* former = new TUserItem(Actor.UseItems[nAmuletSlot]);
    if (!BackToBag(former)) {
      delete former;
      Actor.ItemList.Insert(index, taken);
      return nullptr;
    }
    Back = former;
  }
  Actor.UseItems[nAmuletSlot] = *taken;
  delete taken;
  return &Actor.UseItems[nAmuletSlot];
}

bool MayPickUpForMaster(const TBaseObject& Actor, const TBaseObject& Master, const TMapItem& MapItem) {
  if (MapItem.DropBy != 0 && MapItem.DropBy == Master.Ident()) return false;
  if (!IsAllowPickUpItem(MapItem.sName)) return false;
  return MapItem.Owner == 0 || MapItem.Owner == Master.Ident() || MapItem.Owner == Actor.Ident();
}

// Only the signs of the differences count, not their sizes: from (10, 10) both (11, 9) and (30, 9)
// give 1.
uint8_t DirectionToward(int32_t x, int32_t y, int32_t nX, int32_t nY) {
  if (nX > x) return nY < y ? 1 : (nY > y ? 3 : 2);
  if (nX < x) return nY < y ? 7 : (nY > y ? 5 : 6);
  return nY < y ? 0 : 4;
}

// The bands overlap: with r = 3 the offset (-2, 1) lies in bands 0, 6 and 7, and (0, 0) lies in
// all eight.
bool InDirectionBand(int nDir, int32_t dx, int32_t dy, int32_t r) {
  const auto upto = [r](int32_t v) { return v >= 0 && v <= r; };
  const auto across = [r](int32_t v) { return std::abs(v) <= r; };
  switch (nDir) {
    case 0: return across(dx) && upto(dy);
    case 1: return upto(dx) && upto(dy);
    case 2: return upto(dx) && across(dy);
    case 3: return upto(dx) && upto(-dy);
    case 4: return across(dx) && upto(-dy);
    case 5: return upto(-dx) && upto(-dy);
    case 6: return upto(-dx) && across(dy);
    case 7: return upto(-dx) && upto(dy);
    default: return false;
  }
}

bool TakeOwnStruckNotice(TBaseObject& Actor, const TProcessMessage& ProcessMsg) {
  if (ProcessMsg.wIdent != RM_STRUCK || ProcessMsg.boFromClient || ProcessMsg.Sender != Actor.Ident()) return false;
  TBaseObject* attacker = ParamActor(ProcessMsg.nParam3);
  // Without an attacker nothing has been changed yet, so the message can still go to the caller's
  // other handling.
  if (!attacker) return false;
  Actor.SetLastHiter(attacker);
  Actor.OnStruck(attacker);
  Actor.ClearWalkLock();
  if (TBaseObject* master = Actor.Master.get(); master && master != attacker && attacker->btRaceServer == RC_PLAYOBJECT)
    master->MarkPKAttacker(attacker);
  if (Config.boMonSayMsg) Actor.MonsterSayMsg(attacker, MONSAY_STRUCK);
  return true;
}

bool AttackAdjacentTarget(TBaseObject& Actor) {
  TBaseObject* target = Actor.TargetCret.get();
  if (!target) return false;
  uint8_t dir = 0;
  if (Actor.IsAdjacent(target, dir)) {
    Actor.dwTargetFocusTick = GetTickCount();
    Actor.Attack(target, dir);
    Actor.ClearWalkLock();
    return true;
  }
  // The target's coordinates only make sense on the map both share.
  if (target->PEnvir == Actor.PEnvir)
    Actor.SetTargetXY(target->nCurrX, target->nCurrY);
  else
    Actor.DelTargetCreat();
  return false;
}

void NoteCrowd(const TBaseObject& Actor, uint8_t& boCrowded) {
  constexpr int kCrowdedCount = 2;
  // Only sets the mark, so it outlasts the crowd itself until StepOutOfCrowd manages a step.
  if (Actor.PEnvir && Actor.PEnvir->ActorCountAt(Actor.nCurrX, Actor.nCurrY) >= kCrowdedCount) boCrowded = 1;
}

bool StepOutOfCrowd(TBaseObject& Actor, uint8_t& boCrowded) {
  // A blocked step leaves the mark set, and the next call tries again with a new random direction.
  if (!boCrowded || !Actor.WalkTo(static_cast<uint8_t>(Random(8)), false)) return false;
  boCrowded = 0;
  return true;
}
