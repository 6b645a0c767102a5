#pragma once
// What the actor fuzz targets share: an actor of a race put on a cell of a map with its HP, MP
// and level.
#include <cstdint>

#include "actors/base_object.h"
#include "maps/envirnoment.h"

inline void place_actor(TBaseObject* a, TEnvirnoment* envir, int x, int y, uint8_t race, uint16_t hp, uint16_t mp) {
  a->btRaceServer = race;
  a->PEnvir = envir;
  a->sMapName = envir->sMapName;
  a->nCurrX = x;
  a->nCurrY = y;
  envir->AddToMap(x, y, a);
  a->WAbility.HP = a->WAbility.MaxHP = a->Ability.MaxHP = hp;
  a->WAbility.MP = a->WAbility.MaxMP = a->Ability.MaxMP = mp;
  a->WAbility.Level = a->Ability.Level = 20;
}
