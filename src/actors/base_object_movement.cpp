// Steps, teleports and pushes on the cell grid, and the geometry that attackers test.
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "actors/base_object.h"
#include "actors/directions.h"
#include "actors/free_cell.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/logs.h"
#include "shared/message_texts.h"

namespace {

constexpr int kStatusTransparent = 8;
constexpr int64_t kPushedAttackDelay = 800;
// The cell the line starts from counts as one of these, so the farthest cell struck is twelve
// steps away.
constexpr int kMagLineCells = 13;
constexpr int64_t kMagLineDelay = 600;
constexpr int kSpellLineSteps = 13;

// The sum of the two axis distances: from (0, 0) to (3, 4) it is 7. The 64-bit parameters keep the
// difference of two 32-bit coordinates from overflowing.
int64_t city_distance(int64_t x1, int64_t y1, int64_t x2, int64_t y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// The walkable cell nearest to be found from (x, y), with actors counted as blocking.
bool find_free_cell(const TEnvirnoment* envir, int32_t& x, int32_t& y) {
  // x and y are the starting point on the way in and the found cell on the way out.
  return SearchFreeCell(envir->nWidth, envir->nHeight,
                        [envir](int32_t cx, int32_t cy) { return envir->CellIsWalkable(cx, cy, false); }, x, y);
}

}  // namespace

bool TBaseObject::FindFreeCell(const TEnvirnoment* Envir, int32_t& nX, int32_t& nY) {
  return Envir && find_free_cell(Envir, nX, nY);
}

// A half turn on the eight directions: 6 gives (6 + 4) % 8 = 2. A value that is no direction gives
// 0, which is also the answer for 4, so the result alone does not reveal bad input.
uint8_t TBaseObject::OppositeDir(int nDir) { return IsDirection(nDir) ? static_cast<uint8_t>((nDir + 4) % 8) : 0; }

// The result is true on every path. With no map, no valid direction or no cell ahead, the actor's
// own cell is given back, and PushBack reads that as the sign to stop.
bool TBaseObject::GetFrontPosition(int32_t& nX, int32_t& nY) const {
  nX = nCurrX;
  nY = nCurrY;
  if (!PEnvir || !IsDirection(btDirection)) return true;
  const int32_t x = nCurrX + kDirStepX[btDirection];
  const int32_t y = nCurrY + kDirStepY[btDirection];
  if (x >= 0 && y >= 0 && x < PEnvir->nWidth && y < PEnvir->nHeight) {
    nX = x;
    nY = y;
  }
  return true;
}

// The actor turns to btDir even when the step is then refused; only boWalkLock keeps the old
// facing. True means that the step stands, which may include having entered another map through a
// link.
bool TBaseObject::WalkTo(uint8_t btDir, bool boFlag) {
  if (boWalkLock) return false;
  const int32_t old_x = nCurrX, old_y = nCurrY;
  btDirection = btDir;
  try {
    if (!PEnvir || !IsDirection(btDir)) return false;
    const int32_t x = nCurrX + kDirStepX[btDir];
    const int32_t y = nCurrY + kDirStepY[btDir];
    if (x >= 0 && y >= 0 && x < PEnvir->nWidth && y < PEnvir->nHeight) {
      // With boAvoidDamageCells set, a cell for which NoDamageEventAt is false is refused before
      // the map is touched.
      bool refused = boAvoidDamageCells && !PEnvir->NoDamageEventAt(x, y);
      if (!refused) {
        // A slave never steps into the cell in front of its master.
        if (const TBaseObject* master = Master.get()) {
          int32_t fx, fy;
          master->GetFrontPosition(fx, fy);
          refused = fx == x && fy == y;
        }
      }
      // The coordinates follow only when the map reports 1, so that the cell holding the actor and
      // nCurrX, nCurrY stay in agreement.
      if (!refused && PEnvir->MoveToMovingObject(nCurrX, nCurrY, this, x, y, boFlag) == 1) {
        nCurrX = x;
        nCurrY = y;
      }
    }
    // One test covers a refused cell, a cell off the map and a move the map did not make.
    if (nCurrX == old_x && nCurrY == old_y) return false;
    // Walk fails for a non-player on a map link and for a refused entry to the linked map. By then
    // the actor is already registered on the new cell, so it has to be taken off there before it
    // is put back on the old one.
    if (!Walk(RM_WALK)) {
      PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
      nCurrX = old_x;
      nCurrY = old_y;
      PEnvir->AddToMap(old_x, old_y, this);
      return false;
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::WalkTo");
    return false;
  }
  // A step ends the transparency of the actor's own spell at the next status count.
  if (boTransparent && boHideMode) wStatusTimeArr[kStatusTransparent] = 1;
  return true;
}

// The actor leaves its cell first, then a free cell near (nX, nY) is looked for on the target map;
// if there is none, map, name and coordinates are put back. An unknown map name changes nothing.
// nMode only selects which appearance message is broadcast.
void TBaseObject::SpaceMove(std::string_view sMap, int32_t nX, int32_t nY, int32_t nMode) {
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMap) : nullptr;
  if (!envir) return;
  if (envir->nServerIndex != ServerIndex) {
    if (btRaceServer == RC_PLAYOBJECT) {
      RefuseMapOfOtherServer(*envir);
      return;
    }
    int32_t x = nX, y = nY;
    // The found cell serves only as a test. Players have returned above, so HandleLostMap takes
    // its non-player branch here: the actor is marked dead and made a ghost. With no free cell it
    // stays where it is.
    if (find_free_cell(envir, x, y)) HandleLostMap();
    return;
  }
  TEnvirnoment* const old_envir = PEnvir;
  const std::string old_name = sMapName.str();
  const int32_t old_x = nCurrX, old_y = nCurrY;
  // Done before the search, which counts actors as blocking: on a teleport within one map the
  // actor would otherwise block its own cell.
  if (PEnvir) PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
  forget_view("[Exception] TBaseObject::SpaceMove -> MsgTargetList Clear");
  PEnvir = envir;
  sMapName = envir->sMapName;
  nCurrX = nX;
  nCurrY = nY;
  // The fields themselves are passed by reference, so the cell found becomes the actor's position
  // without a further copy.
  if (find_free_cell(envir, nCurrX, nCurrY)) {
    envir->AddToMap(nCurrX, nCurrY, this);
    SendMsg(this, RM_CLEAROBJECTS, 0, 0, 0, 0, "");
    SendMsg(this, RM_CHANGEMAP, 0, 0, 0, 0, TMapManager::MapFileNameOf(envir));
    SendRefMsg(nMode == 1 ? RM_SPACEMOVE_SHOW2 : RM_SPACEMOVE_SHOW, btDirection, nCurrX, nCurrY, 0, "");
    dwMapMoveTick = GetTickCount();
    boSpaceMoved = 1;
    return;
  }
  PEnvir = old_envir;
  sMapName = old_name;
  nCurrX = old_x;
  nCurrY = old_y;
  if (PEnvir) PEnvir->AddToMap(nCurrX, nCurrY, this);
}

// Only logs and tells the actor; its position is left alone. After it SpaceMove gives up, while
// Walk goes on to broadcast the step onto the link cell.
void TBaseObject::RefuseMapOfOtherServer(const TEnvirnoment& Envir) {
  MainOutLimited("map of another server",
                 sCharName.str() + " at " + sMapName.str() + " " + std::to_string(nCurrX) + ":" +
                     std::to_string(nCurrY) + " was kept from the map " + Envir.sMapName + " of server " +
                     std::to_string(Envir.nServerIndex) + ": players are not moved between servers");
  SysMsg(StringIniTexts.sTheMapDisableMove.format(Envir.sMapName, Envir.sMapDesc), mcRed, mtHint);
}

// A teleport within the current map. Unlike SpaceMove it keeps the view lists and sends no
// RM_CLEAROBJECTS.
void TBaseObject::TeleportNear(int32_t nX, int32_t nY, int32_t nMode) {
  if (!PEnvir) return;
  PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
  // The search works on copies, so when it fails nCurrX and nCurrY still name the old cell for the
  // AddToMap at the end.
  int32_t x = nX, y = nY;
  if (find_free_cell(PEnvir, x, y)) {
    nCurrX = x;
    nCurrY = y;
    PEnvir->AddToMap(nCurrX, nCurrY, this);
    SendMsg(this, RM_CHANGEMAP, 0, 0, 0, 0, TMapManager::MapFileNameOf(PEnvir));
    SendRefMsg(nMode == 1 ? RM_SPACEMOVE_SHOW2 : RM_SPACEMOVE_SHOW, btDirection, nCurrX, nCurrY, 0, "");
    dwMapMoveTick = GetTickCount();
    boSpaceMoved = 1;
    return;
  }
  PEnvir->AddToMap(nCurrX, nCurrY, this);
}

void TBaseObject::MapRandomMove(std::string_view sMapName, int32_t nMode) {
  const TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMapName) : nullptr;
  if (!envir) return;
  // The edges of a large map are kept clear of arrivals, each axis by its own length (a margin
  // taken from the other axis could leave no room on a narrow map).
  const auto margin = [](int32_t length) { return length >= 150 ? 50 : (length >= 30 ? 20 : 2); };
  // A map 200 wide and 25 high gets margins of 50 and 2. The point drawn below is only where
  // SpaceMove starts its search for a free cell.
  const int32_t mx = margin(envir->nWidth), my = margin(envir->nHeight);
  const int32_t x = mx + Random(envir->nWidth - mx - 1);
  const int32_t y = my + Random(envir->nHeight - my - 1);
  SpaceMove(envir->sMapName, x, y, nMode);
}

