#pragma once
// The request client of the database-server link: one request at a time, framed and sent on the
// main window's database socket (through the main loop), then a wait that polls the receive
// buffer every millisecond for the reply of the same query id, at most GetDBSockMsgTime ms.
// Used only on the database thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "links/db_records.h"
#include "links/db_socket.h"
#include "shared/codec.h"

// The widths of the two record fields a load checks.
constexpr size_t kHumanRcdNameChars = 14;
constexpr size_t kHumanRcdAccountChars = 10;

// The load request body (48 bytes, sent coded).
constexpr size_t kDBLoadRequestSize = 48;
std::string EncodeDBLoadRequest(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                                int32_t nSessionNo);

// Request and reply idents.
enum TDBIdent : uint16_t {
  DB_LOADHUMANRCD = 1000,
  DB_LOADHEROHUMANRCD = 1001,
  DB_NEWHERO = 1003,
  DB_DELHERO = 1004,
  DB_SAVEHUMANRCD = 1010,
  DB_SAVEHEROHUMANRCD = 1011,
  DBR_LOADHUMANRCD = 1100,
  DBR_SAVEHUMANRCD = 1101,
};

// The kind of the last request that timed out.
enum TDBTimeOutKind : int32_t { DB_TIMEOUT_LOAD = 100, DB_TIMEOUT_SAVE = 101 };

// Whether a loaded record must carry the requested account. Only a gold change, which asks
// with a placeholder account, loads without it.
enum class TDBAccountCheck { Required, Skipped };

// The body of a good load reply: the coded character name, "/", the coded record of exactly
// 4219 characters. The record is taken only when its own name is the one asked for and, unless
// the check is skipped, its account (when it holds one) is the one asked for. The record is
// zero whenever the reply is refused; why says what was wrong.
bool DecodeDBLoadReply(std::string_view sBody, std::string_view sAccount, std::string_view sCharName,
                       TDBAccountCheck Check, THumanRcd& HumanRcd, std::string* why = nullptr);

class TDBClient {
public:
  explicit TDBClient(TDBSocket& Socket) : socket_(Socket) {}
  TDBClient(const TDBClient&) = delete;
  TDBClient& operator=(const TDBClient&) = delete;

  // Waits end early once this is set (the thread is stopping).
  void SetStopFlag(const std::atomic<bool>* Stop) { stop_ = Stop; }

  bool DBSocketConnected() const { return socket_.Connected(); }
  // The failure counter: consecutive failed waits; 10 or more counts as a broken link.
  int32_t FailCount() const { return socket_.nFailCount; }
  // 1 .. 32766, then 1 again.
  int32_t NextQueryId();
  void SendDBSockMsg(int32_t nQueryID, std::string_view sMsg);
  bool WaitDBReply(int32_t nQueryID, uint16_t& wIdent, int32_t& nRecog, bool boLoad, int64_t nTimeOut,
                   std::string& sBody);

  bool DBLoadHumanRcd(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                      int32_t nSessionNo, THumanRcd& HumanRcd,
                      TDBAccountCheck AccountCheck = TDBAccountCheck::Required);
  bool DBLoadHumanRcdEx(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                        int32_t nSessionNo, THumanRcd& HumanRcd);
  bool DBSaveHumanRcd(std::string_view sAccount, std::string_view sCharName, int32_t nSessionNo,
                      const THumanRcd& HumanRcd, bool boIsHero);
  int32_t DBQueryCount(std::string_view sCharName, std::string_view sText);
  bool DBQueryCheck(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                    int32_t nSessionNo);

  // For the status views.
  std::atomic<int32_t> nLoadHumanCount{0};
  std::atomic<int32_t> nSaveHumanCount{0};
  std::atomic<int32_t> nRefusedCount{0};
  std::atomic<int32_t> nMaxWaitTime{0};
  std::atomic<int32_t> nLastTimeOutKind{0};
  std::atomic<int32_t> nQueryId{0};

private:
  struct TReply {
    uint16_t wIdent = 0;
    int32_t nRecog = 0;
    std::string sBody;
  };
  bool load_record(uint16_t wRequest, uint16_t wReply, std::string_view sAccount, std::string_view sCharName,
                   std::string_view sAddress, int32_t nSessionNo, THumanRcd& HumanRcd, TDBAccountCheck Check);
  // Sends one request and waits for its reply.
  bool request(const TDefMessage& Msg, std::string_view sCodedBody, bool boLoad, TReply& Reply);
  // A request whose body is the coded load request.
  bool load_request(uint16_t wRequest, std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                    int32_t nSessionNo, TReply& Reply);
  bool stopping() const { return stop_ && stop_->load(); }

  TDBSocket& socket_;
  const std::atomic<bool>* stop_ = nullptr;
};
