// Arbitrary bytes as an administrator's item, monster, NPC, map-event and reload lines, typed in a
// small live world: a world engine with items and a monster, a town where the administrator and a
// player stand, the event manager and the NPC library's port, all made again for every input, the
// files in a scratch directory. Each line's first byte picks the command word; the rest are its
// words as typed (GBK and invalid bytes, NULs, numbers of any size, path forms). No line crashes,
// reads outside what it owns or leaks; no bag holds more than 46 items, the administrator leads at
// most 20 slaves, and no line lays more burning ground than the view range's border holds.
//
// Layout: byte 0 the permission, byte 1 the switches (1 test server, 2 the target stands on the
// other map), then the lines, separated by "\n".
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "commands/command_line.h"
#include "commands/monster_commands.h"
#include "creatures/creature_classes.h"
#include "data/game_data.h"
#include "engine/engine_ports.h"
#include "engine/user_engine.h"
#include "fuzz_world.h"
#include "maps/event_manager.h"
#include "npc/npc_command_link.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/envir_lists.h"
#include "shared/game_commands.h"
#include "shared/logs.h"
#include "shared/merchant_files.h"
#include "shared/world_lookups.h"

namespace {

// The words these lines reach, in the table's current spelling.
constexpr GameCmdId kWords[] = {
    GameCmdId::Make,         GameCmdId::SuperMake,       GameCmdId::RefineWeapon,     GameCmdId::DeleteItem,
    GameCmdId::USERITEM,     GameCmdId::ShowUseItemInfo, GameCmdId::BindUseItem,      GameCmdId::TestGetBagItem,
    GameCmdId::Mob,          GameCmdId::RecallMob,       GameCmdId::MobCount,         GameCmdId::HumanCount,
    GameCmdId::MobLevel,     GameCmdId::Mission,         GameCmdId::MobPlace,         GameCmdId::MobNpc,
    GameCmdId::DelNpc,       GameCmdId::NpcScript,       GameCmdId::FireBurn,         GameCmdId::MobFireBurn,
    GameCmdId::TestFire,     GameCmdId::SHOWEFFECT,      GameCmdId::SpiritStart,      GameCmdId::SpiritStop,
    GameCmdId::StartQuest,   GameCmdId::ReloadAdmin,     GameCmdId::ReloadNpc,        GameCmdId::ReloadManage,
    GameCmdId::ReloadRobotManage, GameCmdId::ReloadRobot, GameCmdId::ReloadMonitems,  GameCmdId::ReloadLineNotice,
    GameCmdId::ReloadAbuse};

TStdItem std_item(const char* name, uint8_t mode, uint8_t shape, int32_t price) {
  TStdItem s;
  s.Name = name;
  s.StdMode = mode;
  s.Shape = shape;
  s.Price = price;
  s.DuraMax = 5000;
  s.boGameLog = 1;
  return s;
}

TPlayObject* online(TUserEngine& engine, TEnvirnoment* envir, const char* name, int x) {
  auto* p = new TPlayObject;
  p->sCharName = name;
  place_actor(p, envir, x, 15, RC_PLAYOBJECT, 200, 50);
  engine.PlayObjectList.AddObject(name, p);
  return p;
}

void drain(TBaseObject& a) {
  TProcessMessage m;
  while (a.TakeMessage(m)) {
  }
}

void clear_binds() {
  for (auto* list : {&ItemBindAccountList, &ItemBindChrNameList, &ItemBindIPaddrList}) {
    for (int i = 0; i < list->Count(); ++i) delete (*list)[i];
    list->Clear();
  }
}

std::string g_scratch;

// One input's world, taken down in the order its parts hold each other.
struct World {
  explicit World(bool target_away) {
    make_fuzz_maps();
    engine = std::make_unique<TUserEngine>();
    UserEngine = engine.get();
    ports = std::make_unique<EnginePorts>(*engine);
    EventManager = new TEventManager;
    admin = online(*engine, MapManager->FindMap("town"), "Admin", 15);
    target = online(*engine, MapManager->FindMap(target_away ? "field" : "town"), "Target", 17);
    for (TPlayObject* p : {admin, target}) {
      p->UseItems[1].wStdIdx = 1;
      p->UseItems[1].MakeIndex = 7;
      p->UseItems[4].wStdIdx = 3;
      auto* item = new TUserItem;
      item->wStdIdx = 2;
      item->MakeIndex = 8;
      p->ItemList.Add(item);
    }
  }
  ~World() {
    delete EventManager;
    EventManager = nullptr;
    ports.reset();
    engine.reset();
    UserEngine = nullptr;
    delete MapManager;
    MapManager = nullptr;
    MobGatherPoint = {};
    dwSpiritMutinyTick = 0;
    clear_binds();
  }
  std::unique_ptr<TUserEngine> engine;
  std::unique_ptr<EnginePorts> ports;
  TPlayObject* admin = nullptr;
  TPlayObject* target = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  set_clock(&g_fuzz_clock);
  ResetConfigToDefaults();
  // Every file a line writes or reads (bind lists, drop lists, scripts, notices) stays in here.
  char scratch[] = "/tmp/korvane-fuzz-world-commands-XXXXXX";
  if (!mkdtemp(scratch)) std::abort();
  g_scratch = scratch;
  Config.sEnvirDir = g_scratch + "/Envir/";
  Config.sNoticeDir = g_scratch + "/Notice/";
  MerchantDataRoot = g_scratch;
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
  });
  Config.nSendRefMsgRange = 12;
  GameData = new GameDataLists;
  GameData->ReplaceStdItems({std_item("Sword", 5, 0, 100), std_item("Crown", 19, 0, 20000),
                             std_item("Helmet", 15, 130, 100), std_item("Ring", 22, 131, 100)});
  TMonInfo hen;
  hen.sName = "Hen";
  hen.btRace = 51;
  hen.wHP = 30;
  hen.wWalkSpeed = hen.wAttackSpeed = 200;
  hen.wWalkStep = 1;
  GameData->ReplaceMonsters({hen});
  InstallGameDataItemLookup();
  InstallCreatureClasses();
  InstallNpcCommandPort();
  EnableMakeItemList.Add("Sword");
  EnableMakeItemList.Add("Helmet");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const uint8_t permission = data[0];
  Config.boTestServer = (data[1] & 1) != 0;
  World world((data[1] & 2) != 0);
  TPlayObject& admin = *world.admin;
  const int most_events = 8 * Config.nSendRefMsgRange + 1;

  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  for_each_fuzz_line(text, [&](std::string_view line) {
    const TGameCmd& cmd = GameCmd(kWords[static_cast<uint8_t>(line[0]) % std::size(kWords)]);
    admin.btPermission = permission;
    g_fuzz_clock.advance(700);
    const int events_before = EventManager->EventList.Count();
    ProcessCommandLine(admin, "@" + cmd.sName.str() + " " + std::string(line.substr(1)));
    if (EventManager->EventList.Count() - events_before > most_events) std::abort();
    for (TPlayObject* p : {world.admin, world.target})
      if (p->ItemList.Count() > kMaxBagItems) std::abort();
    if (admin.SlaveList.size() > 20) std::abort();
    drain(*world.admin);
    drain(*world.target);
  });
  ClearLogQueues();
  return 0;
}
