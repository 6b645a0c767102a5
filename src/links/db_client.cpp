/*
 * Sends load, save and query requests to the database server and blocks the calling thread until
 * each is answered, refused or out of time. Each operation goes through request, which takes a new
 * query id, sends the frame and waits for a reply with that id. The receive buffer is shared with
 * the socket's receiving side and is cleared or cut only under DBSocketLock. A reply that arrives
 * is still checked for its ident, its result and the character it names before the caller gets
 * anything from it.
 */
#include "links/db_client.h"

#include <chrono>

#include "links/db_frames.h"
#include "platform/binary.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

// A record of 3164 bytes codes to 4219 characters.
constexpr size_t kHumanRcdCodedChars = (kHumanRcdSize / 3) * 4 + (kHumanRcdSize % 3 == 0 ? 0 : kHumanRcdSize % 3 + 1);
// Three bytes become four characters, and a rest of two becomes three: 3164 is 1054 * 3 + 2, so
// 4216 + 3. A change of the record size stops the build here.
static_assert(kHumanRcdCodedChars == 4219);

// What the database server sends is outside input: its refusals are limited like a gate's.
void refuse(std::string_view what, std::string_view sCharName) {
  MainOutLimited("database reply refused", "[RunDB] " + std::string(what) + ": " + std::string(sCharName));
}

}  // namespace

// Each text takes a length byte plus its full width, which gives the offsets: 1 + 12 puts the name
// at 13, 1 + 14 the address at 28, 1 + 15 the session at 44, and four more bytes make 48.
std::string EncodeDBLoadRequest(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                                int32_t nSessionNo) {
  std::string raw;
  ByteWriter w(raw);
  w.short_string(sAccount, 12);   // 0
  w.short_string(sCharName, 14);  // 13
  w.short_string(sAddress, 15);   // 28
  w.i32(nSessionNo);              // 44
  return raw;
}

