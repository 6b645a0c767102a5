#pragma once
// What the gate link tells the world of its sessions. The world engine implements the class and
// installs it when it is made; without it the link keeps its sessions to itself (client data of
// a bound player goes nowhere, and closes concern no player).
//
// Every call comes while the link holds its lock (see run_socket.h).
#include <cstdint>
#include <string_view>

#include "shared/codec.h"
#include "shared/identity.h"

struct TGateUserInfo;

class GateEvents {
public:
  virtual ~GateEvents() = default;

  // Whether the identity bound to a session still names a player of the world; a session whose
  // player is gone is treated as one without a player.
  virtual bool HasPlayer(ObjectId PlayerId) = 0;
  // A client request of the session's certified player: the message header and the body text
  // (up to its first NUL; empty when there is none).
  virtual void ClientMessage(ObjectId PlayerId, const TDefMessage& DefMsg, std::string_view Body) = 0;
  // The session closes (the gate said the client left, a time-out, a close request) and its
  // player, if any, is to leave.
  virtual void SessionClosed(int nGateIdx, const TGateUserInfo& Session) = 0;
  // The session's gate went away; its player, if any, leaves the world.
  virtual void GateLost(int nGateIdx, const TGateUserInfo& Session) = 0;
  // The login server cancelled the session of a bound player, who is told and leaves; its turn
  // tells the client to go.
  virtual void SessionKicked(int nGateIdx, const TGateUserInfo& Session) = 0;
  // A session that closed before its character loaded: the load asked for it is dropped.
  virtual void LoadCancelled(int nGateIdx, const TGateUserInfo& Session) = 0;
};

// The events' receiver, or nullptr (none installed).
GateEvents* gate_events();
void set_gate_events(GateEvents* events);
