// The actions that summon, place, clear and kill monsters and lay burning ground: the player's
// summons and their colours, monsters placed around a point or on the mission point, a monster
// killed at once for its drops, a map cleared of its generated monsters, and burning-ground
// events at a point or around the NPC.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/actor_classes.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/event.h"
#include "maps/event_manager.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "npc/script_world_actions.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/envir_lists.h"
#include "shared/lists.h"

namespace {

using A = TQuestActionInfo;

constexpr uint8_t kRecallMakeLevel = 3;
constexpr int32_t kRecallMostSlaves = 100;
constexpr int32_t kRecallLongestSeconds = 864000;

TEnvirnoment* find_map(std::string_view sName) { return MapManager ? MapManager->FindMap(sName) : nullptr; }

// A random offset from -range to +range.
int32_t spread(int32_t nRange) {
  if (nRange <= 0) return 0;
  const int64_t width = std::min<int64_t>(int64_t{nRange} * 2 + 1, std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(Random(static_cast<int32_t>(width)) - int64_t{nRange});
}

// RECALLMOB: a slave in front of the player, cycling its colours or of a fixed colour; a
// player-like one is a scripted summon with its job's set-up.
void recall_mob(TScriptRun& run, A& info) {
  const int32_t level = std::clamp(ScriptNumber(info.sParam2, 0), 0, 255);
  const int32_t seconds = info.nParam3 > 1 ? static_cast<int32_t>(std::min<int64_t>(
                                                  int64_t{info.nParam3} * 60, std::numeric_limits<int32_t>::max()))
                                            : kRecallLongestSeconds;
  TBaseObject* slave = run.Player.MakeSlave(info.sParam1, kRecallMakeLevel, static_cast<uint8_t>(level),
                                            kRecallMostSlaves, seconds);
  if (!slave) return;
  if (!info.sParam4.empty() && info.sParam4[0] == '1') {
    slave->boColorCycling = 1;
    slave->dwColorTick = GetTickCount();
  } else if (info.nParam5 > 0) {
    slave->boFixColor = 1;
    slave->nFixColorIndex = info.nParam5 - 1;
  }
  if (slave->btRaceServer != RC_PLAYMOSTER) return;
  slave->nActorKind = kSlaveKindFollower;
  if (auto* setup = dynamic_cast<TPlayMonsterSetup*>(slave)) setup->InitSetup();
}

void kill_slave(TScriptRun& run, A&) {
  for (const ActorRef& ref : run.Player.SlaveList)
    if (TBaseObject* slave = ref.get()) slave->WAbility.HP = 0;
}

void mon_gen_ex(TScriptRun& run, A& info) {
  const int32_t x = ScriptNumber(info.sParam2, -1);
  const int32_t y = ScriptNumber(info.sParam3, -1);
  const int32_t range = info.nParam5, count = info.nParam6;
  if (x <= 0 || y <= 0 || range <= 0 || count <= 0) return ScriptActionFailed(run, info);
  if (!UserEngine) return;
  for (int32_t i = 0; i < count; ++i)
    if (!UserEngine->SpawnMonsterByName(info.sParam1, x + spread(range), y + spread(range), info.sParam4)) return;
}

void mission(TScriptRun& run, A& info) {
  if (info.nParam2 <= 0 || info.nParam3 <= 0) return ScriptActionFailed(run, info);
  ScriptMission() = {info.sParam1, info.nParam2, info.nParam3};
}

// MOBPLACE: the count of register 3 around the point of registers 1 and 2 (range register 4) on
// the mission map, each sent to the mission point.
void mob_place(TScriptRun& run, A& info) {
  const TScriptMission& point = ScriptMission();
  const int32_t count = run.Params[2].nNumber, range = run.Params[3].nNumber;
  for (int32_t i = 0; i < count; ++i) {
    TBaseObject* monster =
        UserEngine ? UserEngine->SpawnMonsterByName(point.sMapName, run.Params[0].nNumber + spread(range),
                                                    run.Params[1].nNumber + spread(range), info.sParam1)
                   : nullptr;
    if (!monster) return ScriptActionFailed(run, info);
    monster->boMission = 1;
    monster->nMissionX = point.nX;
    monster->nMissionY = point.nY;
  }
}

void burn(TPlayObject& p, TEnvirnoment* envir, int32_t x, int32_t y, int32_t kind, int32_t seconds, int32_t damage) {
  if (EventManager) EventManager->AddEvent(new TFireBurnEvent(&p, envir, x, y, kind, int64_t{seconds} * 1000, damage));
}

bool on_map(const TEnvirnoment& envir, int64_t x, int64_t y) {
  return x >= 0 && y >= 0 && x < envir.nWidth && y < envir.nHeight;
}

// MOBFIREBURN: a burning ground on a cell of a map; a cell off the map is an error.
void mob_fire_burn(TScriptRun& run, A& info) {
  int32_t v[5];
  for (int i = 0; i < 5; ++i) v[i] = ScriptNumber(info.ParamText(i + 1), -1);
  TEnvirnoment* envir = find_map(info.sParam1);
  if (!envir || std::any_of(std::begin(v), std::end(v), [](int32_t n) { return n < 0; }) || !on_map(*envir, v[0], v[1]))
    return ScriptActionFailed(run, info);
  burn(run.Player, envir, v[0], v[1], v[2], v[3], v[4]);
}

// PKZONE: burning ground on the border of the square of half-width P1 around the NPC, on the
// player's map; the cells off the map are skipped, so a huge square costs at most the map's
// border cells.
void pk_zone(TScriptRun& run, A& info) {
  int32_t v[4];
  for (int i = 0; i < 4; ++i) v[i] = ScriptNumber(info.ParamText(i), -1);
  if (std::any_of(std::begin(v), std::end(v), [](int32_t n) { return n < 0; })) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  TEnvirnoment* envir = p.PEnvir;
  if (!envir) return;
  const int64_t r = v[0], cx = run.Npc.nCurrX, cy = run.Npc.nCurrY;
  const int64_t left = cx - r, right = cx + r, top = cy - r, bottom = cy + r;
  const auto lay = [&](int64_t x, int64_t y) {
    if (on_map(*envir, x, y)) burn(p, envir, static_cast<int32_t>(x), static_cast<int32_t>(y), v[1], v[2], v[3]);
  };
  const int64_t x_from = std::max<int64_t>(left, 0), x_to = std::min<int64_t>(right, envir->nWidth - 1);
  for (int64_t x = x_from; x <= x_to; ++x) {
    lay(x, top);
    if (bottom != top) lay(x, bottom);
  }
  const int64_t y_from = std::max<int64_t>(top + 1, 0), y_to = std::min<int64_t>(bottom - 1, envir->nHeight - 1);
  for (int64_t y = y_from; y <= y_to; ++y) {
    lay(left, y);
    if (right != left) lay(right, y);
  }
}

// OPENITEMBOX: a monster in front of the player, killed at once so that it drops its items.
void open_item_box(TScriptRun& run, A& info) {
  if (info.sParam1.empty()) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  int32_t x = p.nCurrX, y = p.nCurrY;
  p.GetFrontPosition(x, y);
  TBaseObject* monster = UserEngine ? UserEngine->SpawnMonsterByName(p.sMapName.view(), x, y, info.sParam1) : nullptr;
  if (!monster) return;
  monster->WAbility.HP = 0;
  monster->Die();
}

// CLEARMAPMON: the generated monsters of the map without a master leave it without drops, but
// for those listed never to be cleared.
void clear_map_mon(TScriptRun& run, A& info) {
  TEnvirnoment* envir = find_map(info.sParam1);
  if (!envir || !UserEngine) return;
  TList list;
  UserEngine->CountMapMonsters(envir, &list);
  for (int i = 0; i < list.Count(); ++i) {
    auto* monster = static_cast<TBaseObject*>(list[i]);
    if (!monster->Master.empty() || IsNoClearMon(monster->sCharName.view())) continue;
    monster->boNoItem = 1;
    monster->MakeGhost();
  }
}

constexpr TActionSlot kRows[] = {
    {34, recall_mob},  {260, kill_slave},     {341, mon_gen_ex}, {313, mission},       {314, mob_place},
    {360, mob_fire_burn}, {345, pk_zone},     {354, open_item_box}, {342, clear_map_mon},
};

}  // namespace

std::span<const TActionSlot> MonsterActionRows() { return kRows; }
