// The player's side of leaving the world: the turn's leaving step, and leaving the map when the
// engine removes the ghost.
#include <exception>
#include <string>

#include "platform/clock.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/server_state.h"

void TPlayObject::Run() {
  if (ServerClosing) {
    boForceClose = 1;
    boTriggerOffline = 0;
    boOffLineMode = 0;
    boAutoExp = 0;
  }
  try {
    const int64_t start = GetTickCount();
    TProcessMessage msg;
    while (GetTickCount() - start < Config.nHumanGetMsgTimeLimit && TakeMessage(msg))
      if (!Operate(msg)) break;
    if (leaving()) {
      if (boLeaveToPoint) {
        sLeavePointMap = sMapName.view();
        nLeavePointX = nCurrX;
        nLeavePointY = nCurrY;
      }
      if (!boOffLineMode) MakeGhost();
      if (boKicked) SendDefMessage(SM_OUTOFCONNECTION, 0, 0, 0, 0, {});
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::Run -> Operate 2 # " + sCharName.str());
    MainOutMessage(e.what());
  }
  TAnimalObject::Run();
}

void TPlayObject::Finalize() {
  // A player that never logged on was never put on a cell.
  if (boLogonDone && PEnvir) DisappearFromMap();
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
  TAnimalObject::Finalize();
}
