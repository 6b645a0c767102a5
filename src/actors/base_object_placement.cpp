// Putting an actor on its map, what a step onto a cell sets off, changing maps, leaving a cell,
// an actor whose map was lost, turning, and two cell queries of monsters.
#include <exception>
#include <string>

#include "actors/actor_hooks.h"
#include "actors/base_object.h"
#include "actors/directions.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/map_manager.h"
#include "platform/clock.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/plugin_call.h"

namespace {

constexpr int kHoleEventType = 1;
constexpr uint8_t kMaxMagicTrainLevel = 3;

// Whether a cell would take the actor: open, and no blocking actor other than the actor itself.
bool cell_takes(const TEnvirnoment* envir, int32_t x, int32_t y, const TBaseObject* actor) {
  if (!envir->CellIsWalkable(x, y, true)) return false;
  TMapCell cell;
  if (!envir->CellAt(x, y, cell) || !cell.ObjectList) return true;
  for (const TCellObject& o : *cell.ObjectList) {
    if (o.btKind != OS_MOVINGOBJECT || o.nActorId == actor->Ident()) continue;
    const MapActor* other = find_map_actor(o.nActorId);
    if (other && other->MapBlocks()) return false;
  }
  return true;
}

bool hole_at(const TEnvirnoment* envir, int32_t x, int32_t y) {
  TMapCell cell;
  if (!envir->CellAt(x, y, cell) || !cell.ObjectList) return false;
  for (const TCellObject& o : *cell.ObjectList)
    if (const TEvent* e = o.event(); e && e->nEventType == kHoleEventType) return true;
  return false;
}

bool uses_human_magic_levels(uint8_t race) {
  return race == RC_PLAYOBJECT || race == RC_HEROOBJECT || race == RC_PLAYMOSTER;
}

}  // namespace

bool TBaseObject::Initialize() {
  ResetWAbility();
  if (uses_human_magic_levels(btRaceServer)) {
    for (int i = 0; i < MagicList.Count(); ++i)
      if (TUserMagic* magic = MagicList[i]; magic && magic->btLevel > kMaxMagicTrainLevel) magic->btLevel = 0;
  }
  boAddToMapFail = 1;
  if (PEnvir && cell_takes(PEnvir, nCurrX, nCurrY, this) && PEnvir->AddToMap(nCurrX, nCurrY, this))
    boAddToMapFail = 0;
  nCharStatus = GetCharStatus();
  AddBodyLuck(0);
  FindMonSayMsgList();
  if (Config.boMonSayMsg) MonsterSayMsg(nullptr, MONSAY_APPEARED);
  return boAddToMapFail == 0;
}

bool TBaseObject::Walk(uint16_t wIdent) {
  int step = 1;
  // The crowd rules move the actor that stepped last.
  dwStationTick = GetTickCount();
  try {
    if (!PEnvir) {
      MainOutMessage("Walk nil PEnvir");
      return true;
    }
    step = 2;
    const TMapLink* link = nullptr;
    const TEvent* owned = nullptr;
    TMapCell cell;
    if (PEnvir->CellAt(nCurrX, nCurrY, cell) && cell.ObjectList) {
      for (const TCellObject& o : *cell.ObjectList) {
        if (const TMapLink* l = o.link()) link = l;
        if (const TEvent* e = o.event(); e && e->OwnBaseObject != 0) owned = e;
      }
    }
    step = 3;
    if (owned) {
      TBaseObject* owner = find_actor(owned->OwnBaseObject);
      if (owner && owner->MapMayHarm(this)) owner->MapSendBurn(this, owned->nDamage);
    }
    step = 4;
    if (link) {
      if (btRaceServer != RC_PLAYOBJECT) return false;
      step = 5;
      TEnvirnoment* target = link->TargetMap;
      if (!target || !PEnvir->ArroundDoorOpened(nCurrX, nCurrY)) return true;
      if (target->boNEEDHOLE && !hole_at(PEnvir, nCurrX, nCurrY)) return true;
      // The step onto the link stands (and is shown) when the map is another server's.
      if (target->nServerIndex == ServerIndex) return EnterAnotherMap(target, link->nTargetX, link->nTargetY);
      RefuseMapOfOtherServer(*target);
    }
    step = 6;
    SendRefMsg(wIdent, btDirection, nCurrX, nCurrY, 0, "");
    return true;
  } catch (const std::exception& e) {
    // The step stands: the actor is on its new cell and only what followed the step failed.
    MainOutMessage("[Exception] TBaseObject::Walk  CheckCode:" + std::to_string(step) + " " + sCharName.str() + " " +
                   sMapName.str() + " " + std::to_string(nCurrX) + ":" + std::to_string(nCurrY));
    MainOutMessage(e.what());
    return true;
  }
}

bool TBaseObject::clear_view_lists() {
  bool cleared = true;
  try {
    ScopedLock lock(ProcessMsgLock);
    MsgTargetList.clear();
  } catch (const std::exception&) {
    cleared = false;
  }
  // The entries hold identities and copied texts only; clearing cannot fail.
  VisbleItems.clear();
  VisbleEvents.clear();
  VisbleActors.clear();
  return cleared;
}

