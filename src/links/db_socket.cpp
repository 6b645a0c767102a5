/*
 * Connects the database server's socket to the buffer in which the database client looks for its
 * reply. Socket events arrive through the callbacks set in the constructor, and received text is
 * kept only while a reply is awaited. Outgoing text takes the other way, posted to the main loop.
 */
#include "links/db_socket.h"

#include <boost/asio/post.hpp>

#include "platform/event_loop.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

TCriticalSection DBSocketLock;

TDBSocket::TDBSocket(EventLoop& loop) : loop_(loop), socket_(loop), owner_(std::make_shared<int>(0)) {
  socket_.SetAddress("127.0.0.1", 6000);
  socket_.on_connect = [this] {
    if (on_connect) on_connect(socket_.RemoteAddress(), socket_.RemotePort());
    link_log_.Up(socket_.Address(), socket_.Port());
  };
  socket_.on_read = [this](const char* data, size_t n) { received(data, n); };
  socket_.on_disconnect = [this] {
    link_log_.Down(socket_.Address(), socket_.Port(), "the connection was lost");
    if (on_error) on_error();
  };
  socket_.on_error = [this](const std::string& problem) {
    link_log_.Down(socket_.Address(), socket_.Port(), problem);
    if (on_error) on_error();
  };
}

// Expires the token, so a send still waiting on the loop finds it gone and leaves the socket
// alone.
TDBSocket::~TDBSocket() { owner_.reset(); }

void TDBSocket::ClearRecvBuffer() {
  // clear() alone would keep the capacity; swapping with an empty string frees it.
  if (RecvBuffer.capacity() > 2 * kDBRecvLimit) std::string().swap(RecvBuffer);
  RecvBuffer.clear();
}

void TDBSocket::received(const char* data, size_t n) {
  size_t dropped = 0;
  {
    ScopedLock guard(DBSocketLock);
    if (!boReplyAwaited) {
      // Text that arrives unasked is dropped.
      ClearRecvBuffer();
    } else {
      RecvBuffer.append(data, n);
      const size_t end = RecvBuffer.rfind('!');
      // Whole frames are kept; only the tail after the last "!" is measured. After 100 bytes of
      // frames, a tail of 70000 is cut off and the 100 stay.
      const size_t open = end == std::string::npos ? 0 : end + 1;
      if (RecvBuffer.size() - open > kDBRecvLimit) {
        dropped = RecvBuffer.size() - open;
        RecvBuffer.resize(open);
        if (RecvBuffer.capacity() > 2 * kDBRecvLimit) RecvBuffer.shrink_to_fit();
      }
    }
  }
  if (dropped > 0)
    MainOutLimited("database reply refused", "database server " + socket_.Address() + ":" + IntToStr(socket_.Port()) +
                                                 ": " + IntToStr(static_cast<int64_t>(dropped)) +
                                                 " bytes without the end of a frame dropped");
  // The signal also goes out when text was dropped, so a waiter must look at the buffer again.
  RecvArrived.notify_all();
}

void TDBSocket::ResetLinkState() {
  ScopedLock guard(DBSocketLock);
  ClearRecvBuffer();
  boReplyAwaited = false;
  nFailCount = 0;
}

void TDBSocket::SendText(std::string text) {
  boost::asio::post(loop_.io(), [this, owner = std::weak_ptr<int>(owner_), text = std::move(text)] {
    if (!owner.expired()) socket_.Send(text);
  });
}