// Moves cell by cell and stops at the first obstacle, so the result may be less than nCount. The
// facing is set to the push direction meanwhile because GetFrontPosition reads btDirection.
int TBaseObject::PushBack(uint8_t btDir, int nCount) {
  const uint8_t old_dir = btDirection;
  btDirection = btDir;
  int moved = 0;
  if (PEnvir) {
    for (int i = 0; i < nCount; ++i) {
      int32_t x, y;
      GetFrontPosition(x, y);
      // Getting the own cell back means the map's edge or an invalid direction.
      if ((x == nCurrX && y == nCurrY) || !PEnvir->CellIsWalkable(x, y, false)) break;
      if (PEnvir->MoveToMovingObject(nCurrX, nCurrY, this, x, y, false) != 1) break;
      nCurrX = x;
      nCurrY = y;
      ++moved;
      // The actor faces the one who pushed it.
      SendRefMsg(RM_BACKSTEP, OppositeDir(btDir), nCurrX, nCurrY, 0, "");
      // Added for each cell moved: a push over three cells moves dwHitTick on by 2400.
      if (btRaceServer >= RC_ANIMAL) dwHitTick += kPushedAttackDelay;
    }
  }
  // An actor that could not be moved keeps its old facing.
  btDirection = moved > 0 ? OppositeDir(btDir) : old_dir;
  return moved;
}