bool DecodeDBLoadReply(std::string_view sBody, std::string_view sAccount, std::string_view sCharName,
                       TDBAccountCheck Check, THumanRcd& HumanRcd, std::string* why) {
  HumanRcd = THumanRcd{};
  auto fail = [why](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  const size_t slash = sBody.find('/');
  if (slash == std::string_view::npos) return fail("load reply without a record");
  if (DeCodeString(sBody.substr(0, slash)) != sCharName) return fail("load reply for another character");
  const std::string_view coded = sBody.substr(slash + 1);
  // Tested before decoding, since a shorter text would leave zeros at the end of the buffer that
  // would then be read as fields.
  if (coded.size() != kHumanRcdCodedChars)
    return fail("load reply with a record of " + std::to_string(coded.size()) + " characters");
  std::string bytes(kHumanRcdSize, '\0');
  DecodeBuffer(coded, bytes.data(), static_cast<int>(kHumanRcdSize));
  // A length byte beyond its field is a damaged record, whatever the characters after it say.
  const bool lengths_sound = static_cast<uint8_t>(bytes[HumanRcdOffset::CharName]) <= kHumanRcdNameChars &&
                             static_cast<uint8_t>(bytes[HumanRcdOffset::Account]) <= kHumanRcdAccountChars;
  THumanRcd rcd;
  bool ok = lengths_sound && DecodeHumanRcd(bytes, rcd) && rcd.sCharName.view() == sCharName;
  // A record with an empty account passes even when the check is required. For a request by "ann",
  // a record of "" is taken and one of "bob" is refused.
  if (ok && Check == TDBAccountCheck::Required && !rcd.sAccount.empty() && rcd.sAccount.view() != sAccount)
    ok = false;
  if (!ok) return fail("loaded record belongs to another character or account");
  // The caller's record is filled only here, after the last check, so each failure above leaves it
  // zero.
  HumanRcd = rcd;
  return true;
}

// The load and the store are separate steps, so ids stay distinct only while one thread calls
// this. The id after 32766 is 1; the lower test also brings a counter below zero back into range.
int32_t TDBClient::NextQueryId() {
  int32_t id = nQueryId.load() + 1;
  if (id > kDBQueryIdMax || id < 1) id = 1;
  nQueryId = id;
  return id;
}

void TDBClient::SendDBSockMsg(int32_t nQueryID, std::string_view sMsg) {
  // Nothing is reported to the caller, who learns of the missing link from the wait that follows.
  if (!socket_.Connected()) return;
  {
    // Must come before the send: clearing afterwards could throw away a quick reply. It also drops
    // what is left of earlier answers, so the wait starts on an empty buffer.
    ScopedLock guard(DBSocketLock);
    socket_.ClearRecvBuffer();
    socket_.boReplyAwaited = true;
  }
  socket_.SendText(MakeDBFrame(nQueryID, sMsg));
}

// Ends on a good reply, a refusal, the time limit or the stop flag. The ident, result and body are
// written only for a good reply, so after false they keep what the caller put in them.
bool TDBClient::WaitDBReply(int32_t nQueryID, uint16_t& wIdent, int32_t& nRecog, bool boLoad, int64_t nTimeOut,
                            std::string& sBody) {
  const int64_t start = GetTickCount();
  bool good = false;
  bool refused = false;
  while (!good && !refused && !stopping() && GetTickCount() - start <= nTimeOut) {
    DBFrameText frame;
    DBCut cut;
    {
      // Held only while cutting and waiting. The wait releases the lock, which lets the receiving
      // side add text, and an early wake-up does no harm because the loop cuts again.
      std::unique_lock<TCriticalSection> guard(DBSocketLock);
      cut = CutDBFrame(socket_.RecvBuffer, frame);
      // Looked at again at least every millisecond, and at once when more text arrives.
      if (cut == DBCut::None) socket_.RecvArrived.wait_for(guard, std::chrono::milliseconds(1));
    }
    if (cut == DBCut::None) continue;
    if (cut == DBCut::NoStart) {
      ++nRefusedCount;
      refused = true;
      continue;
    }
    TDBReply reply;
    switch (CheckDBReply(frame, nQueryID, reply)) {
      case DBReplyCheck::Good:
        wIdent = reply.Msg.wIdent;
        nRecog = reply.Msg.nId;
        sBody = std::move(reply.sBody);
        good = true;
        break;
      case DBReplyCheck::OtherId:
        // A late answer to an earlier request: the current one may still come.
        ++nRefusedCount;
        break;
      case DBReplyCheck::TooShort:
        ++nRefusedCount;
        refused = true;
        break;
      // Dropped without being counted; the loop goes on looking for another frame until the time
      // runs out.
      case DBReplyCheck::BadCheck:
        break;
    }
  }
  const int64_t waited = GetTickCount() - start;
  if (waited > nMaxWaitTime) nMaxWaitTime = static_cast<int32_t>(waited);
  if (good) {
    socket_.nFailCount = 0;
  } else {
    // Refused and stopped waits count too, not only those out of time; one good reply sets the
    // count back to 0. A refusal leaves the last timeout kind as it was.
    ++socket_.nFailCount;
    if (!refused) nLastTimeOutKind = boLoad ? DB_TIMEOUT_LOAD : DB_TIMEOUT_SAVE;
    MainOutLimited("database reply timed out",
                   boLoad ? "[RunDB] 读取人物数据超时..."_gbk : "[RunDB] 保存人物数据超时..."_gbk);
  }
  socket_.boReplyAwaited = false;
  return good;
}

bool TDBClient::request(const TDefMessage& Msg, std::string_view sCodedBody, bool boLoad, TReply& Reply) {
  const int32_t id = NextQueryId();
  SendDBSockMsg(id, MakeDBData(Msg, sCodedBody));
  return WaitDBReply(id, Reply.wIdent, Reply.nRecog, boLoad, Config.nGetDBSockMsgTime, Reply.sBody);
}

bool TDBClient::load_request(uint16_t wRequest, std::string_view sAccount, std::string_view sCharName,
                             std::string_view sAddress, int32_t nSessionNo, TReply& Reply) {
  const std::string req = EncodeDBLoadRequest(sAccount, sCharName, sAddress, nSessionNo);
  return request(MakeDefMsg(wRequest, 0, 0, 0, 0), EncodeBuffer(req.data(), static_cast<int>(req.size())), true,
                 Reply);
}

bool TDBClient::load_record(uint16_t wRequest, uint16_t wReply, std::string_view sAccount, std::string_view sCharName,
                            std::string_view sAddress, int32_t nSessionNo, THumanRcd& HumanRcd,
                            TDBAccountCheck Check) {
  HumanRcd = THumanRcd{};
  // Counts attempts, including those that fail, whereas nSaveHumanCount goes up only after a
  // confirmed save.
  ++nLoadHumanCount;
  TReply reply;
  if (!load_request(wRequest, sAccount, sCharName, sAddress, nSessionNo, reply)) return false;
  if (reply.wIdent != wReply || reply.nRecog != 1) {
    refuse("load refused by the database server", sCharName);
    return false;
  }
  std::string why;
  if (!DecodeDBLoadReply(reply.sBody, sAccount, sCharName, Check, HumanRcd, &why)) {
    refuse(why, sCharName);
    return false;
  }
  return true;
}

bool TDBClient::DBLoadHumanRcd(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                               int32_t nSessionNo, THumanRcd& HumanRcd, TDBAccountCheck AccountCheck) {
  return load_record(DB_LOADHUMANRCD, DBR_LOADHUMANRCD, sAccount, sCharName, sAddress, nSessionNo, HumanRcd,
                     AccountCheck);
}

bool TDBClient::DBLoadHumanRcdEx(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                                 int32_t nSessionNo, THumanRcd& HumanRcd) {
  // The reply to this request repeats its ident, 1001, while a plain load sends 1000 and expects
  // 1100.
  return load_record(DB_LOADHEROHUMANRCD, DB_LOADHEROHUMANRCD, sAccount, sCharName, sAddress, nSessionNo, HumanRcd,
                     TDBAccountCheck::Required);
}

bool TDBClient::DBSaveHumanRcd(std::string_view sAccount, std::string_view sCharName, int32_t nSessionNo,
                               const THumanRcd& HumanRcd, bool boIsHero) {
  const uint16_t wRequest = boIsHero ? DB_SAVEHEROHUMANRCD : DB_SAVEHUMANRCD;
  const uint16_t wReply = boIsHero ? DB_SAVEHEROHUMANRCD : DBR_SAVEHUMANRCD;
  // The body is account, name and record, each coded on its own and parted by "/". The session
  // number travels in the message header instead.
  std::string body = EncodeString(sAccount);
  body += '/';
  body += EncodeString(sCharName);
  body += '/';
  const std::string bytes = EncodeHumanRcd(HumanRcd);
  body += EncodeBuffer(bytes.data(), static_cast<int>(bytes.size()));
  TReply reply;
  if (!request(MakeDefMsg(wRequest, nSessionNo, 0, 0, 0), body, false, reply)) return false;
  if (reply.wIdent != wReply || reply.nRecog != 1) {
    refuse("save refused by the database server", sCharName);
    return false;
  }
  if (!boIsHero) ++nSaveHumanCount;
  return true;
}

int32_t TDBClient::DBQueryCount(std::string_view sCharName, std::string_view sText) {
  TReply reply;
  // The character name is not sent as such, only compared with the name in the reply. A result of
  // -1 stands for no reply, a wrong ident or another name.
  if (!request(MakeDefMsg(DB_NEWHERO, 0, 0, 0, 0), EncodeString(sText), true, reply)) return -1;
  if (reply.wIdent != DB_NEWHERO || DeCodeString(reply.sBody) != sCharName) return -1;
  return reply.nRecog;
}

bool TDBClient::DBQueryCheck(std::string_view sAccount, std::string_view sCharName, std::string_view sAddress,
                             int32_t nSessionNo) {
  TReply reply;
  if (!load_request(DB_DELHERO, sAccount, sCharName, sAddress, nSessionNo, reply)) return false;
  // A negative answer and a failed wait both give false, and a mismatch here is not logged.
  return reply.wIdent == DB_DELHERO && reply.nRecog == 1 && DeCodeString(reply.sBody) == sCharName;
}
