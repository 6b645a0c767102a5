// The status word, body luck, the shown name, the quest flags, HP and MP with the health bar, PK
// points and the area: the small state operations the placement, the turn and the notices share.
#include <algorithm>
#include <iterator>
#include <limits>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/rounding.h"

namespace {

// Changes an actor's small state values within their bounds and queues the messages that follow
// from a change. The health bar methods alter nCharStatusEx and then rebuild nCharStatus through
// GetCharStatus, which merges it with the running status times. HP and MP are widened to 64 bits
// and clamped before they return to their 16-bit fields, and PK points refresh the name colour
// only when their level changes.
constexpr double kBodyLuckBound = 25000;
constexpr double kBodyLuckPerLevel = 5000;
constexpr int32_t kMinBodyLuckLevel = -10;
constexpr int32_t kMaxBodyLuckLevel = 5;
constexpr uint32_t kStatusExMask = 0xFFFFF;
// The status bit of each name colour, counted from the top bit (steps 2 and 3 show alike).
constexpr int kColourShift[] = {8, 5, 4, 4, 0, 2, 1};
constexpr int kQuestFlagCount = 1024;
constexpr int32_t kHealthBarBit = 1;
constexpr double kShieldMpPerHp = 1.5;

int32_t within_int32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A value kept within 0 .. max, for the 16-bit HP and MP.
uint16_t within(int64_t v, uint16_t max) { return static_cast<uint16_t>(std::clamp<int64_t>(v, 0, max)); }

}  // namespace

// Each nonzero status time sets one bit counted down from the top: index 0 gives 0x80000000, index
// 2 gives 0x20000000. The low 20 bits come from nCharStatusEx. Nothing is stored here, so code
// that changes either source has to assign nCharStatus again.
int32_t TBaseObject::GetCharStatus() const {
  uint32_t status = 0;
  for (int i = 0; i < kStatusCount; ++i)
    if (wStatusTimeArr[i] != 0) status |= 0x80000000u >> i;
  return static_cast<int32_t>(status | (static_cast<uint32_t>(nCharStatusEx) & kStatusExMask));
}

int32_t TBaseObject::ColourStatus(int32_t nIndex) const {
  // An index outside the table falls back to entry 0, whose shift of 8 gives 0x00800000.
  if (nIndex < 0 || nIndex >= static_cast<int32_t>(std::size(kColourShift))) nIndex = 0;
  const uint32_t status = (0x80000000u >> kColourShift[nIndex]) | (static_cast<uint32_t>(nCharStatusEx) & kStatusExMask);
  return static_cast<int32_t>(status);
}

void TBaseObject::AddBodyLuck(double dLuck) {
  // The bound is tested before adding, so the last addition may pass it.
  if ((dLuck > 0 && duBodyLuck < kBodyLuckBound) || (dLuck < 0 && duBodyLuck > -kBodyLuckBound)) duBodyLuck += dLuck;
  // Luck of 24000 plus 11000 passes the test above and becomes 35000, which is 7 levels and is cut
  // to 5; further gains are then ignored until luck drops below 25000.
  const int64_t level = Trunc(duBodyLuck / kBodyLuckPerLevel);
  nBodyLuckLevel = static_cast<int32_t>(std::clamp<int64_t>(level, kMinBodyLuckLevel, kMaxBodyLuckLevel));
}

void TBaseObject::RefShowName() { SendRefMsg(RM_USERNAME, 0, 0, 0, 0, GetShowName()); }

