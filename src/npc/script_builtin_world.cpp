// The built-in commands that reach beyond the player's own fields: worn items and their
// durability, the day, other players and maps, groups and guilds, monsters, and the batch moves.
#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "platform/rounding.h"
#include "player/play_object.h"
#include "shared/day_phase.h"
#include "shared/items.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;
using A = TQuestActionInfo;

// At most so many players RECALLMAP brings.
constexpr int kRecallMapLimit = 22;

// The worn slot a slot word names (its first four characters compared), or -1; rings and
// armrings name two slots, the first tried first.
struct SlotWord {
  std::string_view sWord;
  int nFirst;
  // -1 when the word names a single slot; test it before using it as an index.
  int nSecond;
};
// The search order differs from that of kTakeSlots: with rings in both 7 and 8 the check finds the
// one in 8, while the take starts with 7.
constexpr SlotWord kCheckSlots[] = {
    {"[NECKLACE]", 3, -1}, {"[RING]", 8, 7}, {"[ARMRING]", 6, 5}, {"[WEAPON]", 1, -1}, {"[HELMET]", 4, -1},
};
constexpr SlotWord kTakeSlots[] = {
    {"[NECKLACE]", 3, -1}, {"[RING]", 7, 8}, {"[ARMRING]", 5, 6}, {"[WEAPON]", 1, -1}, {"[HELMET]", 4, -1},
    {"[DRESS]", 0, -1},    {"[U_BUJUK]", 9, -1}, {"[U_BELT]", 10, -1}, {"[U_BOOTS]", 11, -1}, {"[U_CHARM]", 12, -1},
};

template <size_t N>
const SlotWord* slot_word(const SlotWord (&words)[N], std::string_view text) {
  for (const SlotWord& w : words)
    if (SameTextPrefix(text, w.sWord, 4)) return &w;
  // Null tells the caller to treat the text as an item name.
  return nullptr;
}


// --- Conditions ---

bool check_day_time(TScriptRun&, C& info) {
  static constexpr std::string_view kPhases[] = {"SUNRAISE", "DAY", "SUNSET", "NIGHT"};
  for (int i = 0; i < 4; ++i)
    if (same_text(info.sParam1, kPhases[i])) return LightPhase.load() == i;
  return true;
}

bool check_worn_item(TScriptRun& run, C& info) {
  TPlayObject& p = run.Player;
  const TUserItem* found = nullptr;
  if (const SlotWord* w = slot_word(kCheckSlots, info.sParam1)) {
    // A wStdIdx of 0 marks an empty slot. With a slot word one worn item is enough, and the count
    // parameter is not looked at.
    if (p.UseItems[w->nFirst].wStdIdx != 0) {
      found = &p.UseItems[w->nFirst];
    } else if (w->nSecond >= 0 && p.UseItems[w->nSecond].wStdIdx != 0) {
      found = &p.UseItems[w->nSecond];
    }
  } else {
    int32_t count = 0;
    const TUserItem* last = p.FindUseItemByName(info.sParam1, count);
    // By name, at least nParam2 worn items are needed before one counts as found.
    if (last && count >= info.nParam2) found = last;
  }
  // Recorded on failure too, as null, so an item found by an earlier condition does not linger.
  run.SetFoundItem(found);
  return found != nullptr;
}

bool check_dura(TScriptRun& run, C& info) {
  int32_t count = 0, max_dura = 0, dura_sum = 0;
  const TUserItem* best = run.Player.CountBagItemsByName(info.sParam1, count, max_dura, dura_sum);
  run.SetFoundItem(count > 0 ? best : nullptr);
  // Durability is kept in thousandths of the number a script gives: 9600 rounds to 10 and so
  // satisfies a limit of 10.
  return count > 0 && Round(max_dura / 1000.0) >= info.nParam2;
}

bool check_dura_average(TScriptRun& run, C& info) {
  int32_t count = 0, max_dura = 0, dura_sum = 0;
  const TUserItem* best = run.Player.CountBagItemsByName(info.sParam1, count, max_dura, dura_sum);
  run.SetFoundItem(count > 0 ? best : nullptr);
  // The count is tested first, which also keeps the division from a zero divisor. Two items with a
  // sum of 14800 average 7.4 and count as 7.
  return count > 0 && Round(static_cast<double>(dura_sum) / count / 1000.0) >= info.nParam2;
}

