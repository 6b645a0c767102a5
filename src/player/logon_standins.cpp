// STAND-INS until the player's turn and its small operations land: least forms with the
// signatures they will have. Remove each when its own arrives.
#include <cstdlib>

#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/world_lookups.h"

void TPlayObject::RefreshHomePoint() {
  if (const TEngineLookup* engine = engine_lookup(); engine && PEnvir) {
    TStartPointPos point;
    for (int i = 0; engine->StartPointAt(i, point); ++i) {
      if (!same_text(point.sMapName, PEnvir->sMapName) || std::abs(point.nX - nCurrX) >= 50 ||
          std::abs(point.nY - nCurrY) >= 50)
        continue;
      sHomeMap = point.sMapName;
      nHomeX = point.nX;
      nHomeY = point.nY;
      break;
    }
  }
  if (PKLevel() > 1) {
    sHomeMap = Config.sRedHomeMap;
    nHomeX = Config.nRedHomeX;
    nHomeY = Config.nRedHomeY;
  }
}