int32_t TBaseObject::GetQuestFlagStatus(int nFlag) const {
  if (nFlag < 1 || nFlag > kQuestFlagCount) return 0;
  // Flags count from 1 and fill each byte from its top bit: flag 10 is bit 9, so byte 1 with mask
  // 0x40.
  const int bit = nFlag - 1;
  return (QuestFlag[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
}

void TBaseObject::SetQuestFlagStatus(int nFlag, bool boOn) {
  if (nFlag < 1 || nFlag > kQuestFlagCount) return;
  const int bit = nFlag - 1;
  const auto mask = static_cast<uint8_t>(0x80 >> (bit % 8));
  uint8_t& byte = QuestFlag[bit / 8];
  byte = static_cast<uint8_t>(boOn ? byte | mask : byte & ~mask);
}

void TBaseObject::HPMPChanged() {
  if (btRaceServer == RC_HEROOBJECT) {
    // A hero's change is queued on its master, and dropped while that master is in offline play; a
    // hero without a master queues it on itself.
    if (TBaseObject* master = Master.get()) {
      if (!master->InOfflinePlay()) master->ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
    } else {
      ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
    }
  } else if (!InOfflinePlay()) {
    ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
  }
  // With the bar open this goes out even if the message above was withheld for offline play.
  if (boShowHP) SendRefMsg(RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
}

void TBaseObject::AddHPMP(int32_t nHP, int32_t nMP) {
  // One negative amount rejects the whole call, so the other value is not added either.
  if (nHP < 0 || nMP < 0) return;
  WAbility.HP = within(int64_t{WAbility.HP} + nHP, WAbility.MaxHP);
  WAbility.MP = within(int64_t{WAbility.MP} + nMP, WAbility.MaxMP);
  HPMPChanged();
}

void TBaseObject::ReduceHP(int32_t nDamage) {
  int64_t damage = nDamage;
  const TBaseObject* attacker = LastHiter.get();
  if (WornEffects.boMagicShieldItem && damage > 0 && !(attacker && attacker->WornEffects.boPierceShieldItem) &&
      WAbility.MP > 0) {
    // A hit of 100 costs 150 MP. With 200 MP the shield takes it all and 50 MP remain; with 90 MP
    // the missing 60 turn back into 40 damage to HP and MP ends at 0.
    const int64_t cost = Round(static_cast<double>(damage) * kShieldMpPerHp);
    if (cost <= WAbility.MP) {
      WAbility.MP = static_cast<uint16_t>(WAbility.MP - cost);
      damage = 0;
    } else {
      damage = Round(static_cast<double>(cost - WAbility.MP) / kShieldMpPerHp);
      WAbility.MP = 0;
    }
    HPMPChanged();
  }
  // A heal stops at the maximum, a hit at 0.
  WAbility.HP = within(int64_t{WAbility.HP} - damage, damage <= 0 ? WAbility.MaxHP : WAbility.HP);
}

void TBaseObject::ReduceMP(int32_t nAmount) {
  // A negative amount restores MP up to MaxMP; a positive one can only lower it, stopping at 0.
  WAbility.MP = within(int64_t{WAbility.MP} - nAmount, nAmount <= 0 ? WAbility.MaxMP : WAbility.MP);
}

void TBaseObject::ShowHealthBar() {
  boShowHP = 1;
  nCharStatusEx |= kHealthBarBit;
  nCharStatus = GetCharStatus();
  SendRefMsg(RM_OPENHEALTH, 0, WAbility.HP, WAbility.MaxHP, 0, "");
}

void TBaseObject::HideHealthBar() {
  if (!boShowHP) return;
  boShowHP = 0;
  // The toggle clears the bit only if it is set; the early return above keeps a second call from
  // switching it on again.
  nCharStatusEx ^= kHealthBarBit;
  nCharStatus = GetCharStatus();
  SendRefMsg(RM_CLOSEHEALTH, 0, 0, 0, 0, "");
}

void TBaseObject::AddPkPoint(int32_t nPoint) {
  const int32_t old_level = PKLevel();
  nPkPoint = within_int32(int64_t{nPkPoint} + nPoint);
  // Reaching a level above 2 does not refresh the name colour, whereas SubPkPoint refreshes it on
  // any change of level.
  if (PKLevel() != old_level && PKLevel() <= 2) RefNameColor();
}

void TBaseObject::SubPkPoint(int32_t nPoint) {
  const int32_t old_level = PKLevel();
  nPkPoint = static_cast<int32_t>(std::max<int64_t>(0, int64_t{nPkPoint} - nPoint));
  if (PKLevel() != old_level) RefNameColor();
}

void TBaseObject::SetAreaMode(uint8_t btMode) {
  if (btMode == btAreaMode) return;
  btAreaMode = btMode;
  boAreaStateChanged = 1;
}

uint16_t TBaseObject::AreaStateBits() const {
  uint16_t bits = 0;
  // The bits add up: a safe map without the fight flag, with a nonzero area mode, gives 2 + 4 = 6.
  if (PEnvir && PEnvir->boFIGHT) bits |= 1;
  if (PEnvir && PEnvir->boSAFE) bits |= 2;
  if (btAreaMode != 0) bits |= 4;
  return bits;
}

void TBaseObject::RecalcAndNotify() {
  RecalcAbility();
  SendMsg(this, RM_MYSTATUS, 0, 0, 0, 0, "");
}

void TBaseObject::RecalcAndSendAbilities() {
  RecalcAbility();
  SendMsg(this, RM_ABILITY, 0, 0, 0, 0, "");
  SendMsg(this, RM_SUBABILITY, 0, 0, 0, 0, "");
}
