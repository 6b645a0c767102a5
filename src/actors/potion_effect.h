#pragma once
// What a potion (item kind 0) does to whoever drinks it: shape 1 heals HP and MP at once by its
// AC and MAC, shape 2 sets the take-off unlock flag, any other shape adds a positive AC to the HP
// pool and a positive MAC to the MP pool, which regenerate over time.
#include "actors/base_object.h"

void DrinkPotion(TBaseObject& Actor, const TStdItem& StdItem);
