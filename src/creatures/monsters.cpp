// The monster kinds as they are made: view range, view refresh interval, race and flags.
#include "creatures/monsters.h"

#include "platform/clock.h"
#include "platform/random.h"

namespace {

// Fills in the starting values of each monster kind. A base constructor runs before the derived
// one, so a kind assigns just what differs from the values it inherits, and the last assignment
// wins. A search interval of the form Random(n) + base is drawn per monster, which keeps monsters
// created together from searching in step.
constexpr uint8_t kStoneStatus = 1;

}  // namespace

TMonster::TMonster() {
  nViewRange = 6;
  dwSearchTime = Random(2000) + 3000;
  btRaceServer = RC_MONSTER;
  nRunTime = 250;
}

TChickenDeer::TChickenDeer() {
  nViewRange = 5;
  dwSearchTime = Random(2000) + 3000;
}

TATMonster::TATMonster() {
  nViewRange = 6;
  dwSearchTime = Random(1500) + 1500;
}

TScorpion::TScorpion() { boAnimal = 1; }

TSpitSpider::TSpitSpider() { boAnimal = 1; }

THighRiskSpider::THighRiskSpider() {
  boAnimal = 0;
  boUsePoison = 0;
}

TBigPoisionSpider::TBigPoisionSpider() { boAnimal = 0; }

TGasAttackMonster::TGasAttackMonster() { boAnimal = 1; }

TGasMothMonster::TGasMothMonster() { nViewRange = 7; }

// Keeps the search interval of 1500 to 2999 from TATMonster and boAnimal from TGasAttackMonster;
// the view range alone changes.
TGasDungMonster::TGasDungMonster() { nViewRange = 7; }

TCowMonster::TCowMonster() = default;

TMagCowMonster::TMagCowMonster() = default;

TCowKingMonster::TCowKingMonster() {
  dwSearchTime = Random(1500) + 500;
  boNoMagicDelay = 1;
  dwCheckTick = GetTickCount();
}

TLightingZombi::TLightingZombi() { dwSearchTime = Random(1500) + 1500; }

TDigOutZombi::TDigOutZombi() {
  nViewRange = 7;
  dwSearchTime = Random(1500) + 2500;
  btRaceServer = 95;
  boUnseen = 1;
}

TZilKinZombi::TZilKinZombi() {
  nViewRange = 6;
  dwSearchTime = Random(1500) + 2500;
  btRaceServer = 96;
  // Two in three get no revivals. The rest draw again for 1, 2 or 3, so each of those counts comes
  // up one time in nine.
  nRevivalsLeft = Random(3) == 0 ? Random(3) + 1 : 0;
}

TWhiteSkeleton::TWhiteSkeleton() {
  nViewRange = 6;
  btRaceServer = 100;
  boUnseen = 1;
  boEmergePending = 1;
}

TScultureMonster::TScultureMonster() {
  nViewRange = 7;
  dwSearchTime = Random(1500) + 1500;
  boStoneMode = 1;
  nCharStatusEx = kStoneStatus;
}

TScultureKingMonster::TScultureKingMonster() {
  nViewRange = 8;
  dwSearchTime = Random(1500) + 1500;
  boStoneMode = 1;
  nCharStatusEx = kStoneStatus;
  btDirection = 5;
}

TElfMonster::TElfMonster() {
  nViewRange = 6;
  boUnseen = 1;
  boNoTarget = 1;
  boEmergePending = 1;
}

TElfWarriorMonster::TElfWarriorMonster() {
  nViewRange = 6;
  boUnseen = 1;
  boEmergePending = 1;
}

TElectronicScolpionMon::TElectronicScolpionMon() { dwSearchTime = Random(1500) + 1500; }

TDualAxeMonster::TDualAxeMonster() {
  nViewRange = 5;
  dwSearchTime = 3000;
  btRaceServer = 87;
}

// The view range of 5 and the fixed search time of 3000 stay as TDualAxeMonster set them; the race
// and burst length are replaced.
TThornDarkMonster::TThornDarkMonster() {
  btRaceServer = 93;
  nThrowsPerBurst = 3;
}

TArcherMonster::TArcherMonster() {
  btRaceServer = 104;
  nThrowsPerBurst = 6;
}
