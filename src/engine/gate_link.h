#pragma once
// What the main window needs of the gate link: it hands over every gate connection its
// listener accepts, runs the link once per main-loop pass, stops every gate when the gates
// close, and reads the state of the gate slots for its grid. The gate link itself implements
// this class.
#include <boost/asio/ip/tcp.hpp>

#include <cstdint>
#include <string>
#include <vector>

// One gate slot in use, as the gate grid shows it.
struct TGateSlotStatus {
  int nSlot = 0;
  std::string sAddr;  // display address
  int32_t nPort = 0;
  int32_t nSendMsgCount = 0;     // queued before the last send
  int32_t nSendsPerSec = 0;      // socket writes in the last full second
  int32_t nSendRemainCount = 0;  // left after the last send
  int32_t nSendBytesPerSec = 0;
  int32_t nUserCount = 0;  // open sessions
  int32_t nUserListCount = 0;
};

class TRunSocket {
public:
  virtual ~TRunSocket() = default;
  // A gate connected to the listener; the link takes the connection over.
  virtual void GateConnected(boost::asio::ip::tcp::socket socket) = 0;
  // Closes every gate connection (each logs out its players).
  virtual void CloseAllGate() = 0;
  // Once per main-loop pass while the server is started.
  virtual void Run() = 0;
  // The slots in use with a connection, in slot order.
  virtual std::vector<TGateSlotStatus> GateSlots() const = 0;
};

// Created and freed by start-up; nil until the gate link exists.
extern TRunSocket* RunSocket;
