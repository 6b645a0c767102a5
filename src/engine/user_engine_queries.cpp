// The world engine's answers about its players, and the ways to reach many players at once.
#include <cstdlib>
#include <exception>

#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/run_lock.h"

namespace {

TPlayObject* player_at(const TStringList& list, int i) { return static_cast<TPlayObject*>(list.Objects(i)); }

template <typename Pred>
TPlayObject* first_player(const TStringList& list, Pred pred) {
  for (int i = 0; i < list.Count(); ++i) {
    TPlayObject* p = player_at(list, i);
    if (p && pred(*p)) return p;
  }
  return nullptr;
}

}  // namespace

TPlayObject* TUserEngine::GetPlayObject(std::string_view sName) {
  TPlayObject* p = first_player(PlayObjectList, [&](const TPlayObject& p) { return same_text(p.sCharName.view(), sName); });
  if (!p || p->boGhost) return nullptr;
  // A hidden administrator is not found by name.
  if (p->boStorageLocked && p->boObserverMode && p->boAdminMode) return nullptr;
  return p;
}

TPlayObject* TUserEngine::IsPlayer(const TBaseObject* BaseObject) {
  if (!BaseObject) return nullptr;
  return first_player(PlayObjectList, [&](const TPlayObject& p) { return &p == BaseObject; });
}

TPlayObject* TUserEngine::FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) {
  ScopedLock lock(RunLock);
  return first_player(PlayObjectList, [&](const TPlayObject& p) {
    return same_text(p.sAccount.view(), sAccount) && same_text(p.sCharName.view(), sChrName);
  });
}

void TUserEngine::MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) {
  ScopedLock lock(RunLock);
  if (TPlayObject* p = FindPlayerByAccountAndName(sAccount, sChrName)) {
    p->boSoftClose = 1;
    p->boReconnect = 0;
  }
}

TPlayObject* TUserEngine::FindKeptPlayerByAccount(std::string_view sAccount) {
  ScopedLock lock(RunLock);
  return first_player(PlayObjectList,
                      [&](const TPlayObject& p) { return p.boOffLineMode && same_text(p.sAccount.view(), sAccount); });
}

void TUserEngine::KickPlayerByName(std::string_view sChrName) {
  if (TPlayObject* p =
          first_player(PlayObjectList, [&](const TPlayObject& p) { return same_text(p.sCharName.view(), sChrName); }))
    p->boKicked = 1;
}

void TUserEngine::MarkAccountExpired(std::string_view sAccount) {
  if (!Config.boKickExpireHuman) return;
  if (TPlayObject* p =
          first_player(PlayObjectList, [&](const TPlayObject& p) { return same_text(p.sAccount.view(), sAccount); }))
    p->boExpire = 1;
}

int TUserEngine::OfflinePlayerCount() {
  ScopedLock lock(RunLock);
  int n = 0;
  for (int i = 0; i < PlayObjectList.Count(); ++i)
    if (const TPlayObject* p = player_at(PlayObjectList, i); p && p->boOffLineMode) ++n;
  return n;
}

void TUserEngine::BroadcastSysMsg(std::string_view sMsg, TMsgType MsgType) {
  for (int i = 0; i < PlayObjectList.Count(); ++i)
    if (TPlayObject* p = player_at(PlayObjectList, i); p && !p->boGhost) p->SysMsg(sMsg, mcRed, MsgType);
}

void TUserEngine::BroadcastSysMsgLocked(std::string_view sMsg, TMsgType MsgType) {
  ScopedLock lock(RunLock);
  BroadcastSysMsg(sMsg, MsgType);
}

void TUserEngine::SendToPlayersAround(TEnvirnoment* Envir, int nX, int nY, uint16_t wIdent, uint16_t wParam,
                                      int32_t nParam1, int32_t nParam2, int32_t nParam3, std::string_view sMsg) {
  if (!Envir) return;
  constexpr int kAround = 12;
  for (int x = nX - kAround; x <= nX + kAround; ++x) {
    for (int y = nY - kAround; y <= nY + kAround; ++y) {
      TMapCell cell;
      if (!Envir->CellAt(x, y, cell) || !cell.ObjectList) continue;
      for (const TCellObject& o : *cell.ObjectList) {
        if (o.btKind != OS_MOVINGOBJECT) continue;
        TBaseObject* actor = find_actor(o.nActorId);
        if (actor && actor->btRaceServer == RC_PLAYOBJECT && !actor->boGhost)
          actor->SendMsg(nullptr, wIdent, wParam, nParam1, nParam2, nParam3, sMsg);
      }
    }
  }
}
