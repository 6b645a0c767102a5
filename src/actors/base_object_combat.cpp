// Safe areas, the armour reductions and the damage taken, as the charge, the pulling spell and
// the notices of hits need them.
#include <algorithm>
#include <cstdlib>

#include "actors/base_object.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

namespace {

constexpr uint8_t kUndeadLife = 1;

bool within(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t range) {
  return std::abs(x - cx) <= range && std::abs(y - cy) <= range;
}

}  // namespace

bool TBaseObject::IsInSafeArea() {
  if (!PEnvir || PEnvir->boSAFE) return true;
  const int32_t range = Config.nSafeZoneSize;
  if (same_text(PEnvir->sMapName, Config.sRedHomeMap) &&
      within(nCurrX, nCurrY, Config.nRedHomeX, Config.nRedHomeY, range))
    return true;
  const TEngineLookup* engine = engine_lookup();
  TStartPointPos point;
  for (int i = 0; engine && engine->StartPointAt(i, point); ++i)
    if (same_text(point.sMapName, PEnvir->sMapName) && within(nCurrX, nCurrY, point.nX, point.nY, range)) return true;
  return false;
}

// What a hit of nDamage leaves after an armour pair, with the attacker's bonus against the undead
// and the magic shield's scaling.
int32_t TBaseObject::reduced_by(int32_t nArmourPair, const TBaseObject* Attacker, int32_t nDamage) {
  const int32_t low = LoWord(nArmourPair), high = HiWord(nArmourPair);
  const int32_t armour = low + Random(high - low + 1);
  int64_t result = std::max<int64_t>(0, int64_t{nDamage} - armour);
  if (btLifeAttrib == kUndeadLife && Attacker) result += Attacker->AddAbil.UndeadPower;
  if (result > 0 && boMagicShield) result = Round(static_cast<double>(result) / 100.0 * (btMagicShieldLevel + 2) * 8);
  return static_cast<int32_t>(std::min<int64_t>(result, INT32_MAX));
}

int32_t TBaseObject::ArmorReduce(TBaseObject* Attacker, int32_t nDamage) { return reduced_by(WAbility.AC, Attacker, nDamage); }

int32_t TBaseObject::MagicArmorReduce(TBaseObject* Attacker, int32_t nDamage) {
  return reduced_by(WAbility.MAC, Attacker, nDamage);
}

void TBaseObject::TakeDamage(int32_t nDamage) {
  if (nDamage <= 0) return;
  ReduceHP(nDamage);
}