bool check_day_of_week(TScriptRun&, C& info) {
  // Starts with Sunday because tm_wday is 0 on Sunday. Three letters decide, so "MONDAY" works as
  // well; an unknown word lets the condition hold.
  static constexpr std::string_view kDays[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  for (int i = 0; i < 7; ++i)
    if (SameTextPrefix(info.sParam1, kDays[i], 3)) return tm.tm_wday == i;
  return true;
}

bool check_humans(TScriptRun& run, C& info) {
  return UserEngine && UserEngine->CountPlayersOnMap(info.sParam1) >= ScriptVarOrNumber(run, info, 1);
}

bool check_baggage(TScriptRun& run, C& info) {
  // A free place is needed whatever the item; the weight is checked only when a name is given, and
  // a name without a standard item fails.
  if (!run.Player.IsEnoughBag()) return false;
  const std::string& name = ScriptTextOrVar(run, info, 0);
  if (name.empty()) return true;
  const TStdItem* std = UserEngine ? UserEngine->GetStdItemByName(name) : nullptr;
  return std && run.Player.CanCarryWeight(std->Weight);
}

bool check_group_master(TScriptRun& run, C&) {
  // Ownership is needed, not mere membership: the group's owner must be this very player.
  return !run.Player.GroupOwner.empty() && run.Player.GroupOwner.is(&run.Player);
}

bool check_online(TScriptRun& run, C& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  return !name.empty() && UserEngine && UserEngine->GetPlayObject(name) != nullptr;
}

bool check_dup_mode(TScriptRun& run, C&) {
  // The player is counted on its own cell, so more than one means that somebody else stands there
  // too.
  return run.Player.PEnvir && run.Player.PEnvir->ActorCountAt(run.Player.nCurrX, run.Player.nCurrY) > 1;
}

// --- Actions ---

void take_worn(TScriptRun& run, int slot) {
  TPlayObject& p = run.Player;
  TUserItem& item = p.UseItems[slot];
  if (item.wStdIdx == 0) return;
  if (const TStdItem* std = ScriptStdItem(item)) run.sTakenItemName = std->Name.view();
  // The client is told while the slot still holds the item; the next line empties it. Abilities
  // and looks are left to the caller, which refreshes them once for all items taken.
  p.SendDelItem(&item);
  item = TUserItem{};
}

// TAKEW: a slot word takes that slot's item; a name takes worn items of that name while the
// count lasts. What the player wore no longer counts in its abilities or looks.
void take_worn_items(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  const std::string& text = ScriptTextOrVar(run, info, 0);
  bool taken = false;
  if (const SlotWord* w = slot_word(kTakeSlots, text)) {
    int slot = w->nFirst;
    if (p.UseItems[slot].wStdIdx == 0 && w->nSecond >= 0) slot = w->nSecond;
    // Noted before the call, because take_worn leaves the slot empty either way.
    taken = p.UseItems[slot].wStdIdx != 0;
    take_worn(run, slot);
  } else {
    int32_t count = ScriptVarOrNumber(run, info, 1);
    // Slots are searched from 0 upwards, and each item taken uses up one of the count; fewer
    // matches than asked is not a failure.
    for (int slot = 0; slot < kUseItemCount && count > 0; ++slot) {
      const TStdItem* std = ScriptStdItem(p.UseItems[slot]);
      if (!std || !same_text(std->Name.view(), text)) continue;
      take_worn(run, slot);
      taken = true;
      --count;
    }
  }
  // With nothing taken, the recalculation and the messages that go with it are spared.
  if (!taken) return;
  p.RecalcAndSendAbilities();
  p.FeatureChanged();
}

void mon_gen(TScriptRun& run, A& info) {
  if (!UserEngine) return;
  const int32_t range = info.nParam3;
  for (int32_t i = 0; i < info.nParam2; ++i) {
    // Map and centre come from the PARAM values, which must be set earlier in the run. Centre 100
    // with range 3 gives 100 + 0..6 - 3, that is 97 to 103; range 0 gives the centre itself. Each
    // monster gets its own draw.
    const int32_t x = run.Params[1].nNumber + Random(2 * range + 1) - range;
    const int32_t y = run.Params[2].nNumber + Random(2 * range + 1) - range;
    UserEngine->SpawnMonsterByName(run.Params[0].sText, x, y, info.sParam1);
  }
}

void mon_clear(TScriptRun& run, A& info) {
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(info.sParam1) : nullptr;
  if (!envir || !UserEngine) return;
  TList list;
  // Collected first and changed afterwards, so the monsters are not altered while the engine is
  // going through them.
  UserEngine->CountMapMonsters(envir, &list);
  for (int i = 0; i < list.Count(); ++i) {
    auto* monster = static_cast<TBaseObject*>(list[i]);
    monster->boNoItem = 1;
    // The monsters are not deleted here, only left without hit points; the objects and the
    // engine's lists stay as they are.
    monster->WAbility.HP = 0;
  }
}

// The players listed on a map, from its corner within 1000 cells.
std::vector<TPlayObject*> players_on(TEnvirnoment* envir) {
  std::vector<TPlayObject*> out;
  if (!UserEngine) return out;
  TList list;
  UserEngine->PlayersInRange(envir, 0, 0, 1000, list);
  // Copied into a vector of its own, so callers can move these players to another map while going
  // through it.
  for (int i = 0; i < list.Count(); ++i) out.push_back(static_cast<TPlayObject*>(list[i]));
  return out;
}

void exchange_map(TScriptRun& run, A& info) {
  const std::string& map = ScriptTextOrVar(run, info, 0);
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(map) : nullptr;
  if (!envir) return ScriptActionFailed(run, info);
  // The list is taken before either move, so a player who is only now being sent to the map cannot
  // be the one picked from it.
  const std::vector<TPlayObject*> players = players_on(envir);
  // One player, the first listed, goes to the NPC's map in exchange. On an empty map only the
  // script's player moves.
  if (!players.empty()) players.front()->MapRandomMove(run.Npc.sMapName.view(), 0);
  run.Player.MapRandomMove(map, 0);
}

void recall_map(TScriptRun& run, A& info) {
  const std::string& map = ScriptTextOrVar(run, info, 0);
  TEnvirnoment* envir = MapManager ? MapManager->FindMap(map) : nullptr;
  if (!envir) return ScriptActionFailed(run, info);
  const std::vector<TPlayObject*> players = players_on(envir);
  // With 30 players listed the first 22 are brought and the other 8 stay; with fewer than the
  // limit all listed are brought.
  const size_t n = std::min<size_t>(players.size(), kRecallMapLimit);
  const std::string home = run.Npc.sMapName.str();
  for (size_t i = 0; i < n; ++i) players[i]->MapRandomMove(home, 0);
}

// Stores the delay in force at this moment, so a batch_delay affects the entries added after it,
// not those before. Nothing moves until batch_move.
void add_batch(TScriptRun& run, A& info) { run.BatchList.push_back({info.sParam1, run.nBatchDelay}); }

void batch_delay(TScriptRun& run, A& info) {
  // Seconds to milliseconds, widened before the product: 3 gives 3000, a negative number gives 0,
  // and one too large for the field is held at INT32_MAX.
  run.nBatchDelay = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(info.nParam1) * 1000, 0, INT32_MAX));
}

