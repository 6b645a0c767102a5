// One turn of an actor's upkeep, in guarded steps: its due messages, invincibility, regeneration
// and revival, healing pools, links, colours and slaves, periodic checks, statuses and buffs,
// poison, and the turn's own duration. A step that fails is logged and the next one runs.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/world_lookups.h"

// While the clock is below this tick, check_royalty ends the royalty of slaves under
// kSpiritMutinyMaxLevel; the starting 0 keeps that rule off.
int64_t dwSpiritMutinyTick = 0;
// Shared by all actors: each Run overwrites it with its own duration, and dwMaxActorRunTime keeps
// the largest one.
int64_t dwLastActorRunTime = 0;
int64_t dwMaxActorRunTime = 0;

namespace {

constexpr int64_t kRegenStep = 20;           // ms of one regeneration step
constexpr int64_t kTargetKeepTime = 30000;
constexpr int64_t kLastHiterKeepTime = 30000;
constexpr int64_t kExpHitterKeepTime = 6000;
constexpr int kTargetReach = 15;             // cells on either axis
constexpr int64_t kMasterGoneDelay = 1000;
constexpr int64_t kRoyaltyCheckInterval = 10000;
constexpr int64_t kTamedLifetime = 43200000;  // 12 hours
constexpr int64_t kVerifyMapInterval = 30000;
constexpr int64_t kStatusStep = 1000;
// A status time from this value up is skipped by count_statuses, so it neither shrinks nor ends
// there.
constexpr uint16_t kNeverCountsDown = 60000;
constexpr int kStatusPoison = 0;
constexpr int kStatusTransparent = 8;
constexpr int kStatusDefence = 9;
constexpr int kStatusMagicDefence = 10;
constexpr int kStatusMagicShield = 11;
// Indexes wStatusArrValue, not wStatusTimeArr, so 9 and 10 here have nothing to do with
// kStatusDefence and kStatusMagicDefence.
constexpr int kBuffHpDrain = 9;
constexpr int kBuffMpDrain = 10;
constexpr int kTextBuffCount = 9;  // buffs 0 to 8 tell their end
constexpr int kMutinySlaveLevel = 8;
constexpr uint8_t kSpiritMutinyMaxLevel = 5;
constexpr int kColourCount = 7;
constexpr int32_t kRevivalWear = 1000;

// Whether more than the interval has passed since the tick; a tick in the future is not due.
bool passed(int64_t now, int64_t tick, int64_t interval) { return now - tick > interval; }

void log_step(const std::string& line, const std::exception& e) {
  MainOutMessage(line);
  MainOutMessage(e.what());
}

// The worn items that revive their wearer: shape 114 or 160 to 162, or in the weapon and the
// right-hand slot that code as their animation count.
bool revival_code(uint8_t code) { return code == 114 || (code >= 160 && code <= 162); }

// Every matching item pays for a revival, not just the first one found. An item left with no
// durability is removed and the abilities are recalculated at once.
void wear_revival_items(TBaseObject& a) {
  for (int slot = 0; slot < kUseItemCount; ++slot) {
    TUserItem& item = a.UseItems[slot];
    if (item.wStdIdx == 0) continue;
    const TStdItem* std = find_std_item(item.wStdIdx);
    if (!std) continue;
    const bool hand_slot = slot == kWeaponSlot || slot == kWeaponSlot + 1;
    if (!revival_code(std->Shape) && !(hand_slot && revival_code(std->AniCount))) continue;
    // Durability is compared in rounded thousands, so the owner is told only when that figure
    // moves: 5400 to 4400 goes from 5 to 4 and sends, while 400 worn to nothing stays at 0 and
    // does not.
    const int64_t old_thousands = Round(item.Dura / 1000.0);
    const int32_t dura = item.Dura - kRevivalWear;
    // Read before the slot can be emptied, so the message below still carries the maximum of an
    // item that has just broken.
    const uint16_t dura_max = item.DuraMax;
    if (dura <= 0) {
      item.Dura = 0;
      // Must come before the slot is reset, while the item still holds the data that identifies
      // it.
      if (a.btRaceServer == RC_PLAYOBJECT) a.SendDelItem(&item);
      item = TUserItem{};
      a.RecalcAbility();
    } else {
      item.Dura = static_cast<uint16_t>(dura);
    }
    if (Round(item.Dura / 1000.0) != old_thousands)
      a.SendMsg(&a, RM_DURACHANGE, static_cast<uint16_t>(slot), item.Dura, dura_max, 0, "");
  }
}

// A gain of HP or MP by the fill formula, within the maximum.
uint16_t filled(uint16_t value, uint16_t max, int divisor) {
  // With a maximum of 750 and a divisor of 75 the gain is 11, so 700 becomes 711 and 745 stops at
  // 750. The extra 1 gives small maximums a gain too, and the 64-bit sum cannot wrap before it is
  // capped.
  return static_cast<uint16_t>(std::min<int64_t>(max, int64_t{value} + max / divisor + 1));
}

// Counts elapsed time into the two fill counters, then handles death, refilling and revival. The
// code is updated along the way so that Run can log how far a failing turn got.
void regenerate(TBaseObject& a, int64_t now, int& code) {
  code = 1;
  // 90 ms since the last turn make 4 steps; a clock that went backwards makes 0 rather than a
  // negative count.
  const int64_t elapsed = std::max<int64_t>(0, now - a.dwHPMPTick) / kRegenStep;
  a.dwHPMPTick = now;
  const auto add = [elapsed](int32_t& tick) {
    tick = static_cast<int32_t>(std::clamp<int64_t>(tick + elapsed, INT32_MIN, INT32_MAX));
  };
  add(a.nHealthTick);
  add(a.nSpellTick);
  if (a.boDeath) {
    code = 2;
    // A dead actor only waits here to become a ghost; the return below keeps it from being
    // refilled or revived.
    if (passed(now, a.dwDeathTick, Config.nMakeGhostTime)) a.MakeGhost();
    return;
  }
  code = 3;
  TAbility& w = a.WAbility;
  // An actor brought to 0 HP is killed: regeneration in the same turn must not revive it.
  const bool killed = w.HP == 0;
  if (!killed && w.HP < w.MaxHP && a.nHealthTick >= Config.nHealthFillTime) {
    w.HP = filled(w.HP, w.MaxHP, 75);
    a.HPMPChanged();
  }
  if (w.MP < w.MaxMP && a.nSpellTick >= Config.nSpellFillTime) {
    w.MP = filled(w.MP, w.MaxMP, 18);
    a.HPMPChanged();
  }
  if (killed) {
    code = 4;
    const TBaseObject* hiter = a.LastHiter.get();
    // Revival needs a worn item, an elapsed cooldown, and a last hitter who wears nothing that
    // forbids it. A hitter that no longer resolves forbids nothing.
    if (a.WornEffects.boRevivalItem && passed(now, a.dwRevivalTick, Config.nRevivalTime) &&
        !(hiter && hiter->WornEffects.boNoRevivalItem)) {
      a.dwRevivalTick = now;
      // The items are worn down before HP is filled, so MaxHP is read after any recalculation
      // caused by a broken item.
      wear_revival_items(a);
      w.HP = w.MaxHP;
      a.HPMPChanged();
      a.SysMsg("复活戒指生效，体力恢复."_gbk, mcGreen, mtHint);
    }
    code = 5;
    // A revived actor has HP again and passes this test; one still at 0 dies, unless it is already
    // a ghost.
    if (w.HP == 0 && !a.boGhost) a.Die();
  }
  code = 6;
  // Full counters restart even when nothing was refilled, so time spent at full health is not
  // saved up. This has to follow both refills, which test the same counters.
  if (a.nHealthTick >= Config.nHealthFillTime) a.nHealthTick = 0;
  if (a.nSpellTick >= Config.nSpellFillTime) a.nSpellTick = 0;
}

// Pays the pending health, spell and healing pools out in small portions, at a pace set by level,
// then corrects HP and MP that lie outside their bounds.
void pay_pools(TBaseObject& a, int64_t now) {
  TAbility& w = a.WAbility;
  if (a.boDeath || (a.nIncHealth < 1 && a.nIncSpell < 1 && a.nIncHealing < 1)) {
    // With nothing to pay the tick follows the clock, so a newly filled pool waits one full
    // cadence before its first portion.
    a.dwIncHealthSpellTick = now;
  } else {
    // Level 20 pays every 400 ms; from level 40 on the cadence stays at 200 ms.
    const int64_t cadence = 600 - std::min<int64_t>(400, 10 * int64_t{w.Level});
    const int64_t since = now - a.dwIncHealthSpellTick;
    // A late turn puts the next payment up to 200 ms further off, so a burst is not paid twice.
    if (since >= cadence) {
      // With a cadence of 400 and 550 ms gone by, the tick is set 150 ms ahead, so the next
      // portion is 550 ms away.
      a.dwIncHealthSpellTick = now + std::min<int64_t>(200, since - cadence);
      // A portion of at least 1 ensures that a filled pool shrinks with each payment.
      a.nPerHealth = std::max(a.nPerHealth, 1);
      a.nPerSpell = std::max(a.nPerSpell, 1);
      a.nPerHealing = std::max(a.nPerHealing, 1);
      int32_t hp = std::min(a.nIncHealth, a.nPerHealth);
      a.nIncHealth -= hp;
      const int32_t mp = std::min(a.nIncSpell, a.nPerSpell);
      a.nIncSpell -= mp;
      const int32_t healing = std::min(a.nIncHealing, a.nPerHealing);
      a.nIncHealing -= healing;
      hp += healing;
      // Sets the portions for the next payment, the current one having used the earlier values:
      // level 35 gives 8 for health and spell.
      a.nPerHealth = w.Level / 10 + 5;
      a.nPerSpell = w.Level / 10 + 5;
      a.nPerHealing = 5;
      a.AddHPMP(hp, mp);
      // What is left in a pool is dropped once its bar is full, so it cannot heal damage taken
      // later.
      if (w.HP == w.MaxHP) a.nIncHealth = a.nIncHealing = 0;
      if (w.MP == w.MaxMP) a.nIncSpell = 0;
    }
  }
  // A health counter pushed far below zero costs HP, at most 1 a turn, and never the last one. If
  // the fill time were 300, a counter of -700 would cost 2 HP over two turns, going to -400 and
  // then -100.
  if (a.nHealthTick < -Config.nHealthFillTime && w.HP > 1) {
    --w.HP;
    a.nHealthTick += Config.nHealthFillTime;
    a.HPMPChanged();
  }
  // One below the maximum, and never below 0 (a maximum of 0 leaves 0).
  if (w.HP > w.MaxHP) {
    w.HP = static_cast<uint16_t>(std::max(0, w.MaxHP - 1));
    a.HPMPChanged();
  }
  if (w.MP > w.MaxMP) {
    w.MP = static_cast<uint16_t>(std::max(0, w.MaxMP - 1));
    a.HPMPChanged();
  }
}

bool gone(const TBaseObject* actor) { return !actor || actor->boDeath || actor->boGhost; }

void drop_stale_links(TBaseObject& a, int64_t now) {
  // A link can be set and still resolve to nothing. gone() is therefore tested first below, which
  // keeps the later tests from reading a null target.
  const TBaseObject* target = a.TargetCret.get();
  if (!a.TargetCret.empty() &&
      (gone(target) || passed(now, a.dwTargetFocusTick, kTargetKeepTime) || target->PEnvir != a.PEnvir ||
       std::abs(target->nCurrX - a.nCurrX) > kTargetReach || std::abs(target->nCurrY - a.nCurrY) > kTargetReach))
    a.TargetCret.clear();
  if (!a.LastHiter.empty() && (gone(a.LastHiter.get()) || passed(now, a.LastHitTick, kLastHiterKeepTime)))
    a.LastHiter.clear();
  if (!a.ExpHitter.empty() && (gone(a.ExpHitter.get()) || passed(now, a.ExpHitterTick, kExpHitterKeepTime)))
    a.ExpHitter.clear();
}

// Shows a colour index as the actor's status word; an index outside the table shows the first.
void apply_colour(TBaseObject& a, int32_t& index) {
  // The index is a reference to the actor's own field, so the reset is stored. This is what wraps
  // the cycle from 6 back to 0 after step_colours has counted past the end.
  if (index < 0 || index >= kColourCount) index = 0;
  a.nCharStatus = a.ColourStatus(index);
  // Remembering the word just shown lets later turns notice that something else has changed it.
  a.nLastStatus = a.nCharStatus;
  a.StatusChanged();
}

// The next colour of a cycling actor once its interval has passed, then its fixed colour when
// its status word was changed by something else.
void step_colours(TBaseObject& a, int64_t now) {
  // A negative interval in the configuration switches cycling off.
  if (a.boColorCycling && Config.nBBMonAutoChangeColorTime >= 0 &&
      passed(now, a.dwColorTick, Config.nBBMonAutoChangeColorTime)) {
    a.dwColorTick = now;
    apply_colour(a, a.nColorIndex);
    ++a.nColorIndex;
  }
  if (a.boFixColor && a.nLastStatus != a.nCharStatus) apply_colour(a, a.nFixColorIndex);
}

void show_colours(TBaseObject& a, int64_t now) {
  // A positive nFixColor is a colour counted from 1, so 3 shows index 2; zero cycles through the
  // colours. A negative one is left alone here, and apply_slave_rules steps its colours if the
  // actor has a master.
  if (a.nFixColor > 0) {
    a.boColorCycling = 0;
    a.boFixColor = 1;
    a.nFixColorIndex = a.nFixColor - 1;
    if (a.nLastStatus != a.nCharStatus) apply_colour(a, a.nFixColorIndex);
  } else if (a.nFixColor == 0) {
    if (!a.boColorCycling) {
      a.boColorCycling = 1;
      // Starting the interval now delays the first colour by one full interval.
      a.dwColorTick = now;
    }
    step_colours(a, now);
  }
}

// Cuts the slave loose from its dead master. A hero gets 0 HP instead, which regenerate turns into
// a death next turn; any other slave is made stronger and goes on without a master.
void mutiny(TBaseObject& a) {
  a.Master.clear();
  if (a.btRaceServer == RC_HEROOBJECT) {
    a.WAbility.HP = 0;
    return;
  }
  a.btSlaveExpLevel = kMutinySlaveLevel;
  a.RecalcAbility();
  const int64_t power = Config.nMasterDieMutinyPower;
  const auto strengthened = [power](uint16_t half) {
    // Each half of DC must fit 16 bits: 30000 times a power of 3 is held at 65535 instead of
    // wrapping.
    return static_cast<uint16_t>(std::clamp<int64_t>(half * power, 0, 65535));
  };
  // Scaled after RecalcAbility, so the power multiplies the freshly calculated value.
  a.WAbility.DC = AbilityPair(strengthened(LoWord(a.WAbility.DC)), strengthened(HiWord(a.WAbility.DC)));
  // A divisor below 1 would stop the slave or fail; it leaves the interval as it is.
  a.nNextHitTime /= std::max(1, Config.nMasterDieMutinySpeed);
  a.RefNameColor();
  a.RefShowName();
}

void apply_slave_rules(TBaseObject& a, int64_t now, int& code) {
  if (a.Master.empty()) return;
  code = 3;
  a.boNoItem = 1;
  if (a.nFixColor < 0) step_colours(a, now);
  const TBaseObject* master = a.Master.get();
  code = 4;
  if (master && master->boDeath && passed(now, master->dwDeathTick, kMasterGoneDelay)) {
    // Mutiny takes the setting, a killer that still resolves and a draw of 0. Otherwise the slave
    // follows its master: its HP is 0 and regenerate kills it next turn.
    if (!Config.boMasterDieMutiny || !master->LastHiter.get() || Random(Config.nMasterDieMutinyRate) != 0) {
      a.WAbility.HP = 0;
    } else {
      mutiny(a);
      // The local pointer still names the former master, so going on could turn the freed slave
      // into a ghost.
      return;
    }
  }
  code = 5;
  // A master that is freed has been a ghost longer than any delay.
  if (!master || (master->boGhost && passed(now, master->dwGhostTick, kMasterGoneDelay))) a.MakeGhost();
}

void clean_slave_list(TBaseObject& a) {
  // Walking backwards keeps an erase from shifting entries not yet visited. Slaves that now answer
  // to another master are dropped along with the dead ones.
  for (size_t i = a.SlaveList.size(); i-- > 0;) {
    const TBaseObject* slave = a.SlaveList[i].get();
    if (gone(slave) || !slave->Master.is(&a)) a.SlaveList.erase(a.SlaveList.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void end_timed_states(TBaseObject& a, int64_t now) {
  if (a.boWalkLock && passed(now, a.dwWalkLockTick, a.dwWalkLockTime)) a.ClearWalkLock();
  if (a.boCrazyMode && passed(now, a.dwCrazyModeTick, a.dwCrazyModeTime)) a.ClearCrazyMode();
  if (a.boShowHP && passed(now, a.dwShowHPTick, a.dwShowHPInterval)) a.HideHealthBar();
}

void check_royalty(TBaseObject& a, int64_t now) {
  TBaseObject* master = a.Master.get();
  if (!master) return;
  // A royalty tick of 0 makes the next test succeed, so the slave leaves in this same check.
  if (now < dwSpiritMutinyTick && a.btSlaveExpLevel < kSpiritMutinyMaxLevel) a.dwMasterRoyaltyTick = 0;
  if (a.dwMasterRoyaltyTick < now) {
    // Both sides of the bond are undone: the master's list entry first, then the slave's own link.
    auto& slaves = master->SlaveList;
    slaves.erase(std::remove(slaves.begin(), slaves.end(), ActorRef(&a)), slaves.end());
    a.Master.clear();
    // Integer division leaves 0 for a slave with fewer than 10 HP, and regenerate then kills it
    // next turn.
    a.WAbility.HP = static_cast<uint16_t>(a.WAbility.HP / 10);
    a.RefShowName();
  }
  // A tick of 0 means the slave has no limited lifetime.
  if (a.dwMasterTick != 0 && passed(now, a.dwMasterTick, kTamedLifetime)) a.WAbility.HP = 0;
}

void periodic_checks(TBaseObject& a, int64_t now, int& code) {
  code = 1;
  if (passed(now, a.dwDecPkPointTick, Config.nDecPkPointTime)) {
    a.dwDecPkPointTick = now;
    if (a.nPkPoint > 0) a.SubPkPoint(Config.nDecPkPointCount);
  }
  code = 2;
  if (passed(now, a.dwDecLightItemTick, Config.nDecLightItemDrugTime)) {
    // The beat keeps its rhythm: a late turn catches up one interval at a time.
    a.dwDecLightItemTick += Config.nDecLightItemDrugTime;
    if (a.btRaceServer == RC_PLAYOBJECT) {
      a.UseLamp();
      // Tested only on the lamp's beat, so the flag can outlast its time until the next beat.
      if (a.boPKFlag && passed(now, a.dwPKTick, Config.nPKFlagTime)) {
        a.boPKFlag = 0;
        a.RefNameColor();
      }
    }
  }
  code = 3;
  if (a.btRaceServer != RC_HEROOBJECT && a.btRaceServer != RC_PLAYMOSTER &&
      passed(now, a.dwCheckRoyaltyTick, kRoyaltyCheckInterval)) {
    // Set before the call, so a check that throws is tried again after a full interval rather than
    // every turn.
    a.dwCheckRoyaltyTick = now;
    check_royalty(a, now);
  }
  code = 4;
  if (!a.boNoVerifyMapTime && passed(now, a.dwVerifyTick, kVerifyMapInterval)) {
    a.dwVerifyTick = now;
    if (a.PEnvir) a.PEnvir->VerifyMapTime(a.nCurrX, a.nCurrY, &a);
  }
}

// What a buff says when it ends (buffs 0 to 8).
const std::string& buff_end_text(int buff) {
  static const std::string texts[kTextBuffCount] = {
      "攻击力回复正常"_gbk, "魔法力回复正常"_gbk, "道术回复正常"_gbk,
      "攻击速度回复正常"_gbk, "体力回复正常"_gbk, "魔法值回复正常"_gbk,
      "攻击力回复正常"_gbk, "魔法力回复正常"_gbk, "道术回复正常"_gbk,
  };
  // There is no range check: callers must pass an index below kTextBuffCount.
  return texts[buff];
}

// The drains bite once a second whatever the rate of the actor's turns, keeping their rhythm
// through a late turn; one that fell behind by more than a beat (or never started) starts anew.
bool drain_due(int64_t& tick, int64_t now) {
  if (!passed(now, tick, kStatusStep)) return false;
  // A tick of 10000 seen at 11300 moves to 11000, so the next bite falls due just after 12000.
  // Seen at 12500 it is over two beats old and moves to 12500.
  tick = now - tick > 2 * kStatusStep ? now : tick + kStatusStep;
  return true;
}

// Counts down timed statuses and ends expired buffs. Changes are gathered in two flags, so several
// endings in one turn cause one status notice and one recalculation.
void count_statuses(TBaseObject& a, int64_t now) {
  bool status_changed = false, abilities_changed = false;
  for (int i = 0; i < kStatusCount; ++i) {
    uint16_t& left = a.wStatusTimeArr[i];
    if (left == 0 || left >= kNeverCountsDown || !passed(now, a.dwStatusArrTick[i], kStatusStep)) continue;
    --left;
    // Moves by one step rather than to now, so after a delay the status loses one second per turn
    // until it has caught up.
    a.dwStatusArrTick[i] += kStatusStep;
    if (left != 0) continue;
    status_changed = true;
    switch (i) {
      case kStatusTransparent: a.boTransparent = 0; break;
      case kStatusDefence:
        a.SysMsg("防御力回复正常"_gbk, mcGreen, mtHint);
        abilities_changed = true;
        break;
      case kStatusMagicDefence:
        a.SysMsg("魔御力回复正常"_gbk, mcGreen, mtHint);
        abilities_changed = true;
        break;
      case kStatusMagicShield: a.boMagicShield = 0; break;
      default: break;
    }
  }
  for (int j = 0; j < kStatusCount; ++j) {
    const uint16_t amount = a.wStatusArrValue[j];
    if (amount == 0) continue;
    if (a.dwStatusArrTimeOutTick[j] < now) {
      a.wStatusArrValue[j] = 0;
      abilities_changed = true;
      // Buffs from index 9 up, the two drains among them, end without a message.
      if (j < kTextBuffCount) a.SysMsg(buff_end_text(j), mcGreen, mtHint);
    } else if ((j == kBuffHpDrain || j == kBuffMpDrain) && drain_due(a.dwDrainTick[j - kBuffHpDrain], now)) {
      if (j == kBuffHpDrain)
        a.ReduceHP(amount);
      else
        a.ReduceMP(amount);
      a.HPMPChanged();
    }
  }
  if (status_changed) {
    a.nCharStatus = a.GetCharStatus();
    a.StatusChanged();
  }
  if (abilities_changed) {
    // The recalculation comes first, so the abilities are up to date when the message goes out.
    a.RecalcAbility();
    a.SendMsg(&a, RM_ABILITY, 0, 0, 0, 0, "");
  }
}

void apply_poison(TBaseObject& a, int64_t now) {
  if (!passed(now, a.dwPoisoningTick, Config.nPosionDecHealthTime)) return;
  // The beat runs on whether or not the actor is poisoned, so the first bite can come sooner than
  // a full interval after the poisoning.
  a.dwPoisoningTick = now;
  if (a.wStatusTimeArr[kStatusPoison] == 0) return;
  if (a.boAnimal) a.nMeatQuality = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, int64_t{a.nMeatQuality} - 1000));
  // The added 1 means that even a poison of strength 0 takes 1 HP a beat.
  a.ReduceHP(a.btGreenPoisoningPoint + 1);
  // Clearing both counters holds back natural refilling, which must build up its whole fill time
  // again after each bite.
  a.nHealthTick = 0;
  a.nSpellTick = 0;
  a.HPMPChanged();
}

}  // namespace

// Messages come first, then the steps in a fixed order, each in its own try block so that one
// failure does not cost the actor the rest of its turn. A throwing message ends the message loop
// for this turn.
void TBaseObject::Run() {
  const int64_t start = GetTickCount();
  try {
    TProcessMessage msg;
    while (TakeMessage(msg)) Operate(msg);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 0", e);
  }
  // Read after the messages, so ticks they set are not later than it; every following step shares
  // this one time.
  const int64_t now = GetTickCount();
  // Refilled before regenerate looks at HP, so damage from this turn's messages does not count as
  // a kill.
  if (boSuperMan) {
    WAbility.HP = WAbility.MaxHP;
    WAbility.MP = WAbility.MaxMP;
  }
  int code = 0;
  try {
    regenerate(*this, now, code);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 1 " + std::to_string(code) + " " + std::to_string(btRaceServer), e);
  }
  try {
    pay_pools(*this, now);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 2", e);
  }
  code = 0;
  try {
    drop_stale_links(*this, now);
    code = 1;
    show_colours(*this, now);
    code = 2;
    // Sets codes 3 to 5 itself, which is why the numbering here jumps from 2 to 6.
    apply_slave_rules(*this, now, code);
    code = 6;
    clean_slave_list(*this);
    code = 7;
    end_timed_states(*this, now);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 3 " + std::to_string(code), e);
  }
  code = 0;
  try {
    periodic_checks(*this, now, code);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 4 Code:" + std::to_string(code), e);
  }
  try {
    count_statuses(*this, now);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 5", e);
  }
  try {
    apply_poison(*this, now);
  } catch (const std::exception& e) {
    log_step("[Exception] TBaseObject::Run 6", e);
  }
  dwLastActorRunTime = GetTickCount() - start;
  dwMaxActorRunTime = std::max(dwMaxActorRunTime, dwLastActorRunTime);
}
