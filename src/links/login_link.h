#pragma once
// The login-server link (TFrmIDSoc): the client socket IDSocket to the login server, its
// 30-second reconnect timer Timer1, and the sessions the login server has granted. The login
// server says which client sessions it granted (account, session number, pay mode) and when it
// cancels them; the link tells it when a player leaves, how long a paying player played and how
// many players are online. A client's certification looks its session up here.
//
// Everything runs on the main thread: the socket events, DecodeSocStr once per main-loop pass,
// and the senders. The receive buffer has its own lock, taken by the read event too; the
// session list has one because the administration views read it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "links/server_links.h"
#include "platform/event_loop.h"
#include "platform/lock.h"
#include "platform/tcp_client.h"
#include "shared/short_string.h"

// One session the login server granted.
struct TLoginSessionInfo {
  ShortString<12> sAccount;
  ShortString<15> sClientAddr;  // the client's address as the login server saw it
  int32_t nSessionNo = 0;
  int32_t nPayMode = 0;   // 0 free, 1 paid by time, 2 paid by play, as the login server sends it
  int32_t nPayValue = 0;  // the login server's value for the pay mode
  int32_t nReserved = 0;
  int64_t dwStartTick = 0, dwCheckTick = 0;  // when it was granted
  bool boActive = false;
  bool boUsed = false;  // a client has certified with it
};

// Milliseconds between attempts to reach the login server while the link is down.
constexpr int64_t kLoginReconnectInterval = 30000;
// A grant no client has used by then is dropped: a client picks its character between the grant
// and its certification, which may take minutes, but grants must not pile up without end.
constexpr int64_t kUnusedGrantLifetime = 600000;
// At most this many grants are kept; beyond, the oldest unused one makes room.
constexpr size_t kMaxGrants = 50000;

class LoginLink final : public TFrmIDSoc {
public:
  // Reads IDSAddr and IDSPort of section Server from ".\!Setup.txt"; a missing file is logged and
  // the built-in address stays.
  explicit LoginLink(EventLoop& loop);
  ~LoginLink() override;
  LoginLink(const LoginLink&) = delete;
  LoginLink& operator=(const LoginLink&) = delete;

  // TFrmIDSoc
  void Open() override;
  void Close() override;
  void DecodeSocStr() override;
  void Reconnect() override { Timer1Timer(); }
  std::shared_ptr<TLoginSessionInfo> GetAdmission(std::string_view sAccount, std::string_view sClientAddr,
                                                  int32_t nSessionNo, int32_t& nPayResult,
                                                  int32_t& nPayValue) override;
  void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) override;
  void SendPlayTime(std::string_view sAccount, int32_t nMinutes) override;
  void SendUserCount(int32_t nCount) override;

  // Socket and timer events.
  void Timer1Timer();
  void IDSocketConnect();
  void IDSocketDisconnect();
  void IDSocketRead(const char* Data, size_t Len);
  void IDSocketError(const std::string& sProblem);

  // The granted sessions as they stand, oldest first (the administration views, tests).
  std::vector<TLoginSessionInfo> Sessions() const;
  bool Connected() const { return boConnected; }
  const std::string& Address() const { return sIDSAddr; }
  int Port() const { return nIDSPort; }
  TcpClient& IDSocket() { return id_socket_; }
  EventLoop::TimerId Timer1 = -1;

private:
  void SendFrame(const std::string& sFrame);
  void GetPasswdSuccess(std::string_view sBody);
  void GetCancelAdmission(std::string_view sBody);
  void GetCancelAdmissionA(std::string_view sBody);
  void GetTotalCount(std::string_view sBody);
  void DelSession(int32_t nSessionNo);
  void free_sessions();
  // Under the list lock: drops the unused grants past their life; how many.
  size_t drop_stale_grants(int64_t now);
  void log_dropped_grants(size_t count, const char* why);
  std::string server_line(const char* what) const;

  EventLoop& loop_;
  TcpClient id_socket_;
  std::string sIDSAddr = "127.0.0.1";
  int32_t nIDSPort = 5600;
  bool boConnected = false;
  std::string link_problem_;  // the last reason a connection failed, said once until it changes

  TCriticalSection recv_lock_;
  std::string recv_buffer_;

  mutable TCriticalSection session_lock_;
  // Each record is shared with the gate sessions certified with it, so that a record dropped
  // here stays valid for them; a record held by a session is bound to that live session.
  std::vector<std::shared_ptr<TLoginSessionInfo>> session_list_;
  int64_t grant_sweep_tick_ = 0;

  std::shared_ptr<int> alive_;
};
