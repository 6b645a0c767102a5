// The player-like monster's creation, the notices it takes itself, its reaction to a hit, its
// drops at death, and how it moves: to a point, or wandering.
#include "creatures/play_monster.h"

#include <algorithm>
#include <cstdlib>

#include "actors/animal_object.h"
#include "creatures/companion_items.h"
#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Prepares a player-like monster and moves it. Construction sets timers and defaults; InitSetup
// then loads the setup and records which magics are known, which the fighting code reads later.
// The destination in nTargetX and nTargetY is shared with the casting code, and -1 means there is
// none. StepToTargetXY makes one move per call, so a longer trip needs repeated calls.
constexpr int kAIStepTime = 300;
constexpr int kRestAfterSteps = 10;
constexpr int32_t kRunFrom = 3;
constexpr int kBlockedTurns = 8;

bool knows(const TBaseObject& m, int id) { return m.HasMagic(id); }

// Gives the id itself or 0, so a wMag field serves both as a test for knowing the magic and as the
// id to cast.
int16_t id_if_known(const TBaseObject& m, int id) { return knows(m, id) ? static_cast<int16_t>(id) : 0; }

}  // namespace

TPlayMonster::TPlayMonster() {
  const int64_t now = GetTickCount();
  btRaceServer = RC_PLAYMOSTER;
  nViewRange = 10;
  nRunTime = 250;
  nActorKind = kSlaveKindCopy;
  // Gives 1000, 1500, 2000 or 2500.
  dwWalkIntervalTime = Random(4) * 500 + 1000;
  // Set back by up to 3 seconds, so monsters made at the same moment do not strike and think in
  // unison.
  dwHitTick = now - Random(3000);
  dwThinkTick = now - Random(3000);
  nWalkSpeed = kAIStepTime;
  nThinkCount = kRestAfterSteps;
  dwRestTime = 0;
}

void TPlayMonster::InitSetup() {
  // Must come first: the lookups below ask for magics that the setup provides.
  LoadPlayMonsterSetup();
  wMag11 = id_if_known(*this, 11);
  wMag24 = id_if_known(*this, 24);
  wMag33 = id_if_known(*this, 33);
  wMag47 = id_if_known(*this, 47);
  wMag31 = id_if_known(*this, 31);
  wMag6 = id_if_known(*this, 6);
  wMag13 = id_if_known(*this, 13);
  wMag15 = id_if_known(*this, 15);
  wMag29 = id_if_known(*this, 29);
  wMag38 = id_if_known(*this, 38);
  wMag26 = id_if_known(*this, 26);
  wMag12 = id_if_known(*this, 12);
  wMag25 = id_if_known(*this, 25);
  if (btJob == 1 && !wMag11 && !wMag24 && !wMag33 && !wMag47) boMagicReady = 0;
  if (btJob == 2 && !wMag6 && !wMag13 && !wMag38) boMagicReady = 0;
}

bool TPlayMonster::SetUseItem(const TUserItem& UserItem, int nSlot) {
  if (nSlot < 0 || nSlot >= kUseItemCount) return false;
  UseItems[nSlot] = UserItem;
  return true;
}

void TPlayMonster::DropUseItems(TBaseObject* BaseObject) {
  // The constructor sets this kind, so a monster drops worn items only after its kind has been
  // changed.
  if (nActorKind == kSlaveKindCopy) return;
  TBaseObject::DropUseItems(BaseObject);
}

bool TPlayMonster::Operate(TProcessMessage& ProcessMsg) {
  return TakeOwnStruckNotice(*this, ProcessMsg) || TBaseObject::Operate(ProcessMsg);
}

void TPlayMonster::OnStruck(TBaseObject* AttackBaseObject) { StruckLikeAnAnimal(*this, AttackBaseObject); }

void TPlayMonster::Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) {
  AttackDir(TargeTBaseObject, static_cast<uint16_t>(wHitMode), nDir);
}

void TPlayMonster::DelTargetCreat() {
  TBaseObject::DelTargetCreat();
  // Without this reset UseMagic would compare the next target with a stale destination.
  nTargetX = -1;
  nTargetY = -1;
}

void TPlayMonster::SetTargetXY(int32_t nX, int32_t nY) {
  nTargetX = nX;
  nTargetY = nY;
}

void TPlayMonster::StepToTargetXY(int32_t nX, int32_t nY) {
  if (nCurrX == nX && nCurrY == nY) return;
  dwWalkTick = GetTickCount();
  int dir = DirectionToward(nCurrX, nCurrY, nX, nY);
  if ((std::abs(nX - nCurrX) >= kRunFrom || std::abs(nY - nCurrY) >= kRunFrom) && RunTo(static_cast<uint8_t>(dir)))
    return;
  const int32_t old_x = nCurrX, old_y = nCurrY;
  WalkTo(static_cast<uint8_t>(dir), false);
  // One draw decides which way a blocked monster turns: clockwise two times in three.
  const bool clockwise = Random(3) != 0;
  for (int i = 0; i < kBlockedTurns && nCurrX == old_x && nCurrY == old_y; ++i) {
    // Adding 7 modulo 8 is one turn back without going negative: from 0, clockwise gives 1 and the
    // other way 7. Eight turns cover the full circle.
    dir = clockwise ? (dir + 1) % 8 : (dir + 7) % 8;
    WalkTo(static_cast<uint8_t>(dir), false);
  }
}

void TPlayMonster::Wander() {
  // One call in 20 does something: on average 1 in 80 turns and 3 in 80 walk ahead.
  if (Random(20) != 0) return;
  if (Random(4) == 0)
    TurnTo(static_cast<uint8_t>(Random(8)));
  else
    WalkTo(btDirection, false);
}
