// The world engine's answers about its players, merchants and NPCs, and the ways to reach many
// players at once.
#include <algorithm>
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

// The list stores untyped objects beside the names; the cast holds because this list carries
// players only.
TPlayObject* player_at(const TStringList& list, int i) { return static_cast<TPlayObject*>(list.Objects(i)); }

// Whether both coordinates of the actor differ from the point by less than the range (or by at
// most the range).
bool within(const TBaseObject& a, int nX, int nY, int nRange) {
  // The limit itself is outside: a range of 5 reaches 4 cells each way, and a range of 0 matches
  // nothing. The area is a square, not a circle.
  return std::abs(a.nCurrX - nX) < nRange && std::abs(a.nCurrY - nY) < nRange;
}
// Here the limit belongs to the area: a range of 5 reaches 5 cells each way, and a range of 0
// still matches the point itself.
bool within_at_most(const TBaseObject& a, int nX, int nY, int nRange) {
  return std::abs(a.nCurrX - nX) <= nRange && std::abs(a.nCurrY - nY) <= nRange;
}
bool alive(const TBaseObject& a) { return !a.boDeath && !a.boGhost; }

// Walks the live list by index and skips empty entries, so the function passed in must not add or
// remove players.
template <typename Fn>
void each_player(const TStringList& list, Fn fn) {
  for (int i = 0; i < list.Count(); ++i)
    if (TPlayObject* p = player_at(list, i)) fn(*p);
}

}  // namespace

// Only the first player of that name is judged: if it is a ghost, or a hidden administrator with
// all three flags set, the answer is null. KickPlayerByName uses the list directly and so still
// reaches such players.
TPlayObject* TUserEngine::GetPlayObject(std::string_view sName) {
  TPlayObject* p = PlayObjectList.FirstNamed(sName, [](const TPlayObject&) { return true; });
  if (!p || p->boGhost) return nullptr;
  // A hidden administrator is not found by name.
  if (p->boStorageLocked && p->boObserverMode && p->boAdminMode) return nullptr;
  return p;
}

// The pointer is looked up before it is used as a player; being in the list is what makes the cast
// to TPlayObject valid.
TPlayObject* TUserEngine::IsPlayer(const TBaseObject* BaseObject) {
  if (!BaseObject || !PlayObjectList.Contains(BaseObject)) return nullptr;
  return static_cast<TPlayObject*>(const_cast<TBaseObject*>(BaseObject));
}

TPlayObject* TUserEngine::FindPlayerByAccountAndName(std::string_view sAccount, std::string_view sChrName) {
  ScopedLock lock(RunLock);
  return PlayObjectList.FirstNamed(sChrName, [&](const TPlayObject& p) { return same_text(p.sAccount.view(), sAccount); });
}

// Only sets flags on the player and closes nothing itself. FindPlayerByAccountAndName takes
// RunLock again on the same thread, so this lock has to allow nested locking.
void TUserEngine::MarkPlayerForSoftClose(std::string_view sAccount, std::string_view sChrName) {
  ScopedLock lock(RunLock);
  if (TPlayObject* p = FindPlayerByAccountAndName(sAccount, sChrName)) {
    p->boSoftClose = 1;
    p->boReconnect = 0;
  }
}

// The offline condition is part of the search, so other players of the account are passed over
// instead of ending it.
TPlayObject* TUserEngine::FindKeptPlayerByAccount(std::string_view sAccount) {
  ScopedLock lock(RunLock);
  return PlayObjectList.FirstOfAccount(sAccount, [](const TPlayObject& p) { return p.boOffLineMode != 0; });
}

void TUserEngine::KickPlayerByName(std::string_view sChrName) {
  if (TPlayObject* p = PlayObjectList.FirstNamed(sChrName, [](const TPlayObject&) { return true; })) p->boKicked = 1;
}

// Does nothing unless the configuration asks for expired accounts to be kicked; then it marks the
// first player found for the account.
void TUserEngine::MarkAccountExpired(std::string_view sAccount) {
  if (!Config.boKickExpireHuman) return;
  if (TPlayObject* p = PlayObjectList.FirstOfAccount(sAccount, [](const TPlayObject&) { return true; })) p->boExpire = 1;
}

int TUserEngine::OfflinePlayerCount() {
  ScopedLock lock(RunLock);
  int n = 0;
  for (int i = 0; i < PlayObjectList.Count(); ++i)
    if (const TPlayObject* p = player_at(PlayObjectList, i); p && p->boOffLineMode) ++n;
  return n;
}

// Answers false for every name and leaves the output argument unset, so callers must not read it.
bool TUserEngine::FindPlayerOnOtherServer(std::string_view, int32_t&) { return false; }

// The dead and ghosts are left out, and an unknown map counts as 0.
int TUserEngine::CountPlayersOnMap(std::string_view sMapName) {
  const TEnvirnoment* envir = MapManager ? MapManager->FindMap(sMapName) : nullptr;
  if (!envir) return 0;
  int n = 0;
  each_player(PlayObjectList, [&](const TPlayObject& p) {
    if (p.PEnvir == envir && alive(p)) ++n;
  });
  return n;
}

