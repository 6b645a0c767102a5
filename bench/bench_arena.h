#pragma once
// What the benchmarks that stage a scene on a map share: an actor put on a cell of it.
#include "actors/base_object.h"
#include "maps/envirnoment.h"

inline void put(TBaseObject* actor, TEnvirnoment& map, int x, int y) {
  actor->PEnvir = &map;
  actor->sMapName = map.sMapName;
  actor->nCurrX = x;
  actor->nCurrY = y;
  map.AddToMap(x, y, actor);
}
