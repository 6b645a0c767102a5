// The monsters whose strike is not a plain hit: the spiders that spit along two cells, the gas
// breathers that may paralyse (the moth also ends a spell's transparency) and the magic cow.
#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/monsters.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"

using namespace monster_rules;

namespace {

constexpr int kSpitCells = 2;
constexpr int64_t kStruckDelay = 300;
constexpr int32_t kSpitPoisonSeconds = 30;
constexpr int32_t kSpitPoisonPoints = 1;
constexpr int32_t kResistanceBase = 20;
constexpr int32_t kGasParalysisSeconds = 5;
constexpr int kHideEndChance = 3;

// A hit aimed at an actor misses when its agility roll reaches the attacker's accuracy.
bool misses(const TBaseObject& attacker, const TBaseObject& target) {
  return Random(target.btSpeedPoint) >= attacker.btHitPoint;
}

// How a strike on the actor in front lands.
struct FrontStrike {
  bool boHitRoll;      // it can miss
  bool boParalyses;    // it can paralyse
};

// The strike on the actor in front of the monster, after its magic armour; the actor struck, or
// none.
TBaseObject* strike_front(TBaseObject& self, uint8_t btDir, const FrontStrike& how) {
  self.btDirection = btDir;
  const int32_t power = roll_pair(self.WAbility.DC);
  if (power <= 0) return nullptr;
  self.SendRefMsg(RM_HIT, btDir, self.nCurrX, self.nCurrY, 0, "");
  TBaseObject* target = self.GetPoseCreate();
  if (!target || !self.IsProperTarget(target) || (how.boHitRoll && misses(self, *target))) return nullptr;
  const int32_t damage = target->MagicArmorReduce(&self, power);
  if (damage <= 0) return nullptr;
  target->TakeDamage(damage);
  struck_later(*target, self, damage, kStruckDelay);
  if (how.boParalyses && Random(target->btAntiPoison + kResistanceBase) == 0)
    target->SetPoisoned(kParalysisStatus, kGasParalysisSeconds, 0);
  return target;
}

}  // namespace

bool TSpitSpider::AttackTarget() {
  return strike_in_reach(*this, true, true, [this](TBaseObject&, uint8_t dir) { Spit(dir); });
}

void TSpitSpider::Spit(uint8_t btDir) {
  btDirection = btDir;
  int32_t power = roll_pair(WAbility.DC);
  if (power < 1 || !PEnvir || !IsDirection(btDir)) return;
  SendRefMsg(RM_HIT, btDir, nCurrX, nCurrY, 0, "");
  for (int i = 1; i <= kSpitCells; ++i) {
    MapActor* found = PEnvir->ActorAt(nCurrX + kDirStepX[btDir] * i, nCurrY + kDirStepY[btDir] * i, true);
    TBaseObject* target = found ? found->AsBaseObject() : nullptr;
    if (!target || target == this || !IsProperTarget(target) || misses(*this, *target)) continue;
    // What the armour leaves is what reaches the next cell of the line.
    power = target->MagicArmorReduce(this, power);
    if (power <= 0) continue;
    target->TakeDamage(power);
    struck_later(*target, *this, power, kStruckDelay);
    if (boUsePoison && Random(btAntiPoison + kResistanceBase) == 0)
      target->SetPoisoned(kPoisonStatus, kSpitPoisonSeconds, kSpitPoisonPoints);
  }
}

bool TGasAttackMonster::AttackTarget() {
  return strike_in_reach(*this, false, true, [this](TBaseObject&, uint8_t dir) { GasAttack(dir); });
}

TBaseObject* TGasAttackMonster::GasAttack(uint8_t btDir) { return strike_front(*this, btDir, {true, true}); }

TBaseObject* TGasMothMonster::GasAttack(uint8_t btDir) {
  TBaseObject* victim = TGasAttackMonster::GasAttack(btDir);
  if (victim && victim->boHideMode && Random(kHideEndChance) == 0) victim->wStatusTimeArr[kTransparentStatus] = 1;
  return victim;
}

void TGasMothMonster::Run() {
  const int64_t now = GetTickCount();
  if (think_due(*this, now)) search_on_schedule(*this, now, true);
  TATMonster::Run();
}

bool TMagCowMonster::AttackTarget() {
  return strike_in_reach(*this, false, true,
                         [this](TBaseObject&, uint8_t dir) { strike_front(*this, dir, {false, false}); });
}
