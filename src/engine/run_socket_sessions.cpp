// Closing, kicking and binding client sessions.
#include <exception>

#include "engine/run_socket.h"
#include "engine/server_links.h"
#include "engine/user_engine.h"
#include "links/front_engine.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

// Asks for a soft close and ends offline mode, so the player does not stay behind without its
// gate. The login server is told only if no close was sent for this session before.
void GateLink::leave_with_gate(TPlayObject& player, const TGateUserInfo& session) {
  player.boSoftClose = 1;
  player.boOffLineMode = 0;
  if (!player.boSessionClosedSent && FrmIDSoc) FrmIDSoc->SendSessionClosed(session.sAccount, session.nSessionNo);
}

// Empties the slot but leaves it in UserList, so the positions of the other sessions do not shift;
// this is why the walks test for null. The callers lower nUserCount themselves.
void GateLink::dispose_session(int gate_index, std::unique_ptr<TGateUserInfo>& session) {
  // A load still on its way would otherwise bind a player to nothing, or to a later client
  // that got the same socket number.
  if (session->PendingLoad && session->Player.empty() && FrontEngine)
    FrontEngine->CancelLoad(gate_index, session->nSocket, session->nGateSessionIdx);
  session.reset();
}

// The caller holds lock_ and passes the index of a filled slot. The player is only marked here,
// not freed.
void GateLink::close_session(int gate_index, TGateSlotInfo& gate, size_t index) {
  std::unique_ptr<TGateUserInfo>& session = gate.UserList[index];
  if (auto* player = static_cast<TPlayObject*>(session->Player.get())) {
    try {
      player->boForceClose = 1;
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TRunSocket::CloseUser 2");
    }
    try {
      // For a player still live only boForceClose is set; the close is reported from here when the
      // player is already a ghost.
      if (player->boGhost && !player->boSessionClosedSent && FrmIDSoc)
        FrmIDSoc->SendSessionClosed(session->sAccount, session->nSessionNo);
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TRunSocket::CloseUser 3");
    }
  }
  // Each step has its own try block, so a failure while marking the player or reporting the close
  // does not keep the slot occupied.
  try {
    dispose_session(gate_index, session);
    --gate.nUserCount;
  } catch (const std::exception&) {
    session.reset();
    MainOutMessage("[Exception] TRunSocket::CloseUser 4");
  }
}

// A null gate_session matches on the socket number alone. Only the first match is closed, and an
// index outside the gate table is ignored.
void GateLink::close_user(int gate_index, int32_t socket, const int32_t* gate_session) {
  if (gate_index < 0 || gate_index >= kGateSlots) return;
  try {
    ScopedLock guard(lock_);
    TGateSlotInfo& gate = gates_[static_cast<size_t>(gate_index)];
    for (size_t i = 0; i < gate.UserList.size(); ++i) {
      const TGateUserInfo* s = gate.UserList[i].get();
      if (!s || s->nSocket != socket) continue;
      // With two slots on socket 7, gate sessions 3 and 4, a request for 7 and 4 passes over the
      // first slot and closes the second.
      if (gate_session && s->nGateSessionIdx != *gate_session) continue;
      close_session(gate_index, gate, i);
      break;
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TRunSocket::CloseUser 0");
  }
}

void GateLink::CloseUser(int nGateIdx, int32_t nSocket) { close_user(nGateIdx, nSocket, nullptr); }

void GateLink::CloseUserSession(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx) {
  close_user(nGateIdx, nSocket, &nGateSessionIdx);
}

// Takes the lock anew for each gate, so other threads can get in between gates. The step number
// goes to the log on a failure: 1 searching, 2 session found, 3 player marked and the session
// being released.
void GateLink::KickUser(std::string_view sAccount, int32_t nSessionNo) {
  int step = 0;
  try {
    for (int g = 0; g < kGateSlots; ++g) {
      ScopedLock guard(lock_);
      TGateSlotInfo& gate = gates_[static_cast<size_t>(g)];
      if (!gate.boUsed) continue;
      step = 1;
      for (size_t i = 0; i < gate.UserList.size(); ++i) {
        std::unique_ptr<TGateUserInfo>& s = gate.UserList[i];
        // Only a session the login server granted is its to cancel, and only by both names: an
        // empty account or number 0 would otherwise hit the sessions still certifying.
        if (!s || !s->boCertified || s->sAccount != sAccount || s->nSessionNo != nSessionNo) continue;
        step = 2;
        if (auto* player = static_cast<TPlayObject*>(s->Player.get())) {
          player->SysMsg("当前登录帐号正在其它位置登录，本机已被强行离线！！！"_gbk, mcRed, mtHint);
          // Unlike close_session, this sets the soft close too and clears offline mode, so the
          // kicked character does not remain as an offline player.
          player->boSoftClose = 1;
          player->boForceClose = 1;
          player->boOffLineMode = 0;
        }
        step = 3;
        dispose_session(g, s);
        --gate.nUserCount;
        // Leaves only the slot loop: at most one session is closed per gate, and the remaining
        // gates are still searched.
        break;
      }
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TRunSocket::KickUser CheckCode: " + IntToStr(step));
    MainOutMessage(e.what());
  }
}

// When no slot matches both the socket and the player's gate session, for example because the
// client has gone meanwhile, nothing is bound and the caller is not told.
void GateLink::BindSessionPlayer(int nGateIdx, int32_t nSocket, TPlayObject* PlayObject) {
  if (nGateIdx < 0 || nGateIdx >= kGateSlots || !PlayObject) return;
  ScopedLock guard(lock_);
  TGateSlotInfo& gate = gates_[static_cast<size_t>(nGateIdx)];
  // The socket alone could name a later client's session once the gate reused the number.
  for (auto& s : gate.UserList) {
    if (!s || s->nSocket != nSocket || s->nGateSessionIdx != PlayObject->wGateSessionIdx) continue;
    // The load has arrived, so a later dispose_session has nothing left to cancel.
    s->PendingLoad = false;
    s->OwnerEngine = UserEngine;
    s->Player = PlayObject;
    return;
  }
}
