/*
 * Builds hidden merchant objects that exist to run scripts and hands them to the engine's lists.
 * All of them start in make_unplaced; the built-in three first need their script file prepared.
 * LoadMapQuestNpcs makes both kinds in one go, while the hook put into MapManager makes a quest
 * NPC whenever it is called.
 */
#include "npc/system_npcs.h"

#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "maps/map_trigger_files.h"
#include "npc/norm_npc.h"
#include "shared/system_scripts.h"

namespace {

TMerchant* make_unplaced(std::string_view name, std::string_view script_dir) {
  auto* npc = new TMerchant;
  npc->sMapName = "0";
  npc->nCurrX = 0;
  npc->nCurrY = 0;
  npc->sCharName = name;
  npc->btFlag = 0;
  npc->wAppr = 0;
  npc->sFilePath = std::string(script_dir);
  npc->boMapScriptName = 0;
  npc->boIsHide = 1;
  return npc;
}

TMerchant* make_system_npc(const TSystemNpcScript& script) {
  // Preparing comes before the allocation, so a failure leaves no object behind.
  if (!PrepareSystemScript(script)) return nullptr;
  TMerchant* npc = make_unplaced(script.sName, script.sPath);
  npc->sScript = script.sScriptName;
  return npc;
}

}  // namespace

TMerchant* MakeQuestNpc(TUserEngine& engine, std::string_view sScript) {
  TMerchant* npc = make_unplaced(sScript, "MapQuest_def\\");
  engine.NpcList.Add(npc);
  return npc;
}

int LoadMapQuestNpcs(TUserEngine& engine) {
  const int code = LoadMapQuest([&engine](const std::string& script) { return MakeQuestNpc(engine, script); });
  MakeSystemNpcs(engine);
  return code;
}

void MakeSystemNpcs(TUserEngine& engine) {
  ManageNpc = make_system_npc(ManageNpcScript());
  if (ManageNpc) engine.NpcList.Add(ManageNpc);
  FunctionNpc = make_system_npc(FunctionNpcScript());
  if (FunctionNpc) engine.AddMerchant(FunctionNpc);
  RobotNpc = make_system_npc(RobotNpcScript());
  if (RobotNpc) engine.NpcList.Add(RobotNpc);
}

// Needs MapManager to exist already. UserEngine is looked up at each call, so the hook may be
// installed before the engine.
void InstallQuestNpcMaker() {
  if (!MapManager) return;
  MapManager->MakeQuestNpc = [](const std::string& script) {
    return UserEngine ? MakeQuestNpc(*UserEngine, script) : nullptr;
  };
}

void RemoveQuestNpcMaker() {
  if (MapManager) MapManager->MakeQuestNpc = nullptr;
}