// Counts the players less than nRange away on both axes, the dead included but not ghosts. With a
// map it reads only the cells of the square instead of all players; without one it goes through
// the list for players that have no map.
int TUserEngine::CountPlayersInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange) {
  auto counted = [&](const TBaseObject& p) { return p.PEnvir == Envir && !p.boGhost && within(p, nX, nY, nRange); };
  if (!Envir) {
    int n = 0;
    each_player(PlayObjectList, [&](const TPlayObject& p) { n += counted(p); });
    return n;
  }
  if (nRange <= 0) return 0;
  // The listed players standing on their own cell of the square (an actor is met on every cell
  // that still lists it, and counted on its own only), then those that may stand on none.
  const CellGrid& grid = Envir->grid();
  const auto clamp = [](int64_t v, int hi) { return static_cast<int>(std::clamp<int64_t>(v, 0, hi)); };
  // The range is exclusive, so the square reaches one cell less: range 5 at x 10 covers 6 to 14.
  // The 64-bit type keeps the sums below from overflowing near the limits of int.
  const int64_t reach = static_cast<int64_t>(nRange) - 1;
  const int x0 = clamp(nX - reach, grid.width() - 1), x1 = clamp(nX + reach, grid.width() - 1);
  const int y0 = clamp(nY - reach, grid.height() - 1), y1 = clamp(nY + reach, grid.height() - 1);
  int n = 0;
  // Clamping alone would turn a square wholly off the map into an edge row: x -20 with range 5
  // clamps to 0 at both ends. This test skips the walk in that case.
  if (grid.width() > 0 && grid.height() > 0 && nX + reach >= 0 && nY + reach >= 0 && nX - reach < grid.width() &&
      nY - reach < grid.height()) {
    grid.for_each_occupied(x0, x1, y0, y1, [&](int x, int y, const TCellObjectList& list) {
      for (size_t i = 0; i < list.size(); ++i) {
        const TCellObject& o = list[i];
        if (o.btKind != OS_MOVINGOBJECT) continue;
        const TBaseObject* a = find_actor(o.nActorId);
        if (!a || a->nCurrX != x || a->nCurrY != y || !counted(*a)) continue;
        // A cell may list the same actor twice, so an entry counts only if no earlier one in the
        // cell has its id.
        const bool again = std::any_of(list.begin(), list.begin() + static_cast<ptrdiff_t>(i),
                                       [&](const TCellObject& e) { return e.nActorId == o.nActorId; });
        // Monsters and other moving objects share the cells, so the actor must also be in the
        // player list. This lookup comes last, after the cheaper tests.
        if (!again && PlayObjectList.Contains(a)) ++n;
      }
    });
  }
  // Catches players the walk over the cells cannot meet. Those that do stand on their own cell
  // were counted above, and the second test keeps them from counting twice.
  PlayObjectList.EachUnplaced([&](const TPlayObject* p) {
    if (counted(*p) && !TPlayerList::StandsOnItsCell(*p)) ++n;
  });
  return n;
}

// Adds living players to List and returns how many this call added, not the size of the list. The
// range is inclusive, unlike in CountPlayersInRange.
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
  // Returns the size of the whole list, so entries the caller had in it before are counted too.
  return List.Count();
}

}  // namespace

// The lock covers the search only; the pointers left in List are still owned by the merchant list.
int TUserEngine::MerchantsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  ScopedLock lock(MerchantList.lock());
  return add_in_range(MerchantList, Envir, nX, nY, nRange, List);
}

int TUserEngine::NpcsInRange(const TEnvirnoment* Envir, int nX, int nY, int nRange, TList& List) {
  return add_in_range(NpcList, Envir, nX, nY, nRange, List);
}

// Without a handler linked in there is nothing to run. The dead and ghosts are skipped.
void TUserEngine::RunManageLabelForAll(std::string_view sLabel) {
  if (!Links.RunManageLabel) return;
  each_player(PlayObjectList, [&](TPlayObject& p) {
    if (alive(p)) Links.RunManageLabel(&p, sLabel);
  });
}

// Takes no lock itself, so a caller outside the world pass goes through BroadcastSysMsgLocked.
// Dead players get the message too.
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
  // Twelve cells each way make a square of 25 by 25, so 625 cells are read for each call.
  constexpr int kAround = 12;
  for (int x = nX - kAround; x <= nX + kAround; ++x) {
    for (int y = nY - kAround; y <= nY + kAround; ++y) {
      TMapCell cell;
      // Cells beyond the map edge fail here, so the point may lie close to the border.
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

// Reaches only players with boBanShout set, in the exclusive range. Both values are cut to their
// low byte, so 300 arrives as 44.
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

// The leading colons in the body call the free function of the same name; without them the method
// would call itself without end.
void TUserEngine::SendToServerGroup(int32_t nIdent, int32_t nServerIndex, std::string_view sText) {
  ::SendToServerGroup(nIdent, nServerIndex, sText);
}
