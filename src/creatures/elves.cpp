// The summoned elf and its warrior form: each replaces itself by a clone of the other form, the
// elf when a fight begins around it or its master, the warrior after a calm minute.
#include <string>

#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "platform/clock.h"

using namespace monster_rules;

namespace {

constexpr int32_t kElfWalkBase = 500, kElfWalkStep = 50;
constexpr int32_t kWarriorAttackBase = 1500, kWarriorAttackStep = 100;
constexpr int64_t kSummonedPause = 2000;
constexpr int64_t kFormChangePause = 800;
constexpr int64_t kGhostAfterDeath = 2000;
constexpr int64_t kCalmTime = 60000;
constexpr char kWarriorSuffix = '1';

// The master's side is fighting: the master has a target or was struck.
bool master_fights(const TBaseObject& self) {
  const TBaseObject* master = self.Master.get();
  return master && (master->TargetCret.get() || master->LastHiter.get());
}

// The colours that set a slave's strength go with it into its other form.
void keep_power_state(const TBaseObject& from, TBaseObject& to) {
  to.nFixColor = from.nFixColor;
  to.boColorCycling = from.boColorCycling;
  to.nColorIndex = from.nColorIndex;
  to.boFixColor = from.boFixColor;
  to.nFixColorIndex = from.nFixColorIndex;
}

// The form that made its clone leaves its master's slaves in the same step as the clone joins
// them (a saved list must never hold both), and leaves the world without drops.
void leave_for_clone(TBaseObject& self) {
  if (TBaseObject* master = self.Master.get()) std::erase(master->SlaveList, ActorRef(&self));
  self.Master.clear();
  self.HandleLostMap();
}

// Both forms show themselves on their first turn, and a dead one is gone 2000 ms after its death.
// True while the form is alive.
bool summoned_form_step(TMonster& self, int64_t now) {
  if (self.boEmergePending) {
    self.boEmergePending = 0;
    come_out(self, self.btDirection);
  }
  if (self.boGhost) return false;
  if (self.boDeath) {
    if (passed(now, self.dwDeathTick, kGhostAfterDeath)) self.MakeGhost();
    return false;
  }
  return true;
}

// The form made at once ready: seen, its abilities rebuilt, its next think a little later.
void ready_new_form(TMonster& form) {
  form.boEmergePending = 0;
  form.boUnseen = 0;
  form.RecalcAbility();
  form.dwThinkTick += kFormChangePause;
}

}  // namespace

void TElfMonster::RecalcAbility() {
  TMonster::RecalcAbility();
  nWalkSpeed = kElfWalkBase - kElfWalkStep * btSlaveMakeLevel;
  dwThinkTick = GetTickCount() + kSummonedPause;
}

void TElfMonster::Run() {
  const int64_t now = GetTickCount();
  if (summoned_form_step(*this, now) && (TargetCret.get() || master_fights(*this))) {
    if (TBaseObject* clone = MakeClone(sCharName.str() + kWarriorSuffix, this)) {
      keep_power_state(*this, *clone);
      if (auto* warrior = dynamic_cast<TElfWarriorMonster*>(clone)) {
        come_out(*warrior, warrior->btDirection);
        ready_new_form(*warrior);
        warrior->dwCalmSinceTick = now;
      }
      leave_for_clone(*this);
    }
  }
  TMonster::Run();
}

void TElfWarriorMonster::RecalcAbility() {
  TSpitSpider::RecalcAbility();
  nNextHitTime = kWarriorAttackBase - kWarriorAttackStep * btSlaveMakeLevel;
  nWalkSpeed = kElfWalkBase - kElfWalkStep * btSlaveMakeLevel;
  dwThinkTick = GetTickCount() + kSummonedPause;
}

void TElfWarriorMonster::Run() {
  const int64_t now = GetTickCount();
  if (summoned_form_step(*this, now)) {
    if (TargetCret.get() || master_fights(*this)) {
      dwCalmSinceTick = now;
    } else if (passed(now, dwCalmSinceTick, kCalmTime)) {
      const std::string name = sCharName.str();
      TBaseObject* clone = !name.empty() && name.back() == kWarriorSuffix
                               ? MakeClone(std::string_view(name).substr(0, name.size() - 1), this)
                               : nullptr;
      if (clone) {
        SendRefMsg(RM_GOUNDER, btDirection, nCurrX, nCurrY, 0, "");
        SendRefMsg(RM_CHANGEFACE, 0, ActorParam(clone), ActorParam(this), 0, "");
        keep_power_state(*this, *clone);
        if (auto* elf = dynamic_cast<TElfMonster*>(clone)) ready_new_form(*elf);
        leave_for_clone(*this);
      }
    }
  }
  TATMonster::Run();
}