// The result speaks of the placement only; the turn is broadcast even when placing failed, unless
// boUnseen is set.
bool TBaseObject::ReappearOnMap() {
  const bool placed = PEnvir && PEnvir->AddToMap(nCurrX, nCurrY, this) != nullptr;
  if (!boUnseen) SendRefMsg(RM_TURN, btDirection, nCurrX, nCurrY, 0, "");
  return placed;
}

// btDir is written only when the result is true. An actor on the same cell is not adjacent.
bool TBaseObject::IsAdjacent(const TBaseObject* BaseObject, uint8_t& btDir) const {
  if (!BaseObject) return false;
  const int dx = BaseObject->nCurrX - nCurrX, dy = BaseObject->nCurrY - nCurrY;
  if (std::abs(dx) > 1 || std::abs(dy) > 1 || (dx == 0 && dy == 0)) return false;
  btDir = static_cast<uint8_t>(DirectionOfStep(dx, dy));
  return true;
}

bool TBaseObject::IsWithinTwo(const TBaseObject* BaseObject, uint8_t& btDir) const {
  if (!BaseObject) return false;
  const int dx = BaseObject->nCurrX - nCurrX, dy = BaseObject->nCurrY - nCurrY;
  if (std::abs(dx) > 2 || std::abs(dy) > 2) return false;
  // Within one cell the answer is true without the table, even on the same cell, where IsAdjacent
  // leaves btDir as it was.
  if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
    IsAdjacent(BaseObject, btDir);
    return true;
  }
  const int dir = GetNextDirection(nCurrX, nCurrY, BaseObject->nCurrX, BaseObject->nCurrY);
  btDir = static_cast<uint8_t>(dir);
  // Offsets of -2 to 2 become indexes 0 to 4: dx = 2 and dy = -1 read row 1, column 4 of the table
  // for this direction. btDir is already set even when the entry says no.
  return Config.SpitMap[dir][dy + 2][dx + 2] == 1;
}

