// The hero's creation and record, its bag and weight, its experience and levels, the notices it
// handles itself, its reaction to a hit, its death and its save record.
#include "creatures/companion_items.h"
#include "creatures/hero_object.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#include "actors/actor_messages.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/edition.h"
#include "platform/lock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"

namespace {

// The constructor leaves the hero unseen with its timers spread; TakeHeroRecord and FillHeroRecord
// carry its state in from and out to a record. Experience runs from GainExp, which applies the
// rates, to AddExp, which stores it and raises the level. Changes are reported through the link in
// Master, so Die does its telling and saving before it clears that link. The bag has one limit,
// nBagSize, which RecalcBagSize derives from the level and AddItemToBag obeys.
constexpr uint8_t kHeroNameColor = 6;
constexpr int kRestAfterSteps = 10;
constexpr uint32_t kMostExp = std::numeric_limits<uint32_t>::max();
constexpr uint16_t kMostLevel = 65535;
constexpr int32_t kLevelUpHealing = 2000;
// Equals the largest size in RecalcBagSize. A larger bag would need more record slots, or
// save_list would leave its last items out.
constexpr int kRecordBagItems = 40;

// The negated test also turns a NaN into 0. The upper bound is tested before the cast, since
// converting a double beyond the range of uint32_t is undefined.
uint32_t saturated_exp(double v) {
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(kMostExp)) return kMostExp;
  return static_cast<uint32_t>(Round(v));
}

// The first entries of a list into the record's slots; what does not fit is logged.
template <typename Entry, typename List, typename Copy>
void save_list(const THeroObject& hero, const char* what, const List& list, Entry* slots, int capacity, Copy copy) {
  // Slots past the end of the list are not touched, so they keep what the caller put there.
  const int count = list.Count();
  for (int i = 0; i < count && i < capacity; ++i) slots[i] = copy(*list[i]);
  if (count > capacity)
    MainOutMessage("hero " + hero.sCharName.str() + ": " + std::to_string(count) + " " + what + ", only " +
                   std::to_string(capacity) + " saved");
}

}  // namespace

THeroObject::THeroObject() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_HEROOBJECT;
  nViewRange = 12;
  btNameColor = kHeroNameColor;
  boUnseen = 1;  // until its login ran
  nRunTime = 250;
  dwWalkIntervalTime = Random(4) * 500 + 1000;
  // Set back by a random part of 3000 ms, so that heroes made at the same moment do not all attack
  // in step; the next line does the same for thinking.
  dwHitTick = now - Random(3000);
  dwThinkTick = now - Random(3000);
  nThinkCount = kRestAfterSteps;
  nActorKind = kSlaveKindHero;
  nWalkSpeed = SecondEdition() ? 1500 : 300;
  dwRestTime = SecondEdition() ? 1 : 0;
  nNextHitTime = SecondEdition() ? 800 : 300;
  btStepDir = btDirection;
}

void THeroObject::TakeHeroRecord(const THumanRcd& HumanRcd) {
  btHeroMode = HumanRcd.btHeroMode;
  btCreditPoint = HumanRcd.btCreditPoint;
  btRebornLevel = HumanRcd.btReLevel;
}

// Tries the highest threshold first, so the first one reached decides: a level that meets
// BagItemCount[2] but not [3] gives 35. Below all four the present size stays, which is 10 for a
// fresh hero. A smaller size removes nothing from the bag; it only stops further items.
void THeroObject::RecalcBagSize() {
  static constexpr int kSizes[4] = {20, 30, 35, 40};
  int size = nBagSize;
  for (int i = 3; i >= 0; --i) {
    if (Ability.Level >= Config.BagItemCount[i]) {
      size = kSizes[i];
      break;
    }
  }
  // Without this return every call would send the master a notice, changed or not.
  if (size == nBagSize) return;
  nBagSize = size;
  if (TBaseObject* master = Master.get()) SendMsgToMaster(master, RM_HEROBAGSIZE, 0, nBagSize, 0, 0, "");
}

std::string THeroObject::GetShowName() { return sCharName.str(); }

// On false the item was not taken and still belongs to the caller.
bool THeroObject::AddItemToBag(TUserItem* UserItem) {
  if (!UserItem || !Master.get() || !IsEnoughBag()) return false;
  ItemList.Add(UserItem);
  WeightChanged();
  return true;
}

void THeroObject::WeightChanged() {
  if (!Master.get()) return;
  // The field has 16 bits: a weight of 70000 is held at 65535 instead of wrapping to 4464.
  WAbility.Weight = static_cast<uint16_t>(std::min(BagWeight(), 65535));
  ReplaceMsgToMaster(this, RM_HEROWEIGHTCHANGED, 0, 0, 0, 0, "");
}

