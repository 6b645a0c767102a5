// Any bytes as every list file that places creatures and fills the engine's lists (generation
// points, drops, guards, start points, administrators, unbind items, recipes, NPCs, merchants and
// their reload): the loaders never read outside a line, every generation point they keep lies on
// a map of the world, every administrator has a level of 1 to 10 and a name, and every unbind
// entry a number above 0.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "actors/base_object.h"
#include "creatures/creature_classes.h"
#include "data/frm_db.h"
#include "data/game_data.h"
#include "data/start_points.h"
#include "engine/user_engine.h"
#include "engine/world_files.h"
#include "maps/map_manager.h"
#include "npc/npc_classes.h"
#include "npc/npc_lists.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

const char* const kFiles[] = {"MonGen.txt",   "MonGen/inc.txt", "MonItems/Deer.txt", "GuardList.txt", "StartPoint.txt",
                              "AdminList.txt", "UnbindList.txt", "MakeItem.txt",      "Npcs.txt",      "Merchant.txt"};

// An Envir directory of its own, and a world of one map and two monsters.
struct World {
  World() {
    char dir_template[] = "/tmp/fuzz_world_lists.XXXXXX";
    const char* dir = ::mkdtemp(dir_template);
    if (!dir) std::abort();
    root = dir;
    envir = root + "/Envir/";
    for (const char* d : {"", "MonGen", "MonItems"}) ::mkdir((envir + d).c_str(), 0700);
    ResetConfigToDefaults();
    Config.sEnvirDir = envir;
    MapManager = new TMapManager;
    auto* field = new TEnvirnoment;
    field->sMapName = "0";
    field->AllocCells(40, 40);
    MapManager->Add(field);
    GameData = new GameDataLists;
    TMonInfo deer;
    deer.sName = "Deer";
    deer.btRace = 80;
    TMonInfo guard;
    guard.sName = "Guard";
    guard.btRace = 11;
    GameData->ReplaceMonsters({deer, guard});
    InstallCreatureClasses();
    InstallNpcClasses();
  }
  ~World() { std::filesystem::remove_all(root); }
  std::string root, envir;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* name : kFiles) std::ofstream(world.envir + name, std::ios::binary) << text;
  auto engine = std::make_unique<TUserEngine>();
  LoadMonGen(*engine);
  std::vector<TMonItem> drops;
  TFrmDB db;
  db.LoadMonitems("Deer", drops);
  LoadGuardList(*engine);
  db.LoadStartPoint();
  LoadAdminList(*engine);
  LoadUnbindList();
  LoadMakeItem();
  LoadNpcs(*engine);
  LoadMerchant(*engine);
  engine->Initialize();
  ReloadMerchantList(*engine);
  for (const auto& gen : engine->MonGenInfoList)
    if (!gen->sMapName.empty() && gen->Envir != MapManager->FindMap("0")) std::abort();
  for (const TMonItem& d : drops)
    if (d.nRatePoint < 0 || d.nRateMax <= 0 || d.sItemName.empty() || d.sItemName.size() > size) std::abort();
  for (int i = 0; i < engine->AdminList.Count(); ++i)
    if (engine->AdminList[i]->nLv < 1 || engine->AdminList[i]->nLv > 10 || engine->AdminList[i]->sChrName.empty())
      std::abort();
  for (int i = 0; i < UnbindList.Count(); ++i)
    if (UnbindList.ObjectInt(i) <= 0) std::abort();
  engine.reset();
  FreeWorldLists();
  ClearStartPoints();
  ClearLogQueues();
  return 0;
}
