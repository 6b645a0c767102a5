// Safe areas, the armour reduction and the damage taken, as the charge and the pulling spell
// need them.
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

int32_t TBaseObject::ArmorReduce(TBaseObject* Attacker, int32_t nDamage) {
  const int32_t low = LoWord(WAbility.AC), high = HiWord(WAbility.AC);
  const int32_t armour = low + Random(high - low + 1);
  int32_t result = std::max(0, nDamage - armour);
  if (btLifeAttrib == kUndeadLife && Attacker) result += Attacker->AddAbil.UndeadPower;
  if (result > 0 && boMagicShield)
    result = static_cast<int32_t>(Round(result / 100.0 * (btMagicShieldLevel + 2) * 8));
  return result;
}

void TBaseObject::TakeDamage(int32_t nDamage) {
  if (nDamage <= 0) return;
  ReduceHP(nDamage);
}
