// The two actions of an actor that move the world around it: the warrior's charge, which pushes
// what stands in front, and digging at an ore deposit, which leaves stones and sometimes ore.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "actors/base_object.h"
#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/message_texts.h"
#include "shared/world_lookups.h"

namespace {

constexpr int64_t kMineRefillTime = 600000;
constexpr int64_t kPileLifetime = 300000;
constexpr int kPushChance = 20;
constexpr int kHighestOreRoll = 255;

// The ore deposit of a cell, by its class: other events share its type number.
TStoneMineEvent* mine_at(TEnvirnoment* envir, int32_t x, int32_t y) {
  TMapCell cell;
  if (!envir || !envir->CellAt(x, y, cell) || !cell.ObjectList) return nullptr;
  for (const TCellObject& o : *cell.ObjectList)
    if (auto* mine = dynamic_cast<TStoneMineEvent*>(o.event())) return mine;
  return nullptr;
}

// The ore a roll finds; rolls above 255 fall in no range.
const std::string& ore_of_roll(int32_t roll) {
  struct Range {
    int32_t TConfig::*min;
    int32_t TConfig::*max;
    std::string TConfig::*name;
  };
  static constexpr Range kRanges[] = {
      {&TConfig::nGoldStoneMin, &TConfig::nGoldStoneMax, &TConfig::sGoldStone},
      {&TConfig::nSilverStoneMin, &TConfig::nSilverStoneMax, &TConfig::sSilverStone},
      {&TConfig::nSteelStoneMin, &TConfig::nSteelStoneMax, &TConfig::sSteelStone},
      {&TConfig::nBlackStoneMin, &TConfig::nBlackStoneMax, &TConfig::sBlackStone},
  };
  if (roll <= kHighestOreRoll)
    for (const Range& r : kRanges)
      if (roll >= Config.*r.min && roll <= Config.*r.max) return Config.*r.name;
  return Config.sCopperStone;
}

// The standard item of a name (without regard to case) and its 1-based index.
const TStdItem* std_item_named(std::string_view name, int& index) {
  const TItemLookup* items = item_lookup();
  for (int i = 1; items && i <= items->StdItemCount(); ++i) {
    const TStdItem* std = items->GetStdItem(i);
    if (std && same_text(std->Name.view(), name)) {
      index = i;
      return std;
    }
  }
  return nullptr;
}

}  // namespace

TBaseObject* TBaseObject::GetPoseCreate() {
  int32_t x, y;
  GetFrontPosition(x, y);
  if (!PEnvir || (x == nCurrX && y == nCurrY)) return nullptr;
  MapActor* actor = PEnvir->ActorAt(x, y, true);
  return actor ? actor->AsBaseObject() : nullptr;
}

namespace {

// Whether the charger can push the actor one cell.
bool can_push(TBaseObject& charger, TBaseObject& target, int32_t nLevel) {
  const int level = charger.WAbility.Level, target_level = target.WAbility.Level;
  return target_level < level && !target.boStickMode &&
         Random(kPushChance) < level + nLevel * 4 - target_level + 6 && charger.IsProperTarget(&target);
}

// One step of the charger in its direction onto a free cell, shown to its viewers.
bool charge_step(TBaseObject& charger) {
  int32_t x, y;
  charger.GetFrontPosition(x, y);
  if (x == charger.nCurrX && y == charger.nCurrY) return false;
  if (charger.PEnvir->MoveToMovingObject(charger.nCurrX, charger.nCurrY, &charger, x, y, false) != 1) return false;
  charger.nCurrX = x;
  charger.nCurrY = y;
  charger.SendRefMsg(RM_PUSH, charger.btDirection, x, y, 0, "");
  return true;
}

// A charge's blow: through the struck one's armour, shown as struck.
void charge_blow(TBaseObject& struck, TBaseObject& charger, int32_t nPower) {
  const int32_t damage = struck.ArmorReduce(&charger, nPower);
  struck.TakeDamage(damage);
  struck.SendRefMsg(RM_STRUCK, static_cast<uint16_t>(damage), struck.WAbility.HP, struck.WAbility.MaxHP,
                    ActorParam(&charger), "");
  if (&struck != &charger && struck.btRaceServer != RC_PLAYOBJECT)
    struck.SendMsg(&struck, RM_STRUCK, static_cast<uint16_t>(damage), struck.WAbility.HP, struck.WAbility.MaxHP,
                   ActorParam(&charger), "");
}

}  // namespace

