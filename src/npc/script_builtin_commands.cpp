// The commands the interpreter handles itself (apart from the variable commands): quest flags,
// the player's simple state, the PARAM values, jumps and quests, items taken, moves and the
// timed jumps. Each is a handler of its command number in the two tables at the end.
#include <ctime>
#include <string>

#include "actors/actor_messages.h"
#include "data/game_data.h"
#include "engine/user_engine.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/items.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

// Actor messages the dialog commands send (the dispatch turns them into the client's).
constexpr uint16_t kMerchantDialogClose = 10127;
constexpr uint16_t kPlayDice = 10500;

using C = TQuestConditionInfo;
using A = TQuestActionInfo;

std::tm local_now() {
  const std::time_t now = std::time(nullptr);
  // localtime_r fills this local struct, not the static buffer that localtime shares between
  // callers.
  std::tm tm{};
  localtime_r(&now, &tm);
  return tm;
}

// --- Conditions ---

bool check_flag(TScriptRun& run, C& info) {
  // The second parameter is the wanted state: 0, an empty text or one that is not a number asks
  // for a cleared flag, another number for a set one.
  const bool set = run.Player.GetQuestFlagStatus(StrToIntDefault(info.sParam1, 0)) == 1;
  return set == (StrToIntDefault(info.sParam2, 0) != 0);
}

// True on average once in nParam1 tries, so 5 means a chance of one in five.
bool check_random(TScriptRun&, C& info) { return Random(info.nParam1) == 0; }

bool check_gender(TScriptRun& run, C& info) {
  // A word other than MAN asks for btGender 1, so a misspelt word is treated as the other gender.
  return same_text(info.sParam1, "MAN") ? run.Player.btGender == 0 : run.Player.btGender == 1;
}

bool check_level(TScriptRun& run, C& info) { return run.Player.Ability.Level >= info.nParam1; }

bool check_job(TScriptRun& run, C& info) {
  // Three letters decide, so "WAR" and "WARRIOR" are the same. A word that matches none of the
  // jobs lets the condition hold.
  if (SameTextPrefix(info.sParam1, "WARRIOR", 3)) return run.Player.btJob == 0;
  if (SameTextPrefix(info.sParam1, "WIZARD", 3)) return run.Player.btJob == 1;
  if (SameTextPrefix(info.sParam1, "TAOIST", 3)) return run.Player.btJob == 2;
  return true;
}

bool check_slave_count(TScriptRun& run, C& info) {
  return static_cast<int64_t>(run.Player.SlaveList.size()) >= info.nParam1;
}

bool check_item(TScriptRun& run, C& info) {
  int32_t count = 0, max_dura = 0, dura_sum = 0;
  const TUserItem* best = run.Player.CountBagItemsByName(info.sParam1, count, max_dura, dura_sum);
  // The find is recorded even when the count falls short of nParam2, and an earlier find is
  // dropped when the bag holds none. take_found_item works on what is recorded here.
  run.SetFoundItem(count > 0 ? best : nullptr);
  return count >= info.nParam2;
}

bool check_gold(TScriptRun& run, C& info) { return run.Player.nGold >= ScriptVarOrNumber(run, info, 0); }

// Compares with the name left by the last item taken in this run, by take or by the worn-item
// action. The match is exact, case included, unlike the same_text used when taking.
bool check_taken_item(TScriptRun& run, C& info) { return run.sTakenItemName == info.sParam1; }

// HOUR and MIN: a single bound means that hour (or minute) only, kept in the command for good.
bool in_range(C& info, int now) {
  if (info.nParam1 != 0 && info.nParam2 == 0) info.nParam2 = info.nParam1;
  return info.nParam1 <= now && now <= info.nParam2;
}
bool check_hour(TScriptRun&, C& info) { return in_range(info, local_now().tm_hour); }
bool check_min(TScriptRun&, C& info) { return in_range(info, local_now().tm_min); }

bool check_pk_point(TScriptRun& run, C& info) { return run.Player.PKLevel() >= ScriptVarOrNumber(run, info, 0); }
bool check_luck(TScriptRun& run, C& info) { return run.Player.nBodyLuckLevel >= info.nParam1; }
bool always(TScriptRun&, C&) { return true; }
bool check_sysop(TScriptRun& run, C&) { return run.Player.btPermission >= 4; }
bool check_admin(TScriptRun& run, C&) { return run.Player.btPermission >= 6; }
bool check_new_human(TScriptRun& run, C&) { return run.Player.boNewHuman != 0; }
bool check_sign_map(TScriptRun& run, C&) { return run.Player.btSignFlag == 1; }

bool check_offline(TScriptRun& run, C&) { return run.Player.boOffLineMode != 0; }

// --- Actions ---

void set_flag(TScriptRun& run, A& info) {
  run.Player.SetQuestFlagStatus(StrToIntDefault(info.sParam1, 0), StrToIntDefault(info.sParam2, 0) != 0);
}

