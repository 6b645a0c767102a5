// The joint magic a hero casts with its master: which one the two jobs give, the energy the hero
// draws from the item in worn slot 9, the master's order that arms it and the few tries it waits
// for its cast, and the master's request to charge the energy item with a stone.
#include <algorithm>
#include <cstdlib>

#include "creatures/hero_object.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

namespace {

// Energy builds up in joint_step, paid for with the durability of the worn item, until it reaches
// Config.nMaxFirDragonPoint. The master's order then passes CanArmJointMagic, and ArmJointMagic
// opens a pending state without spending anything. While that state lasts joint_step gains no
// energy and watches for its end; take_joint_magic empties the energy and selects the magic.
// ChargeUseItem refills the durability that joint_step draws on.
constexpr int kEnergySlot = 9;
constexpr uint8_t kEnergyStdMode = 25;
constexpr uint8_t kEnergyShape = 9;
constexpr uint8_t kStoneStdMode = 42;
constexpr int kJointTriesMost = 3;
constexpr int32_t kJointReach = 12;
constexpr int32_t kLineJointMagic = 60;
constexpr int32_t kPlaceMasterBag = 2;
constexpr int32_t kPlaceHeroBag = 4;
constexpr uint16_t kMostDurability = 65535;

// By the master's job (rows) and the hero's (columns): warrior, wizard, taoist.
constexpr int32_t kJointMagics[3][3] = {{60, 62, 61}, {62, 65, 64}, {61, 64, 63}};

int64_t energy_interval() { return SecondEdition() ? 4000 : 3000; }
int64_t pending_lasts() { return SecondEdition() ? 5000 : 3000; }

// Strictly more than the interval: with 3000, a difference of 3000 is still too early and 3001
// passes.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

bool within(const TBaseObject& a, const TBaseObject& b, int32_t nRange) {
  return std::abs(a.nCurrX - b.nCurrX) <= nRange && std::abs(a.nCurrY - b.nCurrY) <= nRange;
}

bool alive(const TBaseObject* a) { return a && !a->boDeath && !a->boGhost; }

}  // namespace

// Both jobs are checked first because they index a 3 by 3 table. The table is symmetric: jobs 0
// and 1 give 62 whichever of the two is the master.
int32_t THeroObject::JointMagicId() const {
  const TBaseObject* master = Master.get();
  if (!master || master->btJob > 2 || btJob > 2) return 0;
  return kJointMagics[master->btJob][btJob];
}

TUserMagic* THeroObject::GetJointMagic() const {
  const int32_t id = JointMagicId();
  return id != 0 ? FindMagic(id) : nullptr;
}

// Says nothing about durability; joint_step tests for an empty item itself.
bool THeroObject::HasEnergyItem() const {
  const TUserItem& item = UseItems[kEnergySlot];
  if (item.wStdIdx == 0) return false;
  const TStdItem* std = find_std_item(item.wStdIdx);
  return std && std->StdMode == kEnergyStdMode && std->Shape == kEnergyShape;
}

void THeroObject::joint_step(int64_t now) {
  if (boJointPending) {
    // The turn that ends the pending state still returns below, so energy is gained again from the
    // next call at the earliest.
    if (nJointTries >= kJointTriesMost || passed(now, dwJointOrderTick, pending_lasts())) boJointPending = 0;
    SendMsgToMaster(this, RM_HERO_JOINTPOINT, static_cast<uint16_t>(Config.nMaxFirDragonPoint), nJointPoint, 0, 0,
                    "");
    return;
  }
  if (nJointPoint >= Config.nMaxFirDragonPoint || !passed(now, dwJointPointTick, energy_interval())) return;
  // The tick restarts even when no usable item is worn, so an item put on later waits for the
  // running interval to end.
  dwJointPointTick = now;
  TUserItem& item = UseItems[kEnergySlot];
  if (!HasEnergyItem() || item.Dura == 0) return;
  // The last bit of durability buys a full portion: with 5 left and a cost of 10 it drops to 0 and
  // the energy still grows by the whole nAddFirDragonPoint.
  item.Dura = static_cast<uint16_t>(std::max(0, item.Dura - Config.nDecFirDragonPoint));
  nJointPoint += Config.nAddFirDragonPoint;
  SendMsgToMaster(this, RM_HERODURACHANGE, kEnergySlot, item.Dura, item.DuraMax, 0, "");
  SendMsgToMaster(this, RM_HERO_JOINTPOINT, static_cast<uint16_t>(Config.nMaxFirDragonPoint), nJointPoint, 0, 0, "");
}

