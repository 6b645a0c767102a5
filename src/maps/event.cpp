#include "maps/event.h"

#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/random.h"

TEvent::TEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type, int64_t continue_time, bool visible)
    : PEnvir(envir), nX(x), nY(y), nEventType(type), dwContinueTime(continue_time),
      nIdent(Identities().Register(ObjectKind::Event, this)) {
  dwOpenStartTick = GetTickCount();
  dwRunStart = dwOpenStartTick;
  if (envir && visible) {
    boVisible = envir->AddToMap(x, y, OS_EVENTOBJECT, this) != nullptr ? 1 : 0;
  }
}

TEvent::~TEvent() { Identities().Unregister(nIdent); }

void TEvent::Run() {
  // The lifetime rule; the owner's rules belong to the event manager's run.
  if (GetTickCount() - dwOpenStartTick > dwContinueTime) {
    boClosed = 1;
    Close();
  }
}

void TEvent::Close() {
  dwCloseTick = GetTickCount();
  if (boVisible) {
    boVisible = 0;
    if (PEnvir) PEnvir->DeleteFromMap(nX, nY, OS_EVENTOBJECT, this);
  }
  PEnvir = nullptr;
}

TSafeEvent::TSafeEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type)
    : TEvent(envir, x, y, type, GetTickCount(), true) {}

void TSafeEvent::Run() {
  dwOpenStartTick = GetTickCount();
  TEvent::Run();
}

TStoneMineEvent::TStoneMineEvent(TEnvirnoment* envir, int32_t x, int32_t y, int32_t type)
    : TEvent(envir, x, y, type, 0, false) {
  if (envir) registered = envir->AddToMapMineEvent(x, y, OS_EVENTOBJECT, this) != nullptr;
  boVisible = 0;
  boActive = 0;
  nMineCount = Random(200);
  nAddStoneCount = Random(80);
  dwAddStoneMineTick = GetTickCount();
}

void TStoneMineEvent::RefillOre() {
  nMineCount = nAddStoneCount;
  dwAddStoneMineTick = GetTickCount();
}