void reset_flags(TScriptRun& run, A& info) {
  // With 100 and 5 the flags 100 to 104 are cleared; a count of 0 or less clears none. WrapAdd
  // keeps a start near the top of the range from overflowing a signed addition.
  for (int32_t i = 0; i < info.nParam2; ++i) run.Player.SetQuestFlagStatus(WrapAdd(info.nParam1, i), false);
}

void close_dialog(TScriptRun& run, A&) {
  run.Player.SendMsg(&run.Npc, kMerchantDialogClose, 0, 0, 0, static_cast<int32_t>(run.Npc.Ident()), "");
}

// Leaves boEndList alone, unlike a failed go_to or go_quest, which sets both.
void break_list(TScriptRun& run, A&) { run.boResult = false; }

void time_recall(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  p.boTimeRecall = 1;
  // The place is where the player stands now, so in an action list this has to come before a move.
  // A second call overwrites both place and deadline.
  p.sTimeRecallMap = p.sMapName.view();
  p.nTimeRecallX = p.nCurrX;
  p.nTimeRecallY = p.nCurrY;
  // Minutes to milliseconds in 64 bits: 40000 minutes is 2,400,000,000 ms, which an int32_t cannot
  // hold.
  p.dwTimeRecallTick = GetTickCount() + static_cast<int64_t>(info.nParam1) * 60000;
}

void break_time_recall(TScriptRun& run, A&) { run.Player.boTimeRecall = 0; }

template <int N>
void set_param(TScriptRun& run, A& info) {
  // Text and number are both kept, since the reader chooses: mon_gen takes its map from the text
  // of slot 0 and its coordinates from the numbers of slots 1 and 2.
  run.Params[N].sText = info.sParam1;
  run.Params[N].nNumber = info.nParam1;
}

void map_move(TScriptRun& run, A& info) {
  const std::string& map = ScriptTextOrVar(run, info, 0);
  // The map is looked up before anything is sent, so an unknown name fails without effect on the
  // player.
  if (!MapManager || !MapManager->FindMap(map)) return ScriptActionFailed(run, info);
  // Sent while the player still stands at the old place; after SpaceMove it would go out from the
  // new one.
  run.Player.SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  run.Player.SpaceMove(map, ScriptVarOrNumber(run, info, 1), ScriptVarOrNumber(run, info, 2), 0);
  run.boSayNow = 1;
}

void map_random(TScriptRun& run, A& info) {
  const std::string& map = ScriptTextOrVar(run, info, 0);
  if (!MapManager || !MapManager->FindMap(map)) return ScriptActionFailed(run, info);
  run.Player.SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  run.Player.MapRandomMove(map, 0);
  run.boSayNow = 1;
}

// Writes one tab-separated record. The serial column holds the MakeIndex of an item, but the
// amount when gold is taken.
void log_taken(TScriptRun& run, std::string_view name, int64_t serial) {
  AddGameDataLog("10\t" + run.Player.sMapName.str() + "\t" + std::to_string(run.Player.nCurrX) + "\t" +
                 std::to_string(run.Player.nCurrY) + "\t" + run.Player.sCharName.str() + "\t" + std::string(name) +
                 "\t" + std::to_string(serial) + "\t1\t" + run.Npc.sCharName.str());
}

void take(TScriptRun& run, A& info) {
  int32_t count = ScriptVarOrNumber(run, info, 1);
  if (count <= 0) return;
  const std::string& name = ScriptTextOrVar(run, info, 0);
  TPlayObject& p = run.Player;
  // Gold is not a bag item, so its name, in the GBK bytes the scripts use, is handled before the
  // bag is searched.
  if (name == "金币"_gbk) {
    if (p.DecGold(count) && GameLogGold) log_taken(run, name, count);
    p.GoldChanged();
    return;
  }
  // Runs from the end because Delete shifts the later entries down; going forward would skip the
  // entry after each one taken. If the bag holds fewer than asked, those are taken and no failure
  // is reported.
  for (int i = p.ItemList.Count() - 1; i >= 0 && count > 0; --i) {
    TUserItem* item = p.ItemList[i];
    const TStdItem* std = ScriptStdItem(*item);
    if (!std || !same_text(std->Name.view(), name)) continue;
    if (std->boGameLog == 1) log_taken(run, std->Name.view(), item->MakeIndex);
    // Log, name and client message all come before the delete, since they read the item.
    run.sTakenItemName = std->Name.view();
    p.SendDelItem(item);
    p.ItemList.Delete(i);
    delete item;
    --count;
  }
}

void take_found_item(TScriptRun& run, A& info) {
  const TUserItem* item = run.FoundItem();
  if (!item) return ScriptActionFailed(run, info);
  run.Player.DelBagItemPtr(item);
  // The item has left the bag, so the run must not refer to it any longer.
  run.nFoundItem = 0;
}

// For command numbers that have no effect here; several rows of the action table share it.
void no_action(TScriptRun&, A&) {}

void kick(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  // Nothing is torn down here: only flags are set, and the actions after this one still work on
  // the same player object.
  p.boSoftClose = 1;
  p.boReconnect = 1;
  p.boTriggerOffline = 0;
  p.boOffLineMode = 0;
}