// The energy is gone from here on, even when there is no target to announce.
void THeroObject::take_joint_magic() {
  nJointPoint = 0;
  nSelectMagic = JointMagicId();
  boRangedMagic = FindMagic(nSelectMagic) ? CanKeepDistance() : false;
  if (TBaseObject* target = TargetCret.get())
    SendMsgToMaster(target, RM_HEROJOINTATTACK, static_cast<uint16_t>(nSelectMagic), target->nCurrX, target->nCurrY,
                    0, "");
}

bool THeroObject::CanArmJointMagic() const {
  const TBaseObject* master = Master.get();
  if (!alive(this) || !alive(master)) return false;
  if (rests() || boGuardMode) return false;
  if (master->PEnvir != PEnvir || !within(*this, *master, kJointReach)) return false;
  const TBaseObject* target = TargetCret.get();
  // The target is measured from the master, not the hero: with the master at x 100, a hero at 88
  // and a target at 112 pass though they are 24 cells apart.
  if (!target || !boTargetLocked || !within(*target, *master, kJointReach)) return false;
  if (nJointPoint < Config.nMaxFirDragonPoint) return false;
  const TUserMagic* magic = GetJointMagic();
  if (!magic) return false;
  // One cost, taken from the hero's own magic, is asked of both MP pools.
  const int32_t cost = SpellCost(*magic);
  if (master->WAbility.MP < cost || WAbility.MP < cost) return false;
  return magic->wMagIdx != kLineJointMagic || master->TargetCret.get();
}

// A new order during a pending one restarts both limits that joint_step checks, the tries and the
// time.
bool THeroObject::ArmJointMagic() {
  if (!CanArmJointMagic()) return false;
  boJointPending = 1;
  nJointTries = 0;
  dwJointOrderTick = GetTickCount();
  return true;
}

void THeroObject::ChargeUseItem(int32_t nPlace, int32_t nMakeIndex, std::string_view sItemName) {
  TBaseObject* master = Master.get();
  TUserItem& energy = UseItems[kEnergySlot];
  bool charged = false;
  TBaseObject* owner = nPlace == kPlaceMasterBag ? master : nPlace == kPlaceHeroBag ? this : nullptr;
  // An item at or above its maximum is refused. At 900 of 1000 a stone of 500 brings it to 1400,
  // and the next charge must wait until it is below 1000 again.
  if (master && owner && HasEnergyItem() && energy.Dura < energy.DuraMax) {
    for (int i = 0; i < owner->ItemList.Count(); ++i) {
      const TUserItem& stone = *owner->ItemList[i];
      // Serial and shown name must both match; the first match ends the search, even if it is no
      // stone.
      if (stone.MakeIndex != nMakeIndex || !same_text(shown_item_name(stone), sItemName)) continue;
      const TStdItem* std = find_std_item(stone.wStdIdx);
      if (std && std->StdMode == kStoneStdMode) {
        // It may pass the item's own maximum, but not what the durability can hold.
        const uint16_t dura = static_cast<uint16_t>(std::min<int32_t>(kMostDurability, energy.Dura + stone.DuraMax));
        charged = dura != energy.Dura;
        energy.Dura = dura;
        owner->DelBagItemAt(i);
      }
      break;
    }
  }
  if (charged) SendMsgToMaster(this, RM_HERODURACHANGE, kEnergySlot, energy.Dura, energy.DuraMax, 0, "");
  SendDefMsgToMaster(charged ? SM_HEROCHARGEOK : SM_HEROCHARGEFAIL, nPlace, 0, 0, 0, {});
}
