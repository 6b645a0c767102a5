// Closing, kicking and binding client sessions.
#include <exception>

#include "gate/gate_events.h"
#include "gate/gate_link.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

void GateLink::dispose_session(int gate_index, std::unique_ptr<TGateUserInfo>& session) {
  // A load still on its way would otherwise bind a player to nothing, or to a later client
  // that got the same socket number.
  if (session->PendingLoad && session->PlayerId == 0)
    if (GateEvents* events = gate_events()) events->LoadCancelled(gate_index, *session);
  session.reset();
}

void GateLink::close_session(int gate_index, TGateSlotInfo& gate, size_t index) {
  std::unique_ptr<TGateUserInfo>& session = gate.UserList[index];
  if (GateEvents* events = gate_events()) events->SessionClosed(gate_index, *session);
  try {
    dispose_session(gate_index, session);
    --gate.nUserCount;
  } catch (const std::exception&) {
    session.reset();
    MainOutMessage("[Exception] TRunSocket::CloseUser 4");
  }
}

void GateLink::close_user(int gate_index, int32_t socket, const int32_t* gate_session) {
  if (gate_index < 0 || gate_index >= kGateSlots) return;
  try {
    ScopedLock guard(lock_);
    TGateSlotInfo& gate = gates_[static_cast<size_t>(gate_index)];
    for (size_t i = 0; i < gate.UserList.size(); ++i) {
      const TGateUserInfo* s = gate.UserList[i].get();
      if (!s || s->nSocket != socket) continue;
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
        GateEvents* events = gate_events();
        if (s->PlayerId != 0 && events && events->HasPlayer(s->PlayerId)) {
          // The player is told why and leaves in its own turn, which tells the client to go.
          events->SessionKicked(g, *s);
        } else {
          // Nobody else would tell the client, which would wait for ever.
          SendKickToGate(g, s->nSocket, s->nGateSessionIdx);
        }
        step = 3;
        dispose_session(g, s);
        --gate.nUserCount;
        break;
      }
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TRunSocket::KickUser CheckCode: " + IntToStr(step));
    MainOutMessage(e.what());
  }
}

bool GateLink::BindSessionPlayer(int nGateIdx, int32_t nSocket, int32_t nGateSessionIdx, ObjectId PlayerId) {
  if (nGateIdx < 0 || nGateIdx >= kGateSlots || PlayerId == 0) return false;
  ScopedLock guard(lock_);
  TGateSlotInfo& gate = gates_[static_cast<size_t>(nGateIdx)];
  // The socket alone could name a later client's session once the gate reused the number.
  for (auto& s : gate.UserList) {
    if (!s || s->nSocket != nSocket || s->nGateSessionIdx != nGateSessionIdx) continue;
    s->PendingLoad = false;
    s->PlayerId = PlayerId;
    return true;
  }
  return false;
}
