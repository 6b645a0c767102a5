// The commands' NPC port: the merchant list reload and the three script NPCs.
#include "npc/npc_command_link.h"

#include "commands/npc_command_port.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "npc/npc_lists.h"

void InstallNpcCommandPort() {
  NpcCommandPort.ReloadMerchantList = [] {
    if (UserEngine) ReloadMerchantList(*UserEngine);
  };
  // The globals are read on each call, so a replaced NPC is seen at once and an absent one gives
  // nullptr.
  NpcCommandPort.SystemNpc = [](TSystemNpc kind) -> TBaseObject* {
    switch (kind) {
      case TSystemNpc::Manage: return ManageNpc;
      case TSystemNpc::Function: return FunctionNpc;
      case TSystemNpc::Robot: return RobotNpc;
    }
    return nullptr;
  };
  // The new merchant is only filled in here: the caller receives the pointer and must still list
  // and initialize it.
  NpcCommandPort.MakeMerchant = [](const TNewMerchant& New) -> TBaseObject* {
    auto* m = new TMerchant;
    m->sCharName = New.sName;
    // Without a map, the name stays empty and PEnvir null.
    m->sMapName = New.Envir ? New.Envir->sMapName : std::string();
    m->PEnvir = New.Envir;
    m->nCurrX = New.nX;
    m->nCurrY = New.nY;
    m->wAppr = New.wAppr;
    m->boCastle = New.boCastle ? 1 : 0;
    m->sScript = New.sScript;
    return m;
  };
}

// Resets every slot to its default, not just the three set above.
void RemoveNpcCommandPort() { NpcCommandPort = {}; }
