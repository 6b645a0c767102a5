/*
 * Applies a potion by its shape, either at once through AddHPMP, as a flag, or by topping up the
 * two pools.
 */
#include "actors/potion_effect.h"

#include "platform/rounding.h"

namespace {

constexpr uint8_t kHealingPotionShape = 1;
constexpr uint8_t kUnlockingPotionShape = 2;

}  // namespace

void DrinkPotion(TBaseObject& Actor, const TStdItem& StdItem) {
  if (StdItem.Shape == kHealingPotionShape) {
    Actor.AddHPMP(StdItem.AC, StdItem.MAC);
  } else if (StdItem.Shape == kUnlockingPotionShape) {
    Actor.boUnlockItems = 1;
  } else {
    // The sum is made in 64 bits so that it cannot overflow before it is clamped.
    if (StdItem.AC > 0) Actor.nIncHealth = ClampToInt32(int64_t{Actor.nIncHealth} + StdItem.AC);
    if (StdItem.MAC > 0) Actor.nIncSpell = ClampToInt32(int64_t{Actor.nIncSpell} + StdItem.MAC);
  }
}