void batch_move(TScriptRun& run, A&) {
  for (const TScriptBatchEntry& entry : run.BatchList) {
    // Each delay counts from the previous move, not from now: entries of 1000, 2000 and 3000 ms
    // are sent with 1000, 3000 and 6000. The messages are queued in one go, and the sum carries
    // the offset from one to the next.
    run.Player.SendDelayMsg(&run.Npc, RM_RANDOMSPACEMOVE, 0, 0, 0, 0, entry.sText,
                            static_cast<int64_t>(entry.nDelay) + run.nBatchDelaySum);
    run.nBatchDelaySum = WrapAdd(run.nBatchDelaySum, entry.nDelay);
  }
}

// The live members of the player's group, the owner first; empty when it owns none.
std::vector<TPlayObject*> group_of(TPlayObject& p) {
  std::vector<TPlayObject*> out;
  if (p.GroupOwner.empty() || !p.GroupOwner.is(&p)) return out;
  for (int i = 0; i < p.GroupMembersList.Count(); ++i) {
    // The list holds identities, not pointers; a member who no longer exists resolves to null and
    // is skipped.
    auto* member = dynamic_cast<TPlayObject*>(
        ActorRef::OfIdentity(static_cast<ObjectId>(p.GroupMembersList.ObjectInt(i))).get());
    // The owner is left out here, so the group moves handle the script's player separately.
    if (member && member != &p && !member->boDeath && !member->boGhost) out.push_back(member);
  }
  return out;
}

void move_with_flash(TScriptRun& run, std::string_view map, int32_t x, int32_t y, bool boRandom) {
  // Sent before the move, while the player is still at the old place. The map is not checked here,
  // unlike in map_move.
  run.Player.SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  if (boRandom) {
    run.Player.MapRandomMove(map, 0);
  } else {
    run.Player.SpaceMove(map, x, y, 0);
  }
  run.boSayNow = 1;
}

void group_map_random(TScriptRun& run, A& info) {
  // Tested here as well because group_of is empty both for a player who owns no group and for an
  // owner without live members; without this test a mere member would be moved alone.
  if (run.Player.GroupOwner.empty() || !run.Player.GroupOwner.is(&run.Player)) return;
  const std::string& map = ScriptTextOrVar(run, info, 0);
  for (TPlayObject* member : group_of(run.Player)) member->MapRandomMove(map, 0);
  move_with_flash(run, map, 0, 0, true);
}

