// The player's side of entering and leaving the world: the login-notice phase, the first turn
// that puts the player on its map, and leaving the map when the engine removes the ghost.
#include <exception>
#include <string>

#include "platform/clock.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/notice_manager.h"
#include "shared/server_state.h"

namespace {

constexpr int64_t kNoticeTimeOut = 30000;
constexpr int32_t kNoticeId = 2000;

}  // namespace

void TPlayObject::SendNotice() {
  TStringList lines;
  if (NoticeManager) NoticeManager->GetNoticeText("Notice", lines);
  std::string text;
  for (int i = 0; i < lines.Count(); ++i) text += lines[i] + " \x1b";
  SendDefMessage(SM_SENDNOTICE, kNoticeId, 0, 0, 0, text);
}

void TPlayObject::RunNotice() {
  try {
    if (leaving()) {
      if (boKicked) SendDefMessage(SM_OUTOFCONNECTION, 0, 0, 0, 0, {});
      MakeGhost();
      return;
    }
    if (!boNoticeShown) {
      SendNotice();
      boNoticeShown = 1;
      dwNoticeTick = GetTickCount();
      return;
    }
    if (GetTickCount() - dwNoticeTick > kNoticeTimeOut) boForceClose = 1;
    // Until the player is in the world nothing else is for it.
    TProcessMessage msg;
    while (TakeMessage(msg)) {
      if (msg.wIdent != CM_LOGINNOTICEOK || !msg.boFromClient) continue;
      boNoticeConfirmed = 1;
      dwClientTick = static_cast<uint32_t>(msg.nParam1);
      SysMsg(std::to_string(dwClientTick), mcRed, mtNotice);
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TPlayObject::RunNotice");
  }
}

void TPlayObject::UserLogon() {
  try {
    dLogonTime = Now();
    dwLogonTick = GetTickCount();
    Initialize();
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::UserLogon");
    MainOutMessage(e.what());
  }
}

void TPlayObject::Finalize() {
  // A player that never logged on was never put on a cell.
  if (boLogonDone && PEnvir) DisappearFromMap();
  if (auto* owner = dynamic_cast<TPlayObject*>(GroupOwner.get())) owner->LeaveGroup(this);
  TAnimalObject::Finalize();
}