void TBaseObject::forget_view(const char* sFailure) {
  if (!clear_view_lists()) MainOutMessage(sFailure);
}

void TBaseObject::ClearViewLists() {
  if (clear_view_lists()) return;
  MainOutMessage("[Exception] TBaseObject::ClearViewLists");
  HandleLostMap();
}

bool TBaseObject::EnterAnotherMap(TEnvirnoment* Envir, int32_t nX, int32_t nY) {
  try {
    if (const auto entered = CallPlugIn("EnterAnotherMap", ActorHooks.EnterAnotherMap, this, Envir, nX, nY))
      return *entered != 0;
    if (!Envir) return false;
    if (Ability.Level < Envir->nRequireLevel) return false;
    if (Envir->QuestNpc) MapEntryRules().RunEntryScript(this, Envir);
    if (Envir->nNeedSetFlag >= 0 && GetQuestFlagStatus(Envir->nNeedSetFlag) != Envir->nNeedSetValue) return false;
    TMapCell cell;
    if (!Envir->CellAt(nX, nY, cell)) return false;
    if (btRaceServer == RC_PLAYOBJECT && !MapEntryRules().CastleAdmits(this, Envir, nX, nY)) return false;
    // Asked before anything changes, so that a cell that will not take the actor leaves it where
    // it is and its client is never told of a map it does not reach.
    if (!cell_takes(Envir, nX, nY, this)) return false;

    TEnvirnoment* const old_envir = PEnvir;
    const std::string old_name = sMapName.str();
    const int32_t old_x = nCurrX, old_y = nCurrY;
    const bool old_fight3 = old_envir && old_envir->boFIGHT3;
    if (PEnvir) DisappearFromMap();
    forget_view("[Exception] TBaseObject::EnterAnotherMap -> MsgTargetList Clear");
    SendMsg(this, RM_CLEAROBJECTS, 0, 0, 0, 0, "");
    PEnvir = Envir;
    sMapName = Envir->sMapName;
    nCurrX = nX;
    nCurrY = nY;
    // The client loads the map by its file name, as after a teleport.
    SendMsg(this, RM_CHANGEMAP, 0, 0, 0, 0, TMapManager::MapFileNameOf(Envir));
    if (!Envir->AddToMap(nCurrX, nCurrY, this)) {
      PEnvir = old_envir;
      sMapName = old_name;
      nCurrX = old_x;
      nCurrY = old_y;
      if (PEnvir) {
        PEnvir->AddToMap(nCurrX, nCurrY, this);
        // The client was already sent to the new map: it is sent back.
        SendMsg(this, RM_CLEAROBJECTS, 0, 0, 0, 0, "");
        SendMsg(this, RM_CHANGEMAP, 0, 0, 0, 0, TMapManager::MapFileNameOf(PEnvir));
      }
      return false;
    }
    dwMapMoveTick = GetTickCount();
    boSpaceMoved = 1;
    ResetMapChangeTicks();
    if (Envir->boFIGHT3 && !old_fight3) RefShowName();
    return true;
  } catch (const std::exception&) {
    MainOutMessage("[Exception] TBaseObject::EnterAnotherMap");
    return false;
  }
}

void TBaseObject::DisappearFromMap() {
  if (PEnvir) PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
  SendRefMsg(RM_DISAPPEAR, 0, 0, 0, 0, "");
}

void TBaseObject::HandleLostMap() {
  if (btRaceServer != RC_PLAYOBJECT) {
    boDeath = 1;
    dwDeathTick = GetTickCount();
    MakeGhost();
    return;
  }
  // Off the cell it stood on first, so that no cell names it where it no longer is.
  if (PEnvir) PEnvir->DeleteFromMap(nCurrX, nCurrY, this);
  sMapName = Config.sHomeMap;
  PEnvir = MapManager ? MapManager->FindMap(Config.sHomeMap) : nullptr;
  nCurrX = Config.nHomeX;
  nCurrY = Config.nHomeY;
  LeaveForHomePoint();
}

void TBaseObject::TurnTo(uint8_t btDir) {
  btDirection = btDir;
  SendRefMsg(RM_TURN, btDir, nCurrX, nCurrY, 0, "");
}

bool TBaseObject::GetBackPosition(int32_t& nX, int32_t& nY) const {
  nX = nCurrX;
  nY = nCurrY;
  if (!PEnvir || !IsDirection(btDirection)) return true;
  const int32_t x = nCurrX - kDirStepX[btDirection];
  const int32_t y = nCurrY - kDirStepY[btDirection];
  if (x >= 0 && y >= 0 && x < PEnvir->nWidth && y < PEnvir->nHeight) {
    nX = x;
    nY = y;
  }
  return true;
}

int TBaseObject::CountBlockedAround() const {
  if (!PEnvir) return 0;
  int blocked = 0;
  for (int d = 0; d < kDirectionCount; ++d)
    if (!PEnvir->CellIsWalkable(nCurrX + kDirStepX[d], nCurrY + kDirStepY[d], true)) ++blocked;
  return blocked;
}
