/*
 * Keeps the connection to the login server and the list of session grants received over it.
 * Arriving bytes are only collected by IDSocketRead; DecodeSocStr later cuts them into frames and
 * dispatches each one, which adds a grant, removes one or updates the online total. GetAdmission
 * hands a grant out as a shared pointer, and that pointer's use count marks the grant as taken for
 * as long as the holder keeps it. The receive buffer and the grant list have separate locks, and
 * no method here holds both at once.
 */
#include "links/login_link.h"

#include <algorithm>
#include <exception>

#include "gate/run_socket.h"
#include "links/link_world.h"
#include "links/login_frames.h"
#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/ini.h"
#include "platform/path.h"
#include "shared/config.h"
#include "shared/config_files.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// A session number is a bearer credential: the log shows that one was given, never which.
constexpr const char* kMaskedSessionNo = "***";

}  // namespace

// Reads the server's address and port, with the members' initial values as defaults, and wires up
// the callbacks. It does not connect; that waits for Open.
LoginLink::LoginLink(EventLoop& loop) : loop_(loop), id_socket_(loop), alive_(std::make_shared<int>(0)) {
  const std::string file = ConfigFileName;
  if (file_exists(resolve_path(file))) {
    TIniFile ini(file);
    sIDSAddr = ini.ReadString("Server", "IDSAddr", sIDSAddr);
    nIDSPort = ini.ReadInteger("Server", "IDSPort", nIDSPort);
  } else {
    MainOutMessage("配置文件"_gbk + file + "未找到！！！"_gbk);
  }
  id_socket_.on_connect = [this] { IDSocketConnect(); };
  id_socket_.on_disconnect = [this] { IDSocketDisconnect(); };
  id_socket_.on_read = [this](const char* data, size_t n) { IDSocketRead(data, n); };
  id_socket_.on_error = [this](const std::string& problem) { IDSocketError(problem); };
  // The timer's callback outlives this object's interest in it, so it holds a weak pointer: once
  // the destructor has reset alive_, a late tick does nothing instead of reaching through a
  // dangling this.
  std::weak_ptr<int> alive = alive_;
  Timer1 = loop_.add_timer("TFrmIDSoc::Timer1Timer", kLoginReconnectInterval, [this, alive] {
    if (!alive.expired()) Timer1Timer();
  });
}

LoginLink::~LoginLink() {
  // Disabled before the socket closes, so that no tick opens it again.
  loop_.set_enabled(Timer1, false);
  alive_.reset();
  id_socket_.Close();
}

std::string LoginLink::server_line(const char* what) const {
  return "登录服务器("_gbk + sIDSAddr + ":" + IntToStr(nIDSPort) + ")" + to_gbk(what);
}

void LoginLink::Open() {
  // Closing a connection that stands is its disconnect: the grants made over it go with it.
  IDSocketDisconnect();
  id_socket_.Close();
  id_socket_.SetAddress(sIDSAddr, nIDSPort);
  id_socket_.Open();
  loop_.set_enabled(Timer1, true);
}

void LoginLink::Close() {
  loop_.set_enabled(Timer1, false);
  IDSocketDisconnect();
  id_socket_.Close();
}

void LoginLink::Timer1Timer() {
  if (!id_socket_.Active()) id_socket_.Open();
}

void LoginLink::IDSocketConnect() {
  boConnected = true;
  // Forgetting the last problem lets the same error be logged again when a connection that stood
  // is lost.
  link_problem_.clear();
  MainOutMessage(server_line("连接成功..."));
}

// Runs from the socket's event and also directly from Open and Close. boConnected turns a repeated
// call into a no-op, so one connection clears its grants and logs its end once.
void LoginLink::IDSocketDisconnect() {
  if (!boConnected) return;
  free_sessions();
  boConnected = false;
  MainOutMessage(server_line("断开连接..."));
}

