#pragma once
// The monster family that thinks in the common loop of TMonster, and its kinds: the aggressive
// searchers, the spitters and gas breathers, the cows and their king, the undead, the statues, the
// elves, the drainer and the throwers.
#include <cstdint>
#include <string_view>
#include <vector>

#include "actors/actor_ref.h"
#include "actors/animal_object.h"

class TMonster : public TAnimalObject {
public:
  TMonster();

  // The monster's thinking turn: crowding, rest, the target, following its master, fleeing,
  // walking; then the actor's upkeep.
  void Run() override;
  // What the monster does about its target on a think; true when that was the whole think (it
  // stood by the target), false when it still walks.
  virtual bool AttackTarget();
  // A monster of that name on this one's cell that takes over the source's master, slave levels,
  // abilities, statuses, target and attacker and its direction; none when it cannot be made.
  TBaseObject* MakeClone(std::string_view sName, TBaseObject* Source);

  int64_t dwCrowdCheckTick = 0;
  uint8_t boCrowded = 0;
  uint8_t boEmergePending = 0;  // hidden until its first turn shows it

protected:
  // A ghost, the dead, the hidden, stone and the paralysed do not think.
  bool inert() const;
};

// Flees the nearest actor it could be hunted by.
class TChickenDeer : public TMonster {
public:
  TChickenDeer();
  void Run() override;
};

// Looks for targets by itself.
class TATMonster : public TMonster {
public:
  TATMonster();
  void Run() override;
};

class TSlowATMonster : public TATMonster {};

class TScorpion : public TATMonster {
public:
  TScorpion();
};

// Spits along a line of two cells.
class TSpitSpider : public TATMonster {
public:
  TSpitSpider();
  bool AttackTarget() override;
  uint8_t boUsePoison = 1;

protected:
  void Spit(uint8_t btDir);
};

class THighRiskSpider : public TSpitSpider {
public:
  THighRiskSpider();
};

class TBigPoisionSpider : public TSpitSpider {
public:
  TBigPoisionSpider();
};

// Breathes on the actor in front of it, which may be paralysed.
class TGasAttackMonster : public TATMonster {
public:
  TGasAttackMonster();
  bool AttackTarget() override;
  // The actor it struck, or none.
  virtual TBaseObject* GasAttack(uint8_t btDir);
};

class TGasMothMonster : public TGasAttackMonster {
public:
  TGasMothMonster();
  void Run() override;
  TBaseObject* GasAttack(uint8_t btDir) override;
};

class TGasDungMonster : public TGasAttackMonster {
public:
  TGasDungMonster();
};

class TCowMonster : public TATMonster {
public:
  TCowMonster();
};

// Strikes the actor in front of it with magic.
class TMagCowMonster : public TATMonster {
public:
  TMagCowMonster();
  bool AttackTarget() override;
};

// Jumps out of a ring of blockers and rages as its HP falls.
class TCowKingMonster : public TATMonster {
public:
  TCowKingMonster();
  bool Initialize() override;
  void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) override;
  void Run() override;
  // 7 - HP / (maximum HP / 7); 0 while the maximum is below 7.
  int32_t RageStageNow() const;

  int64_t dwCheckTick = 0;
  int32_t nRageStage = 0;
  uint8_t boGathering = 0, boRaging = 0;
  int64_t dwGatherTick = 0, dwRageTick = 0;
  int32_t nSavedAttackTime = 0, nSavedWalkTime = 0;

private:
  // True when it jumped (which ends its turn).
  bool jump_out_of_ring();
  void change_rage(int64_t now);
};

// Keeps its distance and casts lightning along a line.
class TLightingZombi : public TMonster {
public:
  TLightingZombi();
  void Run() override;
};

// Waits in the ground and digs out when someone comes near.
class TDigOutZombi : public TMonster {
public:
  TDigOutZombi();
  void Run() override;
};

// Comes back from death a few times, weaker each time.
class TZilKinZombi : public TATMonster {
public:
  TZilKinZombi();
  void Die() override;
  void Run() override;
  int64_t dwDeathTick2 = 0;
  int32_t nRevivalsLeft = 0;
  int64_t dwRevivalDelay = 0;
};

// The summoned skeleton: quicker with its slave level.
class TWhiteSkeleton : public TATMonster {
public:
  TWhiteSkeleton();
  void RecalcAbility() override;
  void Run() override;
};

// A statue that wakes, with the statues around it, when someone comes near.
class TScultureMonster : public TMonster {
public:
  TScultureMonster();
  void Run() override;
  // Out of stone: shown as a monster again.
  void Wake();
};

// The statue king: wakes alone and summons waves of minions while it is hurt.
class TScultureKingMonster : public TMonster {
public:
  TScultureKingMonster();
  void Attack(TBaseObject* TargeTBaseObject, uint8_t nDir) override;
  void Run() override;
  int32_t nSummonStock = 5;
  std::vector<ActorRef> MinionList;  // the world engine owns the minions

private:
  void summon_wave();
};

// The summoned elf: turns into its warrior form when there is a fight.
class TElfMonster : public TMonster {
public:
  TElfMonster();
  void RecalcAbility() override;
  void Run() override;
};

// The elf's fighting form: turns back once all is calm for a minute.
class TElfWarriorMonster : public TSpitSpider {
public:
  TElfWarriorMonster();
  void RecalcAbility() override;
  void Run() override;
  int64_t dwCalmSinceTick = 0;
};

// Drains the life of its target when hurt or at two cells.
class TElectronicScolpionMon : public TMonster {
public:
  TElectronicScolpionMon();
  void Run() override;
  uint8_t boWounded = 0;
};

// Throws at targets up to 7 cells away in bursts, and backs off from those that come near.
class TDualAxeMonster : public TMonster {
public:
  TDualAxeMonster();
  void Run() override;
  bool AttackTarget() override;
  int32_t nThrowsMade = 0;
  int32_t nThrowsPerBurst = 2;

private:
  void throw_at(TBaseObject& target);
};

class TThornDarkMonster : public TDualAxeMonster {
public:
  TThornDarkMonster();
};

class TArcherMonster : public TDualAxeMonster {
public:
  TArcherMonster();
};
