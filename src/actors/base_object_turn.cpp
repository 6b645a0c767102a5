// The HP and MP notices and the lowering of HP, as the magic operations and the events need them.
#include <algorithm>

#include "actors/base_object.h"
#include "platform/rounding.h"

void TBaseObject::HPMPChanged() {
  if (btRaceServer == RC_PLAYOBJECT) {
    if (!InOfflinePlay()) ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
  } else if (TBaseObject* master = btRaceServer == RC_HEROOBJECT ? Master.get() : nullptr) {
    if (!master->InOfflinePlay()) master->ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
  } else {
    ReplaceMsg(this, RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
  }
  if (boShowHP) SendRefMsg(RM_HEALTHSPELLCHANGED, 0, 0, 0, 0, "");
}

void TBaseObject::ReduceHP(int32_t nDamage) {
  // With the shield item MP takes the hit first, at one and a half MP a point, unless the
  // attacker's weapon pierces the shield.
  const TBaseObject* attacker = LastHiter.get();
  if (WornEffects.boMagicShieldItem && nDamage > 0 && !(attacker && attacker->WornEffects.boPierceShieldItem) &&
      WAbility.MP > 0) {
    const int64_t cost = Round(nDamage * 1.5);
    if (WAbility.MP >= cost) {
      WAbility.MP = static_cast<uint16_t>(WAbility.MP - cost);
      nDamage = 0;
    } else {
      const int64_t rest = cost - WAbility.MP;
      WAbility.MP = 0;
      nDamage = static_cast<int32_t>(Round(static_cast<double>(rest) / 1.5));
    }
    HPMPChanged();
  }
  const int32_t hp = WAbility.HP;
  const int32_t left = nDamage <= 0 ? std::min<int32_t>(WAbility.MaxHP, hp - nDamage) : std::max(0, hp - nDamage);
  WAbility.HP = static_cast<uint16_t>(left);
}
