#pragma once
// Monsters that keep to their cell: those that hide in the ground, the hives, the big heart and
// the ball, with the exploding spider beside them. So far each is its constructor's defaults on
// the actor core's behaviour.
#include <cstdint>
#include <vector>

#include "actors/actor_ref.h"
#include "actors/animal_object.h"
#include "creatures/monsters.h"

class TStickMonster : public TAnimalObject {
public:
  TStickMonster();
  int32_t nComeOutRange = 4;
  int32_t nAttackRange = 4;
};

class TCentipedeKingMonster : public TStickMonster {
public:
  TCentipedeKingMonster();
  int64_t dwLastChangeTick = 0;
};

// The hives keep the brood they bred; the world engine owns the brood.
class TBeeQueen : public TAnimalObject {
public:
  TBeeQueen();
  std::vector<ActorRef> BroodList;
};

class TSpiderHouseMonster : public TAnimalObject {
public:
  TSpiderHouseMonster();
  std::vector<ActorRef> BroodList;
};

class TBigHeartMonster : public TAnimalObject {
public:
  TBigHeartMonster();
};

class TExplosionSpider : public TMonster {
public:
  TExplosionSpider();
  int64_t dwBirthTick = 0;
};

class TSoccerBall : public TAnimalObject {
public:
  TSoccerBall();
  int32_t nKickDistance = 0;
};