bool TBaseObject::DoChargeAttack(uint8_t btDir, int32_t nLevel) {
  if (!PEnvir || !IsDirection(btDir)) return false;
  btDirection = btDir;
  const int steps = std::max(2, nLevel + 1) + 1;
  const int32_t start_x = nCurrX, start_y = nCurrY;
  TBaseObject* hit = nullptr;
  bool pushed = false;
  bool failed = false;
  int taken = 0;
  if (GetPoseCreate()) {
    for (; taken < steps; ++taken) {
      TBaseObject* front = GetPoseCreate();
      if (!front || !can_push(*this, *front, nLevel)) break;
      if (nLevel > 2) {
        MapActor* beyond = PEnvir->ActorAt(nCurrX + 2 * kDirStepX[btDir], nCurrY + 2 * kDirStepY[btDir], true);
        TBaseObject* second = beyond ? beyond->AsBaseObject() : nullptr;
        if (second && can_push(*this, *second, nLevel)) second->PushBack(btDir, 1);
      }
      hit = front;
      if (front->PushBack(btDir, 1) != 1) break;
      pushed = true;
      if (!charge_step(*this)) break;
    }
    // Nobody in front could be moved at all: the charge had no strength.
    failed = !hit;
  } else {
    for (; taken < steps; ++taken) {
      if (!charge_step(*this)) {
        failed = true;
        break;
      }
    }
  }
  const int left = std::max(0, steps - taken);
  if (hit) charge_blow(*hit, *this, Random(left * 10 + 10) + left * 10 + 10);
  if (failed) {
    int32_t fx, fy;
    GetFrontPosition(fx, fy);
    SendRefMsg(RM_RUSHKUNG, btDirection, fx, fy, 0, "");
    SysMsg(StringIniTexts.sMateDoTooweak.text(), mcRed, mtHint);
  }
  const bool moved = nCurrX != start_x || nCurrY != start_y;
  if (!moved) charge_blow(*this, *this, Random(left * 10) + left * 3 + 3);
  return pushed || moved;
}

bool TBaseObject::MineAt(int32_t nX, int32_t nY) {
  bool struck = false;
  if (TStoneMineEvent* mine = mine_at(PEnvir, nX, nY)) {
    const int64_t now = GetTickCount();
    if (mine->nMineCount <= 0) {
      if (now - mine->dwAddStoneMineTick > kMineRefillTime) mine->RefillOre();
    } else {
      // The refill waits from the moment the last ore went.
      if (--mine->nMineCount <= 0) mine->dwAddStoneMineTick = now;
      if (Random(Config.nMakeMineHitRate) == 0) {
        struck = true;
        if (EventManager) {
          auto* pile = dynamic_cast<TPileStones*>(EventManager->FindEvent(PEnvir, nCurrX, nCurrY, ET_PILESTONES));
          if (pile) pile->AddStone();
          else EventManager->AddEvent(new TPileStones(PEnvir, nCurrX, nCurrY, ET_PILESTONES, kPileLifetime));
        }
        if (Random(Config.nMakeMineRate) == 0) MakeMineItem();
        DamageWeapon(Random(15) + 5);
      }
    }
  }
  SendRefMsg(RM_DIGDOWN, btDirection, nCurrX, nCurrY, 0, struck ? "1" : "");
  return struck;
}

void TBaseObject::MakeMineItem() {
  if (!IsEnoughBag()) return;
  const std::string& name = ore_of_roll(Random(Config.nStoneTypeRate));
  int index = 0;
  const TStdItem* std = std_item_named(name, index);
  if (!std) return;
  int32_t dura = Config.nStoneMinDura + Random(Config.nStoneGeneralDuraRate);
  if (Random(Config.nStoneAddDuraRate) == 0) dura += Random(Config.nStoneAddDuraMax);
  auto* ore = new TUserItem;
  ore->MakeIndex = GetItemNumber();
  ore->wStdIdx = static_cast<uint16_t>(index);
  ore->DuraMax = std->DuraMax;
  ore->Dura = static_cast<uint16_t>(std::clamp(dura, 0, 65535));
  ItemList.Add(ore);
  BagWeightChanged();
  SendAddItem(ore);
}