void THeroObject::GainExp(uint32_t dwExp) {
  // Strictly above the limit level, the configured amount replaces the given one, even when that
  // is 0, and no rate applies to it. A hero exactly at the limit still earns normally.
  if (Ability.Level > Config.nLimitExpLevel) {
    AddExp(static_cast<uint32_t>(std::max(0, Config.nLimitExpValue)));
    return;
  }
  uint32_t exp = dwExp;
  if (exp > 0) {
    // Up to five factors: worked out wide and held at the largest experience.
    const double multiplied = static_cast<double>(exp) * Config.nKillMonExpMultiple * nExpMultiple;
    // Rates of 100 mean no change. With 100 experience, multiples 2 and 1 and a rate of 150 this
    // gives 300; a map rate of 200 makes it 600. The item rate below is a plain factor, so 1.5
    // then makes 900. Each stage rounds and is capped on its own.
    exp = saturated_exp(multiplied * nExpRate / 100.0);
    if (PEnvir && PEnvir->boEXPRATE) exp = saturated_exp(static_cast<double>(exp) * PEnvir->nEXPRATE / 100.0);
    if (WornEffects.boExpItem) exp = saturated_exp(static_cast<double>(exp) * WornEffects.dExpRate);
  }
  AddExp(exp);
}

void THeroObject::AddExp(uint32_t dwExp) {
  // Added in 64 bits, because a 32-bit sum could wrap round to a small value before the cap is
  // applied.
  Ability.Exp = static_cast<uint32_t>(std::min<uint64_t>(uint64_t{Ability.Exp} + dwExp, kMostExp));
  if (TBaseObject* master = Master.get())
    SendMsgToMaster(master, RM_HEROWINEXP, 0, static_cast<int32_t>(dwExp), 0, 0, "");
  // One call raises at most one level. With 250 experience and a maximum of 100, 150 remain after
  // the step, and they are compared again only at the next call.
  if (Ability.Exp < Ability.MaxExp) return;
  Ability.Exp -= Ability.MaxExp;
  // At the top level the experience is still deducted and the healing still given, but the level
  // must not wrap to 0.
  if (Ability.Level < kMostLevel) ++Ability.Level;
  ApplyLevel();
  // Held within the maxima (the healing of a level passes any 16-bit value).
  AddHPMP(kLevelUpHealing, kLevelUpHealing);
}

void THeroObject::RecalcAbility() {
  TBaseObject::RecalcAbility();
  ReplaceMsgToMaster(this, RM_CHARSTATUSCHANGED, static_cast<uint16_t>(nHitSpeed), nCharStatus, 0, 0, "");
}

bool THeroObject::Operate(TProcessMessage& ProcessMsg) {
  // A notice that the first function takes never reaches the actor core.
  return TakeOwnStruckNotice(*this, ProcessMsg) || TBaseObject::Operate(ProcessMsg);
}

void THeroObject::OnStruck(TBaseObject* AttackBaseObject) {
  // A locked target also keeps dwStruckTick as it was; only the attack delay at the end applies in
  // both cases.
  if (!boTargetLocked) {
    dwStruckTick = GetTickCount();
    if (AttackBaseObject) {
      const TBaseObject* target = TargetCret.get();
      const bool target_near =
          target && std::abs(target->nCurrX - nCurrX) <= 1 && std::abs(target->nCurrY - nCurrY) <= 1;
      // A hero with no target, or with one on a neighbouring cell, turns to a proper attacker at
      // once. With a target farther off it does so on one draw in six.
      if ((!target || target_near || Random(6) == 0) && IsProperTarget(AttackBaseObject))
        SetTargetCreat(AttackBaseObject);
    }
    if (boAnimal) nMeatQuality = std::max(0, nMeatQuality - Random(300));
  }
  // Higher levels lose less time: level 10 adds 110 ms, and from level 33 on, where 4 times the
  // level passes 130, it stays at 20 ms.
  dwHitTick += 150 - std::min(130, 4 * static_cast<int>(WAbility.Level));
}

void THeroObject::Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) {
  AttackDir(TargeTBaseObject, static_cast<uint16_t>(wHitMode), nDir);
}

void THeroObject::DelTargetCreat() {
  // The place to walk to goes with the target; -1 in both fields is their value when no place is
  // set.
  TBaseObject::DelTargetCreat();
  nTargetX = -1;
  nTargetY = -1;
}

void THeroObject::SetTargetXY(int32_t nX, int32_t nY) {
  nTargetX = nX;
  nTargetY = nY;
}

void THeroObject::Wander() {
  // Most calls do nothing. On average 40 calls give one turn and three tries to step ahead.
  if (Random(10) != 0) return;
  if (Random(4) == 0)
    TurnTo(static_cast<uint8_t>(Random(8)));
  else
    WalkTo(btDirection, false);
}

