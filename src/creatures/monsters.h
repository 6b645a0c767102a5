#pragma once
// The monster family that thinks in the common loop of TMonster, and its kinds. So far each class
// is its constructor's defaults on the actor core's behaviour: what they do of their own (targets,
// attacks, wandering, emerging, the burst throwers and the rest) comes with the monsters' turn.
#include <cstdint>
#include <vector>

#include "actors/actor_ref.h"
#include "actors/animal_object.h"

class TMonster : public TAnimalObject {
public:
  TMonster();

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  uint8_t boEmergePending = 0;  // hidden until its first turn shows it
};

class TChickenDeer : public TMonster {
public:
  TChickenDeer();
};

class TATMonster : public TMonster {
public:
  TATMonster();
};

class TSlowATMonster : public TATMonster {};

class TScorpion : public TATMonster {
public:
  TScorpion();
};

class TSpitSpider : public TATMonster {
public:
  TSpitSpider();
  uint8_t boUsePoison = 1;
};

class THighRiskSpider : public TSpitSpider {
public:
  THighRiskSpider();
};

class TBigPoisionSpider : public TSpitSpider {
public:
  TBigPoisionSpider();
};

class TGasAttackMonster : public TATMonster {
public:
  TGasAttackMonster();
};

class TGasMothMonster : public TGasAttackMonster {
public:
  TGasMothMonster();
};

class TGasDungMonster : public TGasAttackMonster {
public:
  TGasDungMonster();
};

class TCowMonster : public TATMonster {
public:
  TCowMonster();
};

class TMagCowMonster : public TATMonster {
public:
  TMagCowMonster();
};

class TCowKingMonster : public TATMonster {
public:
  TCowKingMonster();
  int64_t dwCheckTick = 0;
  int32_t nRageStage = 0;
  uint8_t boGathering = 0, boRaging = 0;
  int64_t dwGatherTick = 0, dwRageTick = 0;
  int32_t nSavedAttackTime = 0, nSavedWalkTime = 0;
};

class TLightingZombi : public TMonster {
public:
  TLightingZombi();
};

class TDigOutZombi : public TMonster {
public:
  TDigOutZombi();
};

class TZilKinZombi : public TATMonster {
public:
  TZilKinZombi();
  int64_t dwDeathTick2 = 0;
  int32_t nRevivalsLeft = 0;
  int64_t dwRevivalDelay = 0;
};

class TWhiteSkeleton : public TATMonster {
public:
  TWhiteSkeleton();
};

class TScultureMonster : public TMonster {
public:
  TScultureMonster();
};

class TScultureKingMonster : public TMonster {
public:
  TScultureKingMonster();
  int32_t nSummonStock = 5;
  std::vector<ActorRef> MinionList;  // the world engine owns the minions
};

class TElfMonster : public TMonster {
public:
  TElfMonster();
};

class TElfWarriorMonster : public TSpitSpider {
public:
  TElfWarriorMonster();
  int64_t dwCalmSinceTick = 0;
};

class TElectronicScolpionMon : public TMonster {
public:
  TElectronicScolpionMon();
  uint8_t boWounded = 0;
};

class TDualAxeMonster : public TMonster {
public:
  TDualAxeMonster();
  int32_t nThrowsMade = 0;
  int32_t nThrowsPerBurst = 2;
};

class TThornDarkMonster : public TDualAxeMonster {
public:
  TThornDarkMonster();
};

class TArcherMonster : public TDualAxeMonster {
public:
  TArcherMonster();
};