void LoginLink::IDSocketError(const std::string& sProblem) {
  // The socket is closed already and the timer opens it again; while no login server runs the
  // same reason comes every 30 s, and it is said once.
  if (sProblem == link_problem_) return;
  link_problem_ = sProblem;
  MainOutMessage("login server " + sIDSAddr + ":" + IntToStr(nIDSPort) + ": " + sProblem + "; retried every " +
                 IntToStr(kLoginReconnectInterval / 1000) + " s");
}

void LoginLink::IDSocketRead(const char* Data, size_t Len) {
  ScopedLock guard(recv_lock_);
  recv_buffer_.append(Data, Len);
  const size_t end = recv_buffer_.rfind(')');
  // Bytes up to the last ")" are kept for DecodeSocStr, and only the unfinished rest counts
  // against the limit. With no ")" at all, open is 0 and the whole buffer is that rest.
  const size_t open = end == std::string::npos ? 0 : end + 1;
  if (recv_buffer_.size() - open > kLoginRecvLimit) {
    MainOutLimited("login server frames dropped", "login server " + sIDSAddr + ":" + IntToStr(nIDSPort) + ": " +
                   IntToStr(static_cast<int64_t>(recv_buffer_.size() - open)) +
                   " bytes without the end of a frame dropped");
    recv_buffer_.resize(open);
  }
}

// Without a connection the frame is discarded, not queued for the next one.
void LoginLink::SendFrame(const std::string& sFrame) {
  if (id_socket_.Connected()) id_socket_.Send(sFrame);
}

// The caller must hold session_lock_. A use count of 1 means that only the list refers to the
// grant. A grant once admitted has boUsed set and is not swept; it leaves through DelSession or a
// disconnect.
size_t LoginLink::drop_stale_grants(int64_t now) {
  const size_t before = session_list_.size();
  std::erase_if(session_list_, [now](const std::shared_ptr<TLoginSessionInfo>& info) {
    return !info->boUsed && info.use_count() == 1 && now - info->dwStartTick > kUnusedGrantLifetime;
  });
  return before - session_list_.size();
}

void LoginLink::log_dropped_grants(size_t count, const char* why) {
  // A few now and then are clients that went elsewhere; many are a login server gone wrong.
  constexpr size_t kMany = 100;
  if (count >= kMany)
    MainOutLimited("login server grants dropped", "login server " + sIDSAddr + ":" + IntToStr(nIDSPort) + ": " +
                                                      IntToStr(static_cast<int64_t>(count)) + " grants dropped: " + why);
}

void LoginLink::DecodeSocStr() {
  constexpr int64_t kSweepInterval = 10000;
  // Stands before the early return below, so unused grants expire even when the login server sends
  // nothing.
  if (const int64_t now = GetTickCount(); now - grant_sweep_tick_ > kSweepInterval) {
    grant_sweep_tick_ = now;
    size_t dropped = 0;
    {
      ScopedLock guard(session_lock_);
      dropped = drop_stale_grants(now);
    }
    log_dropped_grants(dropped, "no client used them within 600 s");
  }
  std::string text;
  {
    ScopedLock guard(recv_lock_);
    // A lone unfinished frame stays where it is until its end arrives.
    if (recv_buffer_.find(')') == std::string::npos) return;
    // Taking the whole buffer lets the frames be handled without recv_lock_, while IDSocketRead
    // goes on appending to the emptied buffer.
    text.swap(recv_buffer_);
  }
  try {
    for (const LoginFrame& frame : CutLoginFrames(text)) {
      switch (frame.nCode) {
        case LS_PASSWDSUCCESS:
          GetPasswdSuccess(frame.sBody);
          break;
        case LS_CANCELADMISSION:
          GetCancelAdmission(frame.sBody);
          break;
        case LS_TOTALCOUNT:
          GetTotalCount(frame.sBody);
          break;
        case LS_CANCELADMISSIONA:
          // On a test server the cancellation is ignored altogether: no account is marked and no
          // session is removed.
          if (!Config.boTestServer) GetCancelAdmissionA(frame.sBody);
          break;
        case LS_SERVERCOUNTS:
        default:
          break;
      }
    }
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TFrmIdSoc::DecodeSocStr");
  }
  ScopedLock guard(recv_lock_);
  // The unfinished rest is older than whatever arrived during the work, so it goes in front. If
  // "(10" was left over and "40/6)" came meanwhile, the buffer becomes "(1040/6)", a whole frame
  // for the next call.
  recv_buffer_.insert(0, text);
}

