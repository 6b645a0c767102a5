#pragma once
// Monsters that keep to their cell: those that hide in the ground, the hives, the big heart and
// the ball, with the exploding spider beside them.
#include <cstdint>
#include <vector>

#include "actors/actor_ref.h"
#include "actors/animal_object.h"
#include "creatures/monsters.h"

// Waits in the ground and comes out to fight whoever comes near.
class TStickMonster : public TAnimalObject {
public:
  TStickMonster();
  void Run() override;
  // Strikes an adjacent target; true when it stood by the target.
  virtual bool AttackTarget();
  // Comes out for the first actor it notices closer than the come-out range.
  virtual void CheckComeOut();
  virtual void ComeOut();
  // Back into the ground, forgetting what it saw.
  virtual void ComeDown();
  int32_t nComeOutRange = 4;
  int32_t nAttackRange = 4;
};

// Strikes and poisons everyone around it, and keeps in or out of the ground for a while.
class TCentipedeKingMonster : public TStickMonster {
public:
  TCentipedeKingMonster();
  void Run() override;
  bool AttackTarget() override;
  void ComeOut() override;
  int64_t dwLastChangeTick = 0;
};

// The hives keep the brood they bred; the world engine owns the brood.
class TBeeQueen : public TAnimalObject {
public:
  TBeeQueen();
  bool Operate(TProcessMessage& ProcessMsg) override;
  void Run() override;
  std::vector<ActorRef> BroodList;
};

class TSpiderHouseMonster : public TAnimalObject {
public:
  TSpiderHouseMonster();
  bool Operate(TProcessMessage& ProcessMsg) override;
  void Run() override;
  std::vector<ActorRef> BroodList;
};

// Strikes everyone in its wide view.
class TBigHeartMonster : public TAnimalObject {
public:
  TBigHeartMonster();
  void Run() override;
  virtual bool AttackTarget();
};

// Explodes beside its target, or by itself a minute after its birth.
class TExplosionSpider : public TMonster {
public:
  TExplosionSpider();
  void Run() override;
  bool AttackTarget() override;
  int64_t dwBirthTick = 0;

private:
  void explode();
};

// Rolls when kicked, rebounding from what it cannot roll over.
class TSoccerBall : public TAnimalObject {
public:
  TSoccerBall();
  void Run() override;
  // The ball rolls the way the kicker faces, further the more kicks it has left (20 cells at most).
  void Kick(TBaseObject* Kicker);
  int32_t nKickDistance = 0;
};
