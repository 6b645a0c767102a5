// The burning grounds a caster lays: the fire wall of five cells around a point, and the lines of
// fire of a pattern around the caster. A cell off the map takes no fire.
#include <memory>
#include <vector>

#include "actors/directions.h"
#include "creatures/magic_manager.h"
#include "creatures/magic_rules.h"
#include "maps/envirnoment.h"
#include "maps/event_manager.h"
#include "platform/gbk.h"
#include "shared/config.h"

namespace {

constexpr int kFireCrossCells[][2] = {{0, -1}, {-1, 0}, {0, 0}, {1, 0}, {0, 1}};
constexpr int32_t kStraightLineCells = 11;
constexpr int32_t kDiagonalLineCells = 7;

bool on_map(const TEnvirnoment* Envir, int32_t nX, int32_t nY) {
  return Envir && nX >= 0 && nY >= 0 && nX < Envir->nWidth && nY < Envir->nHeight;
}

// A burning ground of the caster on a cell of its map, run by the event manager.
void lay_fire(TBaseObject* Caster, int32_t nX, int32_t nY, int64_t dwTime, int32_t nDamage) {
  auto fire = std::make_unique<TFireBurnEvent>(Caster, nX, nY, ET_FIRE, dwTime, nDamage);
  if (EventManager)
    EventManager->AddEvent(fire.release());
  else
    fire->Close();  // nobody would run it: off its cell before it is freed
}

// One line of fire from the caster's cell in a direction: a straight line burns each cell one
// step longer than the one before it, a diagonal two steps.
void make_fire_line(TBaseObject* Caster, int nDir, int32_t nDamage, int32_t nStepTime) {
  const bool diagonal = nDir % 2 == 1;
  const int32_t cells = diagonal ? kDiagonalLineCells : kStraightLineCells;
  const int64_t step = diagonal ? int64_t{nStepTime} * 2 : nStepTime;
  for (int32_t i = 1; i <= cells; ++i) {
    const int32_t x = Caster->nCurrX + (i - 1) * kDirStepX[nDir];
    const int32_t y = Caster->nCurrY + (i - 1) * kDirStepY[nDir];
    if (on_map(Caster->PEnvir, x, y)) lay_fire(Caster, x, y, i * step, nDamage);
  }
}

// The directions of a pattern's lines; false for a pattern that lays none.
bool pattern_lines(int nPattern, int nDir, std::vector<int>& Lines) {
  switch (nPattern) {
    case 1: Lines = {nDir}; return true;
    case 3: Lines = {(nDir + 7) % 8, nDir, (nDir + 1) % 8}; return true;
    case 4: Lines = {0, 2, 4, 6}; return true;
    case 5:
      // The half circle of five lines around the caster's direction.
      switch (nDir) {
        case 2: Lines = {0, 1, 2, 3, 4}; break;
        case 3: case 4: case 5: Lines = {2, 3, 4, 5, 6}; break;
        case 6: Lines = {4, 5, 6, 7, 0}; break;
        default: Lines = {6, 7, 0, 1, 2}; break;
      }
      return true;
    case 8: Lines = {0, 1, 2, 3, 4, 5, 6, 7}; return true;
    default: return false;
  }
}

}  // namespace

bool TMagicManager::MagMakeFireCross(TBaseObject* Caster, int32_t nDamage, int32_t nSeconds, int32_t nX,
                                     int32_t nY) {
  if (Config.boDisableInSafeZoneFireCross && Caster->IsSafeAreaAt(Caster->PEnvir, nX, nY)) {
    Caster->SysMsg("安全区不允许使用..."_gbk, mcRed, mtHint);
    return false;
  }
  TEnvirnoment* envir = Caster->PEnvir;
  for (const auto& cell : kFireCrossCells) {
    const int32_t x = nX + cell[0], y = nY + cell[1];
    if (!on_map(envir, x, y) || envir->EventAt(x, y)) continue;
    lay_fire(Caster, x, y, int64_t{nSeconds} * 1000, nDamage);
  }
  return true;
}

int32_t TMagicManager::MagMakeSuperFireCross(TBaseObject* Caster, int32_t nDamage, int32_t nStepTime,
                                             int32_t /*nUnused1*/, int32_t /*nUnused2*/, int32_t nPattern) {
  const int dir = IsDirection(Caster->btDirection) ? Caster->btDirection : 0;
  std::vector<int> lines;
  if (!pattern_lines(nPattern, dir, lines)) return 0;
  for (const int line : lines) make_fire_line(Caster, line, nDamage, nStepTime);
  return 1;
}
