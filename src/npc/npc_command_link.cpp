// The commands' NPC port: the merchant list reload and the three script NPCs.
#include "npc/npc_command_link.h"

#include "commands/npc_command_port.h"
#include "engine/user_engine.h"
#include "npc/norm_npc.h"
#include "npc/npc_lists.h"

void InstallNpcCommandPort() {
  NpcCommandPort.ReloadMerchantList = [] {
    if (UserEngine) ReloadMerchantList(*UserEngine);
  };
  NpcCommandPort.SystemNpc = [](TSystemNpc kind) -> TBaseObject* {
    switch (kind) {
      case TSystemNpc::Manage: return ManageNpc;
      case TSystemNpc::Function: return FunctionNpc;
      case TSystemNpc::Robot: return RobotNpc;
    }
    return nullptr;
  };
}

void RemoveNpcCommandPort() { NpcCommandPort = {}; }
