#pragma once
// A timed effect that occupies one cell of a map. Visible events are registered on their cell as
// kind 3; ore deposits sit inside the rock of mining maps and belong to their cell. The event
// manager that runs, closes and frees the others is built on top of this class.
#include <cstdint>

#include "shared/identity.h"

class TEnvirnoment;

class TEvent {
public:
  // Registers the event on its cell when a map is given and visible is set.
  TEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time, bool visible);
  virtual ~TEvent();
  TEvent(const TEvent&) = delete;
  TEvent& operator=(const TEvent&) = delete;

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

// The fire ring around a safe zone: its lifetime is renewed on every run, so it never closes.
class TSafeEvent : public TEvent {
public:
  TSafeEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type);
  void Run() override;
};

// An ore deposit inside a wall or blocked cell of a mining map; never run.
class TStoneMineEvent : public TEvent {
public:
  TStoneMineEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type);
  void RefillOre();

  int32_t nMineCount = 0;
  int32_t nAddStoneCount = 0;
  int64_t dwAddStoneMineTick = 0;
  bool registered = false;  // the cell took it (only rock cells do)
};