void THeroObject::Die() {
  const bool was_dead = boDeath || boGhost;
  TBaseObject::Die();
  // A repeated call ends here, and so does a death that the actor core did not carry out; in the
  // latter case the hero keeps its master.
  if (was_dead || !boDeath) return;
  if (auto* master = dynamic_cast<TPlayObject*>(Master.get())) {
    tell_lost_items();
    SendMsgToMaster(master, RM_HERODEATH, 0, 0, 0, 0, "");
    // Saved while Master is still set, because FillHeroRecord takes the master's name from it and
    // would store an empty one afterwards. A master whose MyHero is another hero keeps that link
    // and triggers no save here.
    if (UserEngine && master->MyHero.is(this)) UserEngine->SaveHeroRecord(master);
    if (master->MyHero.is(this)) master->MyHero.clear();
  }
  Master.clear();
}

void THeroObject::tell_lost_items() {
  // The death queued its lists of lost items to the hero itself; the master's client hears of
  // them now, while the hero still has its master.
  ScopedLock lock(ProcessMsgLock);
  const ObjectId self = Ident();
  // Only lists the hero sent to itself count; those from other actors stay queued.
  const auto lost = [self](const TQueuedMessage& m) { return m.wIdent == RM_DROPITEMLIST && m.Sender == self; };
  for (size_t i = 0; i < MsgList.size(); ++i) {
    const TQueuedMessage& m = MsgList.at(i);
    if (!lost(m)) continue;
    if (const auto* list = dynamic_cast<const TDropItemList*>(m.Payload.get())) SendItemNameList(*list);
  }
  // Removed after the loop, so the indexes hold while it runs, and under the same lock, so no list
  // can be queued in between and vanish untold.
  MsgList.remove_if(lost);
}

void THeroObject::FillHeroRecord(THumanRcd& r) const {
  r.btHeroMark = 1;
  r.sCharName = sCharName.view();
  r.sMapName = sMapName.view();
  r.nCurrX = static_cast<int16_t>(nCurrX);
  r.nCurrY = static_cast<int16_t>(nCurrY);
  r.btDirection = btDirection;
  r.btHair = btHair;
  r.btGender = btGender;
  r.btJob = btJob;
  r.nGold = 0;
  r.wLevel = Ability.Level;
  // The stored HP and MP are the working ones; everything else comes from the base values.
  r.wHP = WAbility.HP;
  r.wMP = WAbility.MP;
  r.wMaxHP = Ability.MaxHP;
  r.wMaxMP = Ability.MaxMP;
  r.dwExp = Ability.Exp;
  r.dwMaxExp = Ability.MaxExp;
  // The base weight, not the bag weight that WeightChanged keeps in WAbility.
  r.wWeight = Ability.Weight;
  r.wMaxWeight = Ability.MaxWeight;
  r.btWearWeight = static_cast<uint8_t>(Ability.WearWeight);
  r.btMaxWearWeight = static_cast<uint8_t>(Ability.MaxWearWeight);
  r.btHandWeight = static_cast<uint8_t>(Ability.HandWeight);
  r.btMaxHandWeight = static_cast<uint8_t>(Ability.MaxHandWeight);
  std::copy(std::begin(wStatusTimeArr), std::end(wStatusTimeArr), r.wStatusTimeArr);
  r.sHomeMap = sHomeMap.view();
  r.wHomeX = static_cast<uint16_t>(nHomeX);
  r.wHomeY = static_cast<uint16_t>(nHomeY);
  const TBaseObject* master = Master.get();
  r.sMasterName = master ? master->sCharName.view() : std::string_view();
  r.btCreditPoint = btCreditPoint;
  r.btReLevel = btRebornLevel;
  std::copy(std::begin(BonusAbil), std::end(BonusAbil), r.BonusAbil);
  r.nBonusPoint = nBonusPoint;
  r.nPkPoint = nPkPoint;
  r.btAttatckMode = btAttatckMode;
  // The pools and the death count have one byte each: beyond 255 they keep 255, not the low byte.
  r.btIncHealth = SaturatedByte(nIncHealth);
  r.btIncSpell = SaturatedByte(nIncSpell);
  r.btIncHealing = SaturatedByte(nIncHealing);
  r.btFightZoneDieCount = SaturatedByte(nFightZoneDieCount);
  r.btActorValue1 = static_cast<uint8_t>(nRecordValue1);
  r.btActorValue2 = static_cast<uint8_t>(nRecordValue2);
  r.dBodyLuck = duBodyLuck;
  // Die saves after the actor's death, so that record carries the death.
  r.boDied = boDeath;
  r.boHasHero = 0;
  r.btHeroMode = btHeroMode;
  std::copy(std::begin(QuestFlag), std::end(QuestFlag), r.QuestFlag);
  std::copy(std::begin(UseItems), std::end(UseItems), r.UseItems);
  save_list(*this, "bag items", ItemList, r.BagItems, kRecordBagItems, [](const TUserItem& item) { return item; });
  save_list(*this, "magics", MagicList, r.Magics, kRcdMagics, [](const TUserMagic& m) {
    return TSavedMagic{m.wMagIdx, m.btLevel, m.btKey, m.nTranPoint};
  });
}
