#pragma once
// The classes the engine makes by race (monsters, guards, castle units, the training dummy and the
// player-like monster) and the hero live in the libraries above the engine. Each of those
// libraries installs a maker for its classes at start-up; a class without a maker makes nothing,
// as a race without a class does. The few things the engine asks of a made player-like monster,
// hero or NPC go through the small interfaces below, which those classes implement.
#include <cstdint>

class TBaseObject;
struct THumanRcd;
struct TUserItem;

enum class TActorClass : uint8_t {
  SuperGuard,
  ArcherPolice,
  Monster,
  ChickenDeer,
  ATMonster,
  SpitSpider,
  SlowATMonster,
  Scorpion,
  StickMonster,
  DualAxeMonster,
  GasAttackMonster,
  MagCowMonster,
  CowKingMonster,
  ThornDarkMonster,
  LightingZombi,
  DigOutZombi,
  ZilKinZombi,
  CowMonster,
  WhiteSkeleton,
  ScultureMonster,
  ScultureKingMonster,
  BeeQueen,
  ArcherMonster,
  GasMothMonster,
  GasDungMonster,
  CentipedeKingMonster,
  CastleDoor,
  WallStructure,
  ArcherGuard,
  ElfMonster,
  ElfWarriorMonster,
  BigHeartMonster,
  SpiderHouseMonster,
  ExplosionSpider,
  HighRiskSpider,
  BigPoisionSpider,
  SoccerBall,
  PlayMonster,
  ElectronicScolpionMon,
  Trainer,
  HeroObject,
  Count
};

using TActorMaker = TBaseObject* (*)();

// nullptr takes the maker away.
void SetActorMaker(TActorClass cls, TActorMaker maker);
// A new object of the class, or nullptr while no maker is installed.
TBaseObject* MakeActorOfClass(TActorClass cls);
bool HasActorMaker(TActorClass cls);

// A player-like monster: its own set-up after its abilities were given, and a worn item.
class TPlayMonsterSetup {
public:
  virtual void InitSetup() = 0;
  // Wears a copy of the item in slot 0 to 12; false for another slot.
  virtual bool SetUseItem(const TUserItem& UserItem, int nSlot) = 0;

protected:
  ~TPlayMonsterSetup() = default;
};

// A hero being filled from its record.
class THeroSetup {
public:
  // The hero's own fields of its record (its mode and the like).
  virtual void TakeHeroRecord(const THumanRcd& HumanRcd) = 0;
  // The record was a new one: its starting items are given when it logs in.
  virtual void MarkNewHero() = 0;
  virtual void RecalcBagSize() = 0;

protected:
  ~THeroSetup() = default;
};

// An NPC or merchant placed at start-up and reloaded on command.
class TNpcSetup {
public:
  // A map-quest NPC has no map position and is kept although it could not be placed.
  virtual bool IsHiddenNpc() const = 0;
  virtual void LoadNpcScript() = 0;
  // A merchant's script and its goods, prices and upgrades.
  virtual void LoadMarketScript() = 0;
  virtual void LoadNpcData() = 0;
  // Drops the scripts, before they are loaded again.
  virtual void ClearScript() = 0;
  // Empties a merchant's goods and prices (and saves them so); nothing for other NPCs.
  virtual void ClearData() = 0;

protected:
  ~TNpcSetup() = default;
};