void pk_point(TScriptRun& run, A& info) {
  const int32_t value = ScriptVarOrNumber(run, info, 0);
  // Held in 64 bits so that the sum cannot overflow before it is limited. 0 resets the points, 30
  // with -50 gives 0, and 9950 with 100 gives 10000.
  int64_t points = run.Player.nPkPoint;
  if (value == 0) {
    points = 0;
  } else if (value < 0) {
    points = std::max<int64_t>(0, points + value);
  } else {
    points = std::min<int64_t>(10000, points + value);
  }
  run.Player.nPkPoint = static_cast<int32_t>(points);
  run.Player.RefNameColor();
}

void go_quest(TScriptRun& run, A& info) {
  for (const auto& script : run.Npc.ScriptList) {
    if (script->nQuestNo != info.nParam1) continue;
    // Set before the jump, so that what @main runs already sees the new quest and this NPC. The
    // first script with the number is used; with no match the list simply goes on.
    run.Player.CurScript = script;
    run.Player.LastNpc = &run.Npc;
    if (!run.Npc.GotoLableNested(run, "@main", "GOQUEST")) {
      run.boResult = false;
      run.boEndList = true;
    }
    return;
  }
}

// Drops the player's reference only; the NPC's ScriptList still holds the script.
void end_quest(TScriptRun& run, A&) { run.Player.CurScript.reset(); }

void go_to(TScriptRun& run, A& info) {
  if (!run.Npc.GotoLableCounted(run, info.sParam1)) {
    run.boResult = false;
    run.boEndList = true;
  }
}

void play_dice(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  p.sPendingLabel = info.sParam2;
  const auto pack = [&p](int from, int count) {
    uint32_t word = 0;
    // Packs one value per byte, lowest first: 1, 2, 3, 4 become 0x04030201. The mask keeps a
    // negative or large value out of its neighbours' bytes, and the unsigned word makes the shift
    // by 24 well defined. Ten values fill three words as 4, 4 and 2.
    for (int i = 0; i < count; ++i) word |= (static_cast<uint32_t>(p.nDVal[from + i]) & 0xFF) << (8 * i);
    return static_cast<int32_t>(word);
  };
  p.SendMsg(&run.Npc, kPlayDice, static_cast<uint16_t>(info.nParam1), pack(0, 4), pack(4, 4), pack(8, 2),
            info.sParam2);
  run.boSayNow = 1;
}

void bless_right(TScriptRun& run, A&) { run.Player.boBlessRight = 1; }

void delay_goto(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  p.boTimeGoto = 1;
  // Seconds to milliseconds in 64 bits. There is one slot per player, so a new delay replaces the
  // pending label, NPC and time.
  p.dwTimeGotoTick = GetTickCount() + static_cast<int64_t>(info.nParam1) * 1000;
  p.sTimeGotoLabel = info.sParam2;
  p.TimeGotoNpc = &run.Npc;
}

void clear_delay_goto(TScriptRun& run, A&) {
  TPlayObject& p = run.Player;
  p.boTimeGoto = 0;
  p.sTimeGotoLabel.clear();
  p.TimeGotoNpc.clear();
}

void random_move(TScriptRun& run, A&) {
  run.Player.RandomMoveInMap();
  run.boSayNow = 1;
}

constexpr TConditionSlot kConditions[] = {
    {1, check_flag},         {2, check_random},       {3, check_gender},      {7, check_level},
    {8, check_job},          {9, check_slave_count},  {20, check_item},       {22, check_gold},
    {23, check_taken_item},  {27, check_hour},        {28, check_min},        {29, check_pk_point},
    {30, check_luck},        {32, always},            {76, check_sysop},      {77, check_admin},
    {156, check_new_human},  {215, check_offline},    {217, check_sign_map},
};

// Rows are not sorted, 35 stands before 32, so a lookup must not rely on their order. Numbers 12
// to 15 fill Params[0] to Params[3].
constexpr TActionSlot kActions[] = {
    {1, set_flag},         {2, take},              {5, close_dialog},       {6, reset_flags},
    {10, break_list},      {11, time_recall},      {12, set_param<0>},      {13, set_param<1>},
    {14, set_param<2>},    {15, set_param<3>},     {19, map_move},          {20, map_random},
    {21, take_found_item}, {29, break_time_recall}, {33, no_action},        {35, kick},
    {32, pk_point},        {56, play_dice},        {100, go_quest},         {101, end_quest},
    {102, go_to},          {104, no_action},       {105, no_action},        {107, no_action},
    {108, no_action},      {109, no_action},       {110, no_action},        {133, no_action},
    {338, bless_right},    {371, delay_goto},      {372, clear_delay_goto}, {388, random_move},
};

}  // namespace

// The span refers to a constant array with static lifetime, so callers may keep it.
std::span<const TConditionSlot> BuiltinConditionHandlers() { return kConditions; }
std::span<const TActionSlot> BuiltinActionHandlers() { return kActions; }
