// The HP and MP notices and the lowering of HP, as the magic operations and the events need them.
#include <algorithm>

#include "actors/base_object.h"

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
  const int32_t hp = WAbility.HP;
  const int32_t left = nDamage <= 0 ? std::min<int32_t>(WAbility.MaxHP, hp - nDamage) : std::max(0, hp - nDamage);
  WAbility.HP = static_cast<uint16_t>(left);
}
