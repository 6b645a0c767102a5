#include "links/db_socket.h"

#include <boost/asio/post.hpp>

#include "platform/event_loop.h"

TCriticalSection DBSocketLock;

TDBSocket::TDBSocket(EventLoop& loop) : loop_(loop), socket_(loop), owner_(std::make_shared<int>(0)) {
  socket_.SetAddress("127.0.0.1", 6000);
  socket_.on_connect = [this] {
    if (on_connect) on_connect(socket_.RemoteAddress(), socket_.RemotePort());
    link_log_.Up(socket_.Address(), socket_.Port());
  };
  socket_.on_read = [this](const char* data, size_t n) {
    {
      ScopedLock guard(DBSocketLock);
      RecvBuffer.append(data, n);
      if (!boReplyAwaited) RecvBuffer.clear();
    }
    RecvArrived.notify_all();
  };
  socket_.on_disconnect = [this] {
    link_log_.Down(socket_.Address(), socket_.Port(), "the connection was lost");
    if (on_error) on_error();
  };
  socket_.on_error = [this](const std::string& problem) {
    link_log_.Down(socket_.Address(), socket_.Port(), problem);
    if (on_error) on_error();
  };
}

TDBSocket::~TDBSocket() { owner_.reset(); }

void TDBSocket::ResetLinkState() {
  ScopedLock guard(DBSocketLock);
  RecvBuffer.clear();
  boReplyAwaited = false;
  nFailCount = 0;
}

void TDBSocket::SendText(std::string text) {
  boost::asio::post(loop_.io(), [this, owner = std::weak_ptr<int>(owner_), text = std::move(text)] {
    if (!owner.expired()) socket_.Send(text);
  });
}
