// The ball: a kick sends it rolling the way the kicker faces; it rebounds from a cell it cannot
// roll onto and stops where the kick's distance ends.
#include <algorithm>

#include "actors/directions.h"
#include "creatures/monster_rules.h"
#include "creatures/stationary.h"
#include "maps/envirnoment.h"
#include "platform/random.h"

using namespace monster_rules;

namespace {

constexpr int32_t kMostKickDistance = 20;
constexpr int kKickBase = 4, kKickSpread = 4;
// The way the ball goes after a rebound, by the way it came.
constexpr uint8_t kReboundDirection[kDirectionCount] = {4, 7, 6, 5, 0, 3, 2, 1};

}  // namespace

void TSoccerBall::Kick(TBaseObject* Kicker) {
  if (!Kicker || !PEnvir || !IsDirection(Kicker->btDirection)) return;
  btDirection = Kicker->btDirection;
  nKickDistance = std::min(kMostKickDistance, nKickDistance + Random(kKickSpread) + kKickBase);
  point_along(*PEnvir, nCurrX, nCurrY, btDirection, nKickDistance, nTargetX, nTargetY);
}

void TSoccerBall::Run() {
  if (nKickDistance < 1) {
    nTargetX = -1;
  } else if (PEnvir && IsDirection(btDirection)) {
    const int32_t x = nCurrX + kDirStepX[btDirection], y = nCurrY + kDirStepY[btDirection];
    const bool inside = x >= 0 && y >= 0 && x < PEnvir->nWidth && y < PEnvir->nHeight;
    // What the ball cannot roll onto (a wall, or someone standing there) turns it back.
    if (inside && !PEnvir->CellIsWalkable(x, y, false)) {
      btDirection = kReboundDirection[btDirection];
      point_along(*PEnvir, nCurrX, nCurrY, btDirection, nKickDistance, nTargetX, nTargetY);
    }
    if (nTargetX != -1) {
      StepToTargetXY();
      if (nCurrX == nTargetX && nCurrY == nTargetY) nKickDistance = 0;
    }
  }
  TAnimalObject::Run();
}
