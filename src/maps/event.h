#pragma once
// A timed effect that occupies one cell of a map: a hole left by a digging monster, a pile of
// stones left by mining, a holy curtain, a burning ground, a flower, the fire ring around a safe
// zone, or an ore deposit inside the rock of a mining map. Visible events are registered on their
// cell as kind 3. Ore deposits belong to their cell; the event manager runs, closes and frees the
// others.
#include <cstdint>

#include "shared/identity.h"

class MapActor;
class TEnvirnoment;

// The event types the makers use.
enum : int32_t {
  ET_DIGOUT = 1,
  ET_PILESTONES = 3,
  ET_HOLYCURTAIN = 4,
  ET_FIRE = 5,
  ET_DIGOUT2 = 6,
  ET_STONEMINE = 11,  // also a flower's type: tell the two apart by their class
};

class TEvent {
public:
  // Registers the event on its cell when a map is given and visible is set. It is not run until
  // its maker hands it to the event manager.
  TEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time, bool visible);
  virtual ~TEvent();
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

  // Closes the event once its lifetime is over or a fire's owner has left its map; forgets an
  // owner that died or left the world.
  virtual void Run();
  // Found again through the identity registry (kind Event) by whoever remembers the event.
  ObjectId Ident() const { return nIdent; }
  // Takes the event off its cell and forgets the map.
  void Close();

  TEnvirnoment* PEnvir = nullptr;
  int32_t nX = 0;
  int32_t nY = 0;
  int32_t nEventType = 0;
  int32_t nEventParam = 0;
  int64_t dwOpenStartTick = 0;
  int64_t dwContinueTime = 0;
  int64_t dwCloseTick = 0;
  uint8_t boClosed = 0;
  int32_t nDamage = 0;
  uint32_t OwnBaseObject = 0;  // identity of the actor that made it; 0 for none
  int64_t dwRunStart = 0;
  int64_t dwRunTick = 500;
  uint8_t boVisible = 0;
  uint8_t boActive = 1;

private:
  const ObjectId nIdent;
};

// An ore deposit inside a wall or blocked cell of a mining map; never run.
class TStoneMineEvent : public TEvent {
public:
  TStoneMineEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type);
  // The ore comes back to its refill amount.
  void RefillOre();

  int32_t nMineCount = 0;
  int32_t nAddStoneCount = 0;
  int64_t dwAddStoneMineTick = 0;
  bool registered = false;  // the cell took it (only rock cells do)
};

// The stones mining leaves on the miner's cell; each successful dig there adds to the pile.
class TPileStones : public TEvent {
public:
  static constexpr int32_t kMaxLevel = 5;
  TPileStones(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time);
  void AddStone();
};

class THolyCurtainEvent : public TEvent {
public:
  THolyCurtainEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time);
};

// The fire ring around a safe zone: its lifetime is renewed on every run, so it never closes.
class TSafeEvent : public TEvent {
public:
  TSafeEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type);
  void Run() override;
};

class TFlowerEvent : public TEvent {
public:
  TFlowerEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time);
};

// A burning ground on its owner's map: it burns the actors on its cell that the owner may harm,
// at once on its first run and then at most every 3000 ms.
class TFireBurnEvent : public TEvent {
public:
  static constexpr int64_t kBurnInterval = 3000;
  TFireBurnEvent(MapActor* owner, int32_t x, int32_t y, int32_t type, int64_t continue_time, int32_t damage);
  // On a map the owner need not stand on.
  TFireBurnEvent(MapActor* owner, TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time,
                 int32_t damage);
  void Run() override;

  int64_t dwBurnTick = 0;
};