void LoginLink::GetPasswdSuccess(std::string_view sBody) {
  try {
    const std::vector<std::string> f = SplitLoginFields(sBody, 5);
    const int32_t session_no = StrToIntDefault(f[1], 0);
    // No client could ever certify with such a grant.
    if (f[0].empty() || session_no < 2) {
      MainOutLimited("login server frames dropped",
                     "login server: grant without an account or a usable session number ignored");
      return;
    }
    auto info = std::make_shared<TLoginSessionInfo>();
    info->sAccount = f[0];
    info->nSessionNo = session_no;
    info->nPayMode = StrToIntDefault(f[2], 0);
    info->nPayValue = StrToIntDefault(f[3], 0);
    info->sClientAddr = f[4];
    info->nReserved = 0;
    info->dwStartTick = GetTickCount();
    info->dwCheckTick = info->dwStartTick;
    info->boActive = true;
    bool full = false;
    {
      ScopedLock guard(session_lock_);
      if (session_list_.size() >= kMaxGrants) {
        // Grants are appended at the back, so the first match is the oldest. Those admitted before
        // or still held are passed over.
        const auto oldest = std::find_if(session_list_.begin(), session_list_.end(), [](const auto& s) {
          return !s->boUsed && s.use_count() == 1;
        });
        full = true;
        if (oldest != session_list_.end()) session_list_.erase(oldest);
      }
      // The list is still full when no grant could be evicted; the new one is then not stored,
      // which keeps the size within kMaxGrants.
      if (session_list_.size() < kMaxGrants) session_list_.push_back(std::move(info));
    }
    if (full)
      MainOutLimited("login server grants dropped", "login server " + sIDSAddr + ":" + IntToStr(nIDSPort) + ": " +
                                                        IntToStr(static_cast<int64_t>(kMaxGrants)) +
                                                        " grants are kept; the oldest unused one made room");
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TFrmIdSoc::GetPasswdSuccess");
  }
}

// Removes at most one grant, the newest with this number, and has the gate link kick its user. An
// unknown number changes nothing and kicks nobody.
void LoginLink::DelSession(int32_t nSessionNo) {
  try {
    std::string account;
    bool found = false;
    {
      ScopedLock guard(session_lock_);
      for (size_t i = session_list_.size(); i-- > 0;) {
        if (session_list_[i]->nSessionNo != nSessionNo) continue;
        // Copied before the erase, which may free the grant, because the kick below still needs
        // the account.
        account = session_list_[i]->sAccount.str();
        session_list_.erase(session_list_.begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
        break;
      }
    }
    // Outside the list's lock: the gate link calls back into this link under its own.
    if (found && RunSocket) RunSocket->KickUser(account, nSessionNo);
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] FrmIdSoc::DelSession 0");
    MainOutMessage(e.what());
  }
}

void LoginLink::GetCancelAdmission(std::string_view sBody) {
  try {
    const std::vector<std::string> f = SplitLoginFields(sBody, 2);
    DelSession(StrToIntDefault(f[1], 0));
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TFrmIdSoc::GetCancelAdmission");
    MainOutMessage(e.what());
  }
}

void LoginLink::GetCancelAdmissionA(std::string_view sBody) {
  try {
    const std::vector<std::string> f = SplitLoginFields(sBody, 2);
    // The world is told by account name, even when no grant carries the session number; DelSession
    // acts only on a grant it finds.
    if (LinkWorld* world = link_world()) world->MarkAccountExpired(f[0]);
    DelSession(StrToIntDefault(f[1], 0));
  } catch (const std::exception&) {
    MainOutMessage("[Exception] FrmIdSoc::GetCancelAdmissionA");
  }
}

