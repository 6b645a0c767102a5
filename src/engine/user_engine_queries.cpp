// The world engine's answers about its players, merchants and NPCs, and the ways to reach many
// players at once.
#include <cstdlib>
#include <exception>

#include "engine/user_engine.h"
#include "links/server_links.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/run_lock.h"

namespace {

TPlayObject* player_at(const TStringList& list, int i) { return static_cast<TPlayObject*>(list.Objects(i)); }

// Whether both coordinates of the actor differ from the point by less than the range (or by at
// most the range).
bool within(const TBaseObject& a, int nX, int nY, int nRange) {
  return std::abs(a.nCurrX - nX) < nRange && std::abs(a.nCurrY - nY) < nRange;
}
bool within_at_most(const TBaseObject& a, int nX, int nY, int nRange) {
  return std::abs(a.nCurrX - nX) <= nRange && std::abs(a.nCurrY - nY) <= nRange;
}
bool alive(const TBaseObject& a) { return !a.boDeath && !a.boGhost; }

template <typename Fn>
void each_player(const TStringList& list, Fn fn) {
  for (int i = 0; i < list.Count(); ++i)
    if (TPlayObject* p = player_at(list, i)) fn(*p);
}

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

bool TUserEngine::FindPlayerOnOtherServer(std::string_view, int32_t&) { return false; }

int TUserEngine::CountPlayersOnMap(std::string_view sMapName) {
  const TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMapName) : nullptr;
  if (!envir) return 0;
  int n = 0;
  each_player(PlayObjectList, [&](const TPlayObject& p) {
    if (p.PEnvir == envir && alive(p)) ++n;
  });
  return n;
}

int TUserEngine::CountPlayersInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange) {
  int n = 0;
  each_player(PlayObjectList, [&](const TPlayObject& p) {
    if (p.PEnvir == Envir && !p.boGhost && within(p, nX, nY, nRange)) ++n;
  });
  return n;
}

int TUserEngine::PlayersInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  int n = 0;
  each_player(PlayObjectList, [&](TPlayObject& p) {
    if (p.PEnvir != Envir || !alive(p) || !within_at_most(p, nX, nY, nRange)) return;
    List.Add(&p);
    ++n;
  });
  return n;
}

namespace {

// Adds the objects of the list on the map within the range (at most) of the point, ghosts too.
int add_in_range(const TList& from, const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  for (int i = 0; i < from.Count(); ++i) {
    auto* actor = static_cast<TBaseObject*>(from[i]);
    if (actor && actor->PEnvir == Envir && within_at_most(*actor, nX, nY, nRange)) List.Add(actor);
  }
  return List.Count();
}

}  // namespace

int TUserEngine::MerchantsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  ScopedLock lock(MerchantList.lock());
  return add_in_range(MerchantList, Envir, nX, nY, nRange, List);
}

int TUserEngine::NpcsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  return add_in_range(NpcList, Envir, nX, nY, nRange, List);
}

void TUserEngine::RunManageLabelForAll(std::string_view sLabel) {
  if (!Links.RunManageLabel) return;
  each_player(PlayObjectList, [&](TPlayObject& p) {
    if (alive(p)) Links.RunManageLabel(&p, sLabel);
  });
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

void TUserEngine::SendToPlayersNear(uint16_t wIdent, const TEnvirnoment* Envir, int nX, int nY, int nRange,
                                    int32_t nValue1, int32_t nValue2, std::string_view sMsg) {
  each_player(PlayObjectList, [&](TPlayObject& p) {
    if (p.PEnvir != Envir || p.boGhost || !p.boBanShout || !within(p, nX, nY, nRange)) return;
    p.SendMsg(nullptr, wIdent, 0, static_cast<uint8_t>(nValue1), static_cast<uint8_t>(nValue2), 0, sMsg);
  });
}

void TUserEngine::SendToMapPlayers(const TEnvirnoment* Envir, uint16_t wIdent, int32_t nParam1, int32_t nParam2,
                                   std::string_view sMsg) {
  each_player(PlayObjectList, [&](TPlayObject& p) {
    if (p.PEnvir == Envir && !p.boGhost) p.SendMsg(nullptr, wIdent, 0, nParam1, nParam2, 0, sMsg);
  });
}

void TUserEngine::SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText) {
  ::SendToServerGroup(nIdent, nServerIndex, sText);
}