// Walks towards the target, aiming anew from each cell. A closed cell or a failed step ends it
// with false, as do thirteen steps without arriving; the starting cell itself is not tested.
bool TBaseObject::MagCanHitTarget(int32_t nX, int32_t nY, TBaseObject* Target) {
  if (!Target || !PEnvir) return false;
  const int32_t tx = Target->nCurrX, ty = Target->nCurrY;
  // Is 0 when the line starts on the target's cell; the first open step then lies at distance 1 or
  // 2 and returns true.
  const int64_t start = city_distance(nX, nY, tx, ty);
  int32_t x = nX, y = nY;
  for (int i = 0; i < kSpellLineSteps; ++i) {
    int nx, ny;
    if (!PEnvir->StepPoint(x, y, GetNextDirection(x, y, tx, ty), 1, nx, ny)) return false;
    if (!PEnvir->CellNotClosed(nx, ny)) return false;
    if (nx == tx && ny == ty) return true;
    // Only a line that began on the target's own cell moves away from it.
    if (city_distance(nx, ny, tx, ty) > start) return true;
    x = nx;
    y = ny;
  }
  return false;
}

// Returns how many actors were sent a hit, not how many lost health: the messages fall due 600
// ticks later and armour is applied when they are handled.
int TBaseObject::MagLineAttack(int32_t nX, int32_t nY, int32_t nPower, bool boPower15, int32_t nTargetX,
                               int32_t nTargetY) {
  if (!PEnvir) return 0;
  const int32_t power = boPower15 ? static_cast<int32_t>(Round(nPower * 1.5)) : nPower;
  int struck = 0;
  int32_t x = nX, y = nY;
  // A line aimed past the map's edge stays on its last cell: each actor is struck once a line.
  std::vector<const TBaseObject*> met;
  for (int i = 0; i < kMagLineCells; ++i) {
    MapActor* on_cell = PEnvir->ActorAt(x, y, true);
    TBaseObject* target = on_cell ? on_cell->AsBaseObject() : nullptr;
    if (target && std::find(met.begin(), met.end(), target) == met.end()) {
      // Noted before the roll, so an actor that resisted is not rolled for again.
      met.push_back(target);
      // With nAntiMagic at 3, a roll of 2 is resisted and a roll of 3 strikes.
      if (IsProperTarget(target) && Random(10) >= target->nAntiMagic) {
        target->SendDelayMsg(this, RM_MAGSTRUCK, 0, power, 0, 0, "", kMagLineDelay);
        ++struck;
      }
    }
    // Tested after the strike, so the aimed cell is still hit and the line goes no farther.
    if (x == nTargetX && y == nTargetY) break;
    int32_t nx, ny;
    if (!PEnvir->StepPoint(x, y, GetNextDirection(x, y, nTargetX, nTargetY), 1, nx, ny)) break;
    x = nx;
    y = ny;
  }
  return struck;
}