void group_map_move(TScriptRun& run, A& info) {
  if (run.Player.GroupOwner.empty() || !run.Player.GroupOwner.is(&run.Player)) return;
  const std::string& map = ScriptTextOrVar(run, info, 0);
  // Map and coordinates are read once, before the first move, and the whole group is sent to the
  // same cell.
  const int32_t x = ScriptVarOrNumber(run, info, 1);
  const int32_t y = ScriptVarOrNumber(run, info, 2);
  for (TPlayObject* member : group_of(run.Player)) member->SpaceMove(map, x, y, 0);
  move_with_flash(run, map, x, y, false);
}

void re_goto(TScriptRun& run, A& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  TPlayObject* other = name.empty() || !UserEngine ? nullptr : UserEngine->GetPlayObject(name);
  // An empty name or a player who is not online ends this quietly, without marking the action as
  // failed.
  if (!other) return;
  move_with_flash(run, other->sMapName.view(), other->nCurrX, other->nCurrY, false);
}

// RECALLHUMAN: the online player of the name comes next to this one (the player is told when
// the name is not online).
void recall_human(TScriptRun& run, A& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  if (!name.empty()) run.Player.RecallPlayer(name);
}

// GUILDMOVE and GUILDMAPMOVE: the player, then every online member of its guild that allows
// the recall; without a guild the list ends.
void guild_move(TScriptRun& run, A& info, bool boRandom) {
  TPlayObject& p = run.Player;
  if (!p.MyGuild) {
    run.boEndList = true;
    return;
  }
  // An own copy, so the name stays the same through all the moves below.
  const std::string map = ScriptTextOrVar(run, info, 0);
  const int32_t x = boRandom ? 0 : ScriptVarOrNumber(run, info, 1);
  const int32_t y = boRandom ? 0 : ScriptVarOrNumber(run, info, 2);
  move_with_flash(run, map, x, y, boRandom);
  if (!UserEngine) return;
  std::vector<TPlayObject*> members;
  // Members are collected before they are moved, so the engine's player list is not being walked
  // while players change maps. Dead players, ghosts and those who do not allow the recall stay
  // where they are.
  for (const auto& item : UserEngine->PlayObjectList.items()) {
    auto* member = static_cast<TPlayObject*>(item.object);
    if (member && member != &p && member->MyGuild == p.MyGuild && !member->boDeath && !member->boGhost &&
        member->boAllowGuildReCall)
      members.push_back(member);
  }
  for (TPlayObject* member : members) {
    if (boRandom) {
      member->MapRandomMove(map, 0);
    } else {
      member->SpaceMove(map, x, y, 0);
    }
  }
}

void guild_random_move(TScriptRun& run, A& info) { guild_move(run, info, true); }
void guild_map_move(TScriptRun& run, A& info) { guild_move(run, info, false); }

void change_mode(TScriptRun& run, A& info) {
  // Only the number 1 switches the mode on; a missing or different value switches it off.
  const bool on = StrToIntDefault(info.sParam2, 0) == 1;
  TPlayObject& p = run.Player;
  switch (info.nParam1) {
    case 1: p.CmdGameMaster("", p.btPermission, on); break;
    case 2: p.CmdSuperman("", p.btPermission, on); break;
    case 3: p.CmdObserver("", p.btPermission, on); break;
    default: ScriptActionFailed(run, info);
  }
}

constexpr TConditionSlot kConditions[] = {
    {4, check_day_time},     {21, check_worn_item},      {24, check_dura},    {25, check_dura_average},
    {26, check_day_of_week}, {33, check_humans},         {34, check_baggage}, {210, check_group_master},
    {212, check_online},     {214, check_dup_mode},
};

// Actions and conditions are numbered separately: 4 is take_worn_items here but check_day_time
// among the conditions. These numbers do not overlap with the action rows of
// script_builtin_commands.cpp, and a new row should keep it so.
constexpr TActionSlot kActions[] = {
    {4, take_worn_items},    {22, mon_gen},          {24, mon_clear},        {31, change_mode},
    {51, exchange_map},      {52, recall_map},       {53, add_batch},        {54, batch_delay},
    {55, batch_move},        {235, group_map_random}, {381, group_map_move},
    {382, recall_human},     {383, re_goto},          {386, guild_random_move}, {387, guild_map_move},
};

}  // namespace

std::span<const TConditionSlot> WorldConditionHandlers() { return kConditions; }
std::span<const TActionSlot> WorldActionHandlers() { return kActions; }
