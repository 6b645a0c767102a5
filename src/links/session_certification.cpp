#include "links/session_certification.h"

#include <exception>

#include "gate/run_socket.h"
#include "links/front_engine.h"
#include "links/link_world.h"
#include "links/login_frames.h"
#include "links/login_link.h"
#include "links/server_links.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/codec.h"
#include "shared/config.h"
#include "shared/human_rcd.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

constexpr int32_t kCharacterLoggedOn = 201;  // inter-server notice: a character entered this server
constexpr size_t kAddrChars = 15;
// The widths of the names in the character record: a longer name would be cut and loaded as
// another, and its record would no longer match the account after the first save.
constexpr size_t kAccountChars = decltype(THumanRcd::sAccount)::kCapacity;
constexpr size_t kChrNameChars = decltype(THumanRcd::sCharName)::kCapacity;

// The session is refused: its client is told to go before the session is closed, so that it
// does not wait for an answer that never comes. The reason is logged (never the client's text).
void refuse(int gate, TGateUserInfo& session, int32_t socket, const std::string& why) {
  MainOutLimited("session certification refused", "session of socket " + IntToStr(socket) + " on gate " +
                                                      IntToStr(gate) + " from " + gbk_cut_string(session.sClientAddr, kAddrChars) +
                                                      " refused: " + why);
  const int32_t gate_session = session.nGateSessionIdx;
  session.sAccount = "*disable*";
  session.boCertified = false;
  if (!RunSocket) return;
  RunSocket->SendKickToGate(gate, socket, gate_session);
  RunSocket->CloseUserSession(gate, socket, gate_session);
}

void certify(TGateUserInfo& session, const TCertificationText& c, std::shared_ptr<TLoginSessionInfo> grant) {
  session.boCertified = true;
  session.sAccount = c.sAccount;
  session.sChrName = c.sChrName;
  session.nSessionNo = c.nSessionNo;
  session.nClientVersion = c.nClientVersion;
  session.LoginSession = std::move(grant);
}

// A player the world kept online after its client left takes over the new connection.
void reattach(int gate, TGateUserInfo& session, int32_t socket, TPlayObject& player, const TCertificationText& c,
              std::shared_ptr<TLoginSessionInfo> grant, int32_t pay_result, int32_t pay_value) {
  player.ResetForNewConnection();
  player.sIPAddr = gbk_cut(session.sClientAddr, kAddrChars);
  player.wGateSessionIdx = static_cast<uint16_t>(session.nGateSessionIdx);
  player.nGateIdx = gate;
  player.nSocket = socket;
  player.nSelectID = c.nSessionNo;
  player.nPayMode = pay_result;
  player.nPayType = pay_value;
  certify(session, c, std::move(grant));
  if (RunSocket) RunSocket->BindSessionPlayer(gate, socket, session.nGateSessionIdx, player.Ident());
  SendToServerGroup(kCharacterLoggedOn, ServerIndex, player.sCharName.view());
}

}  // namespace

bool GetCertification(std::string_view sText, TCertificationText& Out) {
  std::string coded;
  TakeBracketed(sText, coded, '#', '!');
  if (coded.empty()) return false;
  const std::string text = DeCodeStringLocked(std::string_view(coded).substr(1));
  if (text.size() <= 2 || text.compare(0, 2, "**") != 0) return false;
  const std::vector<std::string> f = SplitLoginFields(std::string_view(text).substr(2), 5);
  Out.sAccount = Trim(f[0]);
  Out.sChrName = Trim(f[1]);
  Out.nSessionNo = StrToIntDefault(f[2], 0);
  Out.nClientVersion = StrToIntDefault(f[3], 0);
  Out.boCertFlag = f[4] != "0";
  return !Out.sAccount.empty() && !Out.sChrName.empty() && Out.nSessionNo >= 2;
}

void DoClientCertification(int nGateIdx, TGateUserInfo& Session, std::string_view sText, int32_t nSocket) {
  int step = 0;
  try {
    if (!Session.sAccount.empty() || sText.find('!') == std::string_view::npos) return;
    TCertificationText c;
    bool ok = false;
    try {
      ok = GetCertification(sText, c);
    } catch (const std::exception&) {
      MainOutMessage("[Exception] TRunSocket::DoClientCertification -> GetCertification");
    }
    if (!ok) {
      refuse(nGateIdx, Session, nSocket, "its first text is no certification");
      return;
    }
    if (c.sAccount.size() > kAccountChars || c.sChrName.size() > kChrNameChars) {
      refuse(nGateIdx, Session, nSocket,
             "an account of " + IntToStr(static_cast<int64_t>(c.sAccount.size())) + " bytes (at most " +
                 IntToStr(static_cast<int64_t>(kAccountChars)) + ") or a character name of " +
                 IntToStr(static_cast<int64_t>(c.sChrName.size())) + " bytes (at most " +
                 IntToStr(static_cast<int64_t>(kChrNameChars)) + ")");
      return;
    }
    step = 1;
    int32_t pay_result = 0, pay_value = 0;
    std::shared_ptr<TLoginSessionInfo> grant;
    if (FrmIDSoc) grant = FrmIDSoc->GetAdmission(c.sAccount, Session.sClientAddr, c.nSessionNo, pay_result, pay_value);
    if (!grant || pay_result == 0) {
      refuse(nGateIdx, Session, nSocket,
             grant ? "the login server's pay mode admits no play" : "no session of the login server matches it");
      return;
    }
    step = 2;
    LinkWorld* world = link_world();
    TPlayObject* kept = world ? world->FindKeptPlayerByAccount(c.sAccount) : nullptr;
    // A kept player already leaving is no longer taken over: its character loads once it left.
    if (kept && kept->boGhost) kept = nullptr;
    if (kept) {
      if (same_text(kept->sCharName.view(), c.sChrName)) {
        step = 3;
        reattach(nGateIdx, Session, nSocket, *kept, c, std::move(grant), pay_result, pay_value);
        return;
      }
      // The account comes back with another character: the kept one leaves in its own turn.
      kept->boOffLineMode = 0;
      kept->boAutoExp = 0;
    }
    step = 4;
    if (!FrontEngine) {
      refuse(nGateIdx, Session, nSocket, "no database thread to load the character");
      return;
    }
    const std::string address = gbk_cut_string(Session.sClientAddr, kAddrChars);
    const int32_t gate_session = Session.nGateSessionIdx;
    certify(Session, c, std::move(grant));
    Session.PendingLoad = true;
    step = 5;
    FrontEngine->QueueLoad(c.sAccount, c.sChrName, address, c.nSessionNo, c.nClientVersion, pay_result, pay_value,
                           nSocket, gate_session, nGateIdx, c.boCertFlag ? 1 : 0);
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TRunSocket::DoClientCertification CheckCode: " + IntToStr(step));
  }
}

void InstallClientCertification() {
  if (RunSocket) RunSocket->SetCertification(DoClientCertification);
}
