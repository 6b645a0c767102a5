// Cutting a gate's byte stream into frames and acting on each: sessions opened and closed,
// alive checks, acknowledgements, and client data handed to the certification or the world.
#include <algorithm>
#include <cstring>
#include <exception>

#include "gate/gate_connection.h"
#include "gate/gate_events.h"
#include "gate/gate_link.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

void GateLink::ExecGateBuffers(int nGateIdx, TGateSlotInfo& Gate, const uint8_t* Data, size_t Len) {
  // Most chunks hold whole frames: they are cut where they lie, and only a cut-off tail is kept.
  std::string joined;
  const uint8_t* work = Data;
  size_t size = Len;
  if (!Gate.Buffer.empty()) {
    try {
      joined = std::move(Gate.Buffer);
      joined.append(reinterpret_cast<const char*>(Data), Len);
    } catch (const std::exception&) {
      MainOutLimited("gate frame failure", "[Exception] TRunSocket::ExecGateBuffers -> pBuffer");
      Gate.Buffer.clear();
      return;
    }
    work = reinterpret_cast<const uint8_t*>(joined.data());
    size = joined.size();
  }
  Gate.Buffer.clear();
  // A frame's handling may free this slot (a plug-in closing every gate); nothing of it is
  // touched afterwards then.
  const GateConnection* socket = Gate.Socket.get();
  size_t pos = 0;
  while (size - pos >= kGateHeaderSize) {
    const TGateMsgHeader header = ReadGateHeader(work + pos);
    if (!GateHeaderValid(header)) {
      ++pos;  // resynchronise on the next mark
      continue;
    }
    const size_t body_len = static_cast<size_t>(GateBodyLength(header));
    if (kGateHeaderSize + body_len > size - pos) break;  // the rest is still on its way
    const uint8_t* body = work + pos + kGateHeaderSize;
    // Past the frame before it is handled: a frame that fails is not met again.
    pos += kGateHeaderSize + body_len;
    Gate.boSpoken = true;
    try {
      ExecGateMsg(nGateIdx, Gate, header, body, body_len);
    } catch (...) {
      // Whatever escaped the frame's own handling (a plug-in's failure, say).
      MainOutLimited("gate frame failure", "[Exception] TRunSocket::ExecGateBuffers -> @pwork,ExecGateMsg ");
    }
    if (Gate.Socket.get() != socket || !Gate.boUsed) return;
  }
  if (pos < size) Gate.Buffer.assign(reinterpret_cast<const char*>(work + pos), size - pos);
}

TGateUserInfo* GateLink::find_session(TGateSlotInfo& gate, const TGateMsgHeader& header) {
  const int64_t index = header.nUserIdx;
  if (index >= 1 && index <= static_cast<int64_t>(gate.UserList.size())) {
    TGateUserInfo* s = gate.UserList[static_cast<size_t>(index - 1)].get();
    if (s && s->nSocket == header.nSocket) return s;
  }
  for (auto& s : gate.UserList)
    if (s && s->nSocket == header.nSocket) return s.get();
  return nullptr;
}

void GateLink::ExecGateMsg(int nGateIdx, TGateSlotInfo& Gate, const TGateMsgHeader& Header, const uint8_t* Body,
                           size_t BodyLen) {
  int step = 0;
  try {
    switch (Header.wIdent) {
      case GATE_OPEN_SESSION:
        step = 1;
        OpenSession(nGateIdx, Gate, Header, GateBodyText(Body, BodyLen));
        break;
      case GATE_CLOSE_SESSION:
        step = 2;
        CloseUser(nGateIdx, Header.nSocket);
        break;
      case GATE_ALIVE_CHECK:
        step = 3;
        Gate.boSendKeepAlive = true;
        break;
      case GATE_DATA: {
        step = 5;
        TGateUserInfo* session = find_session(Gate, Header);
        if (!session) break;
        GateEvents* events = gate_events();
        if (session->PlayerId != 0 && events && events->HasPlayer(session->PlayerId)) {
          step = 6;
          if (!session->boCertified || Header.nLength < static_cast<int32_t>(kDefMessageSize)) break;
          const TDefMessage msg = ReadDefMessage(Body);
          if (Header.nLength == static_cast<int32_t>(kDefMessageSize))
            events->ClientMessage(session->PlayerId, msg, {});
          else
            events->ClientMessage(session->PlayerId, msg,
                                  GateBodyText(Body + kDefMessageSize, BodyLen - kDefMessageSize));
        } else if (GetTickCount() - session->dwOpenTick < kCertifyTimeOut) {
          DoClientCertification(nGateIdx, *session, GateBodyText(Body, BodyLen), Header.nSocket);
        } else {
          const int32_t socket = session->nSocket;
          const int32_t gate_session = session->nGateSessionIdx;
          CloseUserSession(nGateIdx, socket, gate_session);
          SendKickToGate(nGateIdx, socket, gate_session);
        }
        break;
      }
      case GATE_ACKNOWLEDGE:
        step = 4;
        Gate.boSendBusy = false;
        Gate.nSendUnacked = 0;
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    MainOutLimited("gate frame failure", "[Exception] TRunSocket::ExecGateMsg " + IntToStr(step));
  }
}

void GateLink::OpenSession(int nGateIdx, TGateSlotInfo& Gate, const TGateMsgHeader& Header, std::string_view sAddr) {
  // One gate may not hold more sessions than the setting allows; the client is turned away.
  if (Gate.nUserCount >= Config.nGateUserLimit) {
    MainOutLimited("gate session refused (GateUserLimit)",
                   "gate " + IntToStr(nGateIdx) + ": session of socket " + IntToStr(Header.nSocket) + " refused: " +
                       IntToStr(Gate.nUserCount) + " sessions are open (GateUserLimit)");
    SendKickToGate(nGateIdx, Header.nSocket, Header.wGateSessionIdx);
    return;
  }
  auto session = std::make_unique<TGateUserInfo>();
  session->sClientAddr = gbk_cut_string(sAddr, kClientAddrMax);
  session->nSocket = Header.nSocket;
  session->nGateSessionIdx = Header.wGateSessionIdx;
  session->dwOpenTick = GetTickCount();
  Gate.dwCertifyCheckTick = std::min(Gate.dwCertifyCheckTick, session->dwOpenTick + kCertifyTimeOut);
  size_t index = Gate.UserList.size();
  for (size_t i = 0; i < Gate.UserList.size(); ++i) {
    if (!Gate.UserList[i]) {
      index = i;
      break;
    }
  }
  if (index == Gate.UserList.size()) Gate.UserList.push_back(nullptr);
  Gate.UserList[index] = std::move(session);
  ++Gate.nUserCount;
  SendSessionIndex(Gate, Header.nSocket, Header.wGateSessionIdx, static_cast<int32_t>(index + 1));
}

void GateLink::SendSessionIndex(TGateSlotInfo& Gate, int32_t nSocket, uint16_t wGateSessionIdx, int32_t nUserIdx) {
  write_frame(Gate, MakeGateFrame(GATE_SESSION_INDEX, nSocket, wGateSessionIdx, nUserIdx, 0, {}));
}

void GateLink::DoClientCertification(int nGateIdx, TGateUserInfo& Session, std::string_view sText, int32_t nSocket) {
  if (certification_) certification_(nGateIdx, Session, sText, nSocket);
}
