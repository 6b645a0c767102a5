// Least forms of the turn's operations that combat needs before the turn has them; the turn's
// own forms take their place.
#include <algorithm>

#include "actors/base_object.h"

void TBaseObject::ReduceMP(int32_t nAmount) {
  const int64_t mp = int64_t{WAbility.MP} - nAmount;
  WAbility.MP = static_cast<uint16_t>(std::clamp<int64_t>(mp, 0, nAmount <= 0 ? WAbility.MaxMP : WAbility.MP));
}
