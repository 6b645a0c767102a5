/*
 * Gives code that needs a TRunSocket one without sockets or state: GateSlots lists no gates, and
 * QueueGateBuffer and BindSessionPlayer answer false, so a caller sees a failed send or binding
 * unless a test overrides them.
 */
#pragma once
// A gate link that does nothing and refuses every block; tests override what they watch.
#include <string>
#include <string_view>
#include <vector>

#include "gate/run_socket.h"

class RunSocketStub : public TRunSocket {
public:
  void GateConnected(boost::asio::ip::tcp::socket) override {}
  void CloseAllGate() override {}
  void Run() override {}
  std::vector<TGateSlotStatus> GateSlots() const override { return {}; }
  bool QueueGateBuffer(int, std::string) override { return false; }
  void CloseUser(int, int32_t) override {}
  void CloseUserSession(int, int32_t, int32_t) override {}
  void KickUser(std::string_view, int32_t) override {}
  bool BindSessionPlayer(int, int32_t, int32_t, ObjectId) override { return false; }
  void SendKickToGate(int, int32_t, int32_t) override {}
  void SetCertification(TCertification) override {}
};