void LoginLink::GetTotalCount(std::string_view sBody) {
  // Asking for one field yields exactly one element, so the index is valid even for an empty body,
  // which counts as 0.
  TotalOnlineCount = StrToIntDefault(SplitLoginFields(sBody, 1)[0], 0);
}

// Returns the matching grant, or nullptr on refusal. The caller must keep the pointer while its
// session lives: releasing it drops the use count to 1, and the same number can then be admitted
// again. Test the pointer rather than nPayResult, which is also 0 for an admitted grant of an
// unlisted pay mode.
std::shared_ptr<TLoginSessionInfo> LoginLink::GetAdmission(std::string_view sAccount, std::string_view sClientAddr,
                                                           int32_t nSessionNo, int32_t& nPayResult,
                                                           int32_t& nPayValue) {
  nPayResult = 0;
  nPayValue = 0;
  {
    ScopedLock guard(session_lock_);
    for (const std::shared_ptr<TLoginSessionInfo>& info : session_list_) {
      if (info->nSessionNo != nSessionNo || info->sAccount.view() != sAccount) continue;
      // Only the client the login server granted the session to may use it, and only once: a
      // second session presenting the same number while the first lives is refused.
      if (Config.boCheckLoginAddr && info->sClientAddr.view() != gbk_cut(sClientAddr, 15)) {
        // Said whatever the other settings: behind an address translation every login ends here.
        MainOutLimited("session certification refused",
                       "session of account " + std::string(sAccount) + " granted to " + info->sClientAddr.str() +
                           " presented from " + std::string(gbk_cut(sClientAddr, 15)) +
                           ": refused by CheckLoginAddr");
        break;
      }
      // info is a reference to the list's own pointer and adds nothing to the count. Were the loop
      // to copy it, each grant would look taken and every login would fail here.
      if (info.use_count() > 1) break;
      // Shifts the mode up by one to keep 0 for the rest: mode 1 with value 30 gives nPayResult 2
      // and nPayValue 30, mode 5 gives nPayResult 0.
      switch (info->nPayMode) {
        case 0: nPayResult = 1; break;
        case 1: nPayResult = 2; break;
        case 2: nPayResult = 3; break;
        default: nPayResult = 0; break;
      }
      nPayValue = info->nPayValue;
      info->boUsed = true;
      // The returned copy is made while session_lock_ is still held, so the next caller already
      // sees a count above 1.
      return info;
    }
  }
  if (Config.boViewAdmissionFailure)
    MainOutLimited("session certification refused", "[非法登录] 全局会话验证失败("_gbk + std::string(sAccount) + "/" +
                                                        std::string(sClientAddr) + "/" + kMaskedSessionNo + ")");
  return nullptr;
}

void LoginLink::SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) {
  SendFrame(MakeLoginFrame(LS_SESSIONCLOSED, sAccount, nSessionNo));
}

void LoginLink::SendPlayTime(std::string_view sAccount, int32_t nMinutes) {
  SendFrame(MakeLoginFrame(LS_PLAYTIME, sAccount, nMinutes));
}

void LoginLink::SendUserCount(int32_t nCount) {
  SendFrame(MakeLoginFrame(LS_USERCOUNT, Config.sServerName, ServerIndex, nCount));
}

void LoginLink::free_sessions() {
  ScopedLock guard(session_lock_);
  // Only the list's references go; a grant already handed out lives on with its holder.
  session_list_.clear();
}

std::vector<TLoginSessionInfo> LoginLink::Sessions() const {
  ScopedLock guard(session_lock_);
  std::vector<TLoginSessionInfo> out;
  out.reserve(session_list_.size());
  // Copies the contents, not the pointers, so a caller holding this snapshot neither needs the
  // lock nor makes a grant look taken.
  for (const auto& info : session_list_) out.push_back(*info);
  return out;
}
