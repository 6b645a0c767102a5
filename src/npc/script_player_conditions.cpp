// The conditions on the player's own values, abilities, states and items, on texts, and on the
// maps, players and monsters around it. Each compares by the operator and operand rules of
// script_operands.h; unusable parameters write the condition error line and answer false.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/user_engine.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_operands.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/items.h"
#include "shared/text_routines.h"

namespace {

using C = TQuestConditionInfo;

// Monster races start here; the archer guard among them is no monster a count takes.
constexpr int kFirstMonsterRace = 50;
constexpr int kArcherGuardRace = 112;
// The most items the bag test reckons with; check_bag_size uses it both as the limit for P1 and to
// work out the free places.
constexpr int kBagPlaces = 46;

// Lets a test write its error line and answer false in one return statement.
bool failed(TScriptRun& run, const C& info) {
  ScriptConditionFailed(run, info);
  return false;
}

// --- Player values: operator P1, operand P2 as nv ---

using ValueOf = int64_t (*)(TPlayObject&);

// The value reader is a template argument, so each reader yields a separate plain function that
// the table can hold. Values are widened to 64 bits, which lets bytes, words and list sizes be
// compared with a negative operand from a variable without changing sign.
template <ValueOf Value>
bool compare_value(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  return ScriptCompare(info.sParam1, Value(run.Player), *operand);
}

int64_t level_of(TPlayObject& p) { return p.Ability.Level; }
int64_t game_gold_of(TPlayObject& p) { return p.nGameGold; }
int64_t game_point_of(TPlayObject& p) { return p.nGamePoint; }
int64_t credit_of(TPlayObject& p) { return p.btRenownPoints; }
int64_t member_type_of(TPlayObject& p) { return p.nMemberType; }
int64_t member_level_of(TPlayObject& p) { return p.nMemberLevel; }
int64_t contribution_of(TPlayObject& p) { return p.wContribution; }
int64_t renew_level_of(TPlayObject& p) { return p.btReLevel; }
int64_t marry_count_of(TPlayObject& p) { return p.btMarryCount; }
int64_t password_errors_of(TPlayObject& p) { return p.btPasswordErrors; }
int64_t slave_count_of(TPlayObject& p) { return static_cast<int64_t>(p.SlaveList.size()); }
// Whole minutes, the rest dropped: 150000 milliseconds give 2. A test for "=" 2 therefore holds
// for a full minute.
int64_t online_minutes_of(TPlayObject& p) { return (GetTickCount() - p.dwLogonTick) / 60000; }

// CHECKEXP: the operand is a plain number, and 0 (or none) is unusable.
bool check_exp(TScriptRun& run, C& info) {
  // ScriptNumber takes a sign, so "-5" is usable here, while the tests that use ScriptNumberOrVar
  // read it as a variable name. A variable name is unusable here, because it reads as the default
  // 0.
  const int32_t operand = ScriptNumber(info.sParam2, 0);
  if (operand == 0) return failed(run, info);
  return ScriptCompare(info.sParam1, run.Player.Ability.Exp, operand);
}

bool check_slave_level(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  // -1 marks that no slave was found; references that no longer lead to an object are skipped. A
  // slave of level 0 still counts as found.
  int64_t highest = -1;
  for (const ActorRef& ref : run.Player.SlaveList)
    if (const TBaseObject* slave = ref.get()) highest = std::max<int64_t>(highest, slave->Ability.Level);
  // Without a slave the answer is false for every operator, so "<" 5 does not hold for a player
  // who has none.
  return highest >= 0 && ScriptCompare(info.sParam1, highest, *operand);
}

// The group's members by the owner's list; no group gives false before the operand is read.
bool check_group_count(TScriptRun& run, C& info) {
  // dynamic_cast gives null for a null pointer too, so having no owner and having one that is not
  // a player both end in a plain false without an error line.
  auto* owner = dynamic_cast<TPlayObject*>(run.Player.GroupOwner.get());
  if (!owner) return false;
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  return ScriptCompare(info.sParam1, owner->GroupMembersList.Count(), *operand);
}

bool check_pose_level(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  // Looked up after the operand is read, so a bad operand is reported even when nobody stands in
  // front.
  const TPlayObject* front = ScriptPlayerInFront(run.Player);
  return front && ScriptCompare(info.sParam1, front->Ability.Level, *operand);
}

// P2 in minutes against the milliseconds since the last step.
bool check_station_time(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 1);
  if (!operand) return failed(run, info);
  // The operand is widened before it is multiplied: 40000 minutes are 2400000000 milliseconds,
  // more than 32 bits signed can hold. Nothing is rounded, so 90000 milliseconds are more than 1
  // minute here, while online_minutes_of would count them as exactly 1.
  return ScriptCompare(info.sParam1, GetTickCount() - run.Player.dwStationTick, int64_t{*operand} * 60000);
}

bool check_bonus_point(TScriptRun& run, C& info) {
  // Free and allotted points together, the same total that rest_bonus_point gives back. Spending
  // points therefore does not change the result, but an action that clears the words without
  // returning them does.
  int64_t sum = run.Player.nBonusPoint;
  for (const uint16_t word : run.Player.BonusAbil) sum += word;
  return ScriptCompare(info.sParam1, sum, ScriptVarOrNumber(run, info, 1));
}

// --- Ability pairs: the current value by P1's first character against P2, the maximum by its
// third against P4 ---

struct Pair {
  int64_t nValue;
  int64_t nMax;
};
using PairOf = Pair (*)(const TPlayObject&);

template <PairOf Values>
bool compare_pair(TScriptRun& run, C& info) {
  // Plain numbers only: a variable name reads as -1 and writes the error line, and so does an
  // empty P2 or P4. Both halves of the test must always be given.
  const int32_t first = ScriptNumber(info.sParam2, -1);
  const int32_t second = ScriptNumber(info.sParam4, -1);
  if (first < 0 || second < 0) return failed(run, info);
  const Pair pair = Values(run.Player);
  // With P1 ">/<", P2 50 and P4 200, the current value must be above 50 and the maximum below 200.
  // The second character is not looked at. A P1 shorter than three characters gives '\0' here,
  // which ScriptCompare takes as greater than or equal.
  const char op2 = info.sParam1.size() >= 3 ? info.sParam1[2] : '\0';
  return ScriptCompare(info.sParam1, pair.nValue, first) && ScriptCompare(op2, pair.nMax, second);
}

Pair hp_of(const TPlayObject& p) { return {p.WAbility.HP, p.WAbility.MaxHP}; }
Pair mp_of(const TPlayObject& p) { return {p.WAbility.MP, p.WAbility.MaxMP}; }
Pair words_of(int32_t v) {
  // Made unsigned so that the shift brings in no sign bits; a high word of 32768 or more would
  // otherwise come out negative. The low word is tested as the value and the high word as the
  // maximum: 0x00140005 gives 5 and 20.
  const auto u = static_cast<uint32_t>(v);
  return {u & 0xFFFF, u >> 16};
}
Pair dc_of(const TPlayObject& p) { return words_of(p.WAbility.DC); }
Pair mc_of(const TPlayObject& p) { return words_of(p.WAbility.MC); }
Pair sc_of(const TPlayObject& p) { return words_of(p.WAbility.SC); }

// --- States ---

bool check_marry(TScriptRun& run, C&) { return !run.Player.sDearName.empty(); }
// A filled sMasterName is not enough, because boMaster divides the players who have one: 0 is
// wanted here and non-zero in check_pose_is_master, while have_master accepts both.
bool check_master(TScriptRun& run, C&) { return !run.Player.sMasterName.empty() && run.Player.boMaster == 0; }
bool have_master(TScriptRun& run, C&) { return !run.Player.sMasterName.empty(); }
// Tests the player running the script; check_is_master puts the same question to the player in
// front.
bool check_pose_is_master(TScriptRun& run, C&) {
  return !run.Player.sMasterName.empty() && run.Player.boMaster != 0;
}
bool check_is_master(TScriptRun& run, C&) {
  const TPlayObject* f = ScriptPlayerInFront(run.Player);
  return f && !f->sMasterName.empty() && f->boMaster != 0;
}
// The check_master test put to the player in front. With nobody there, or a creature that is no
// player, the answer is false.
bool check_pose_master(TScriptRun& run, C&) {
  const TPlayObject* f = ScriptPlayerInFront(run.Player);
  return f && !f->sMasterName.empty() && f->boMaster == 0;
}
bool pose_have_master(TScriptRun& run, C&) {
  const TPlayObject* f = ScriptPlayerInFront(run.Player);
  return f && !f->sMasterName.empty();
}
bool check_pose_marry(TScriptRun& run, C&) {
  const TPlayObject* f = ScriptPlayerInFront(run.Player);
  return f && !f->sDearName.empty();
}

// N1 = 1 asks for the same gender, 2 for different ones.
bool check_pose_dir(TScriptRun& run, C& info) {
  // Both must look at each other, which is stricter than the other tests on the player in front.
  const TPlayObject* f = ScriptFacingPlayer(run.Player);
  if (!f) return false;
  if (info.nParam1 == 1) return f->btGender == run.Player.btGender;
  if (info.nParam1 == 2) return f->btGender != run.Player.btGender;
  // Any other N1 asks for no gender, so facing each other is enough.
  return true;
}

bool check_pose_gender(TScriptRun& run, C& info) {
  const TPlayObject* f = ScriptPlayerInFront(run.Player);
  if (!f) return false;
  // Every text but these two asks for gender 0, an empty P1 included, so a misspelt word is not
  // reported.
  const bool woman = same_text(info.sParam1, "WOMAN") || info.sParam1 == "女"_gbk;
  return f->btGender == (woman ? 1 : 0);
}

bool is_lock_password(TScriptRun& run, C&) { return run.Player.boStorageLocked != 0; }
bool is_lock_storage(TScriptRun& run, C&) { return run.Player.boCanTakeBack == 0; }

// P1 a positive number or an integer variable.
bool check_payment(TScriptRun& run, C& info) {
  int32_t mode = ScriptNumber(info.sParam1, -1);
  // A literal 0 is not taken as a mode but looked up as a variable name, like any other text. A
  // value found in a variable is used as it stands, even when it is 0 or negative.
  if (mode <= 0) {
    const int32_t* v = ScriptIntVar(run.Player, info.sParam1);
    if (!v) return failed(run, info);
    mode = *v;
  }
  return run.Player.nPayMode == mode;
}

bool in_safe_zone(TScriptRun& run, C&) { return run.Player.IsInSafeArea(); }
bool check_server_name(TScriptRun&, C& info) { return info.sParam1 == Config.sServerName; }

// --- Items ---

bool check_bag_size(TScriptRun& run, C& info) {
  const int32_t places = ScriptVarOrNumber(run, info, 0);
  if (places < 1 || places > kBagPlaces) return failed(run, info);
  // The same as item count plus places being at most 46. With P1 6 the answer is true for up to 40
  // items, since 40 is less than 41.
  return run.Player.ItemList.Count() < kBagPlaces + 1 - places;
}

// A worn slot as nv, or nullopt (the error written) outside 0 to 12.
std::optional<int> worn_slot(TScriptRun& run, C& info) {
  const auto slot = ScriptNumberOrVar(run, info, 0);
  // The callers index UseItems with the result without testing it again, so this check is what
  // keeps them inside the array.
  if (!slot || *slot < 0 || *slot >= kUseItemCount) {
    ScriptConditionFailed(run, info);
    return std::nullopt;
  }
  return *slot;
}

bool check_use_item(TScriptRun& run, C& info) {
  const auto slot = worn_slot(run, info);
  // An index of 0 marks an empty slot. The slot is tested first because an empty optional must not
  // be dereferenced; worn_slot has then already written the error.
  return slot && run.Player.UseItems[*slot].wStdIdx != 0;
}

bool check_item_type(TScriptRun& run, C& info) {
  const auto slot = worn_slot(run, info);
  if (!slot) return false;
  // An unusable P2 becomes -1 and the test goes on without an error line, unlike a bad slot.
  const int32_t kind = ScriptNumberOrVar(run, info, 1).value_or(-1);
  const TStdItem* std = ScriptStdItem(run.Player.UseItems[*slot]);
  return std && std->StdMode == kind;
}

// Index 14 is the maximum durability, 0 to 13 the added-value bytes.
bool check_item_add_value(TScriptRun& run, C& info) {
  const int32_t slot = ScriptNumber(info.sParam1, -1);
  const int32_t index = ScriptNumber(info.sParam2, -1);
  const int32_t value = ScriptNumber(info.sParam4, -1);
  // P3 holds the operator, so the value stands in P4. All numbers are literals here; variable
  // names are refused. The index must be bounded before the read below, where only 14 avoids the
  // array.
  if (slot < 0 || slot >= kUseItemCount || index < 0 || index > 14 || value < 0) return failed(run, info);
  const TUserItem& item = run.Player.UseItems[slot];
  // An empty slot is a plain false, not an error, even for an operator that a value of 0 would
  // meet.
  if (item.wStdIdx == 0) return false;
  const int64_t added = index == 14 ? item.DuraMax : item.btAddValue[index];
  return ScriptCompare(info.sParam3, added, value);
}

// --- Maps, players and monsters ---

TEnvirnoment* find_map(std::string_view name) { return MapManager ? MapManager->FindMap(name) : nullptr; }

bool check_in_map_range(TScriptRun& run, C& info) {
  const auto x = ScriptNumberOrVar(run, info, 1);
  const auto y = ScriptNumberOrVar(run, info, 2);
  const auto range = ScriptNumberOrVar(run, info, 3);
  if (info.sParam1.empty() || !x || !y || !range) return failed(run, info);
  const TPlayObject& p = run.Player;
  // The range is a square with the edge included: x 100 and range 5 take 95 to 105, and y
  // likewise. The differences are taken in 64 bits, so far-off operands cannot overflow. A
  // negative range from a variable matches no place.
  return same_text(p.sMapName.view(), info.sParam1) && std::abs(int64_t{p.nCurrX} - *x) <= *range &&
         std::abs(int64_t{p.nCurrY} - *y) <= *range;
}

bool check_map_name(TScriptRun& run, C& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  const std::string& map = ScriptTextOrVar(run, info, 1);
  const TPlayObject* who = nullptr;
  // The player's own name and "Self" are answered without asking the engine, so they work even
  // when there is none.
  if (same_text(name, "Self") || name == run.Player.sCharName.view()) {
    who = &run.Player;
  } else if (UserEngine) {
    who = UserEngine->GetPlayObject(name);
  }
  // A name for which no player is found gives false without an error line.
  return who && who->sMapName.view() == map;
}

bool check_map_human_count(TScriptRun& run, C& info) {
  const std::string& map = ScriptTextOrVar(run, info, 0);
  const auto operand = ScriptNumberOrVar(run, info, 2);
  if (!operand) return failed(run, info);
  // Without an engine the count is 0 and is still compared, so "=" 0 holds then. The map name goes
  // to the engine unchecked, whereas check_map_mon_count reports a map it cannot find.
  const int count = UserEngine ? UserEngine->CountPlayersOnMap(map) : 0;
  return ScriptCompare(info.sParam2, count, *operand);
}

bool check_map_mon_count(TScriptRun& run, C& info) {
  TEnvirnoment* envir = find_map(info.sParam1);
  const auto operand = ScriptNumberOrVar(run, info, 2);
  // Tested before the count, since the engine is asked with the map itself and not with its name.
  if (!envir || !operand) return failed(run, info);
  const int count = UserEngine ? UserEngine->CountMapMonsters(envir, nullptr) : 0;
  return ScriptCompare(info.sParam2, count, *operand);
}

// Monsters of their own: no slave, no archer guard.
bool counted_monster(const TBaseObject* actor) {
  // The null test must come first because the race is read next. A monster with a master is left
  // out, so a player's slaves do not keep a map from counting as cleared.
  return actor && actor->btRaceServer >= kFirstMonsterRace && actor->btRaceServer != kArcherGuardRace &&
         !actor->Master.get();
}

bool check_mon_map(TScriptRun& run, C& info) {
  TEnvirnoment* envir = find_map(info.sParam1);
  const auto wanted = ScriptNumberOrVar(run, info, 1);
  if (!envir || !wanted) return failed(run, info);
  if (!UserEngine) return false;
  TList list;
  // The number it returns is not used: the list is filtered by counted_monster instead. The result
  // can thus be lower than the count check_map_mon_count compares.
  UserEngine->CountMapMonsters(envir, &list);
  int64_t count = 0;
  for (int i = 0; i < list.Count(); ++i) count += counted_monster(static_cast<TBaseObject*>(list[i]));
  // The comparison is fixed, as this condition takes no operator: P2 is the number wanted. A P2 of
  // 0 holds on any map that is found.
  return count >= *wanted;
}

bool check_range_mon_count(TScriptRun& run, C& info) {
  TEnvirnoment* envir = find_map(info.sParam1);
  const auto x = ScriptNumberOrVar(run, info, 1);
  const auto y = ScriptNumberOrVar(run, info, 2);
  const auto range = ScriptNumberOrVar(run, info, 3);
  // P5 is the operator, so the wanted number is P6, index 5. All five inputs are read before the
  // error is decided, and one bad input gives one error line.
  const auto wanted = ScriptNumberOrVar(run, info, 5);
  if (!envir || !x || !y || !range || !wanted) return failed(run, info);
  std::vector<MapActor*> list;
  envir->GetRangeBaseObject(*x, *y, *range, true, list);
  int64_t count = 0;
  // Each actor adds 1 or 0, by the same filter check_mon_map uses.
  for (MapActor* actor : list) count += counted_monster(static_cast<TBaseObject*>(actor));
  return ScriptCompare(info.sParam5, count, *wanted);
}

bool check_slave_name(TScriptRun& run, C& info) {
  const std::string& name = ScriptTextOrVar(run, info, 0);
  // An empty name is an error rather than a search; it may come from an empty P1 or from an empty
  // text variable.
  if (name.empty()) return failed(run, info);
  for (const ActorRef& ref : run.Player.SlaveList)
    if (const TBaseObject* slave = ref.get(); slave && same_text(slave->sCharName.view(), name)) return true;
  return false;
}

bool check_skill(TScriptRun& run, C& info) {
  const auto operand = ScriptNumberOrVar(run, info, 2);
  if (!operand) return failed(run, info);
  const TUserMagic* magic = run.Player.FindUserMagicByName(info.sParam1);
  // A skill the player has not learned is false for every operator. It does not count as level 0,
  // so "<" 1 holds only for a learned skill still at level 0.
  return magic && ScriptCompare(info.sParam2, magic->btLevel, *operand);
}

// --- Texts ---

bool check_contains_text(TScriptRun& run, C& info) {
  return find_text(ScriptTextOrVar(run, info, 0), ScriptTextOrVar(run, info, 1)) != std::string_view::npos;
}

bool compare_text(TScriptRun& run, C& info) {
  // Each side may be a literal or a text variable, so two variables can be compared with each
  // other.
  return same_text(ScriptTextOrVar(run, info, 0), ScriptTextOrVar(run, info, 1));
}

// CHECKLISTCOUNT has no test of its own: an undefined gate stays shut.
bool check_list_count(TScriptRun& run, C& info) { return failed(run, info); }

// Pairs a condition number with its test. The compare_value and compare_pair rows are instances of
// one template each, so a further plain value needs only a reader function and a row. A number
// must not occur again among the other condition tables.
constexpr TConditionSlot kPlayerConditions[] = {
    {141, compare_value<level_of>},
    {181, check_exp},
    {159, compare_value<game_gold_of>},
    {160, compare_value<game_point_of>},
    {166, compare_value<credit_of>},
    {157, compare_value<member_type_of>},
    {158, compare_value<member_level_of>},
    {190, compare_value<contribution_of>},
    {163, compare_value<renew_level_of>},
    {145, compare_value<marry_count_of>},
    {183, compare_value<password_errors_of>},
    {154, compare_value<slave_count_of>},
    {164, check_slave_level},
    {106, check_group_count},
    {139, check_pose_level},
    {196, compare_value<online_minutes_of>},
    {216, check_station_time},
    {142, check_bonus_point},
    {175, compare_pair<hp_of>},
    {176, compare_pair<mp_of>},
    {172, compare_pair<dc_of>},
    {173, compare_pair<mc_of>},
    {174, compare_pair<sc_of>},
    {143, check_marry},
    {146, check_master},
    {147, have_master},
    {150, check_pose_is_master},
    {151, check_is_master},
    {148, check_pose_master},
    {149, pose_have_master},
    {144, check_pose_marry},
    {138, check_pose_dir},
    {140, check_pose_gender},
    {184, is_lock_password},
    {185, is_lock_storage},
    {168, check_payment},
    {204, in_safe_zone},
    {202, check_server_name},
    {170, check_bag_size},
    {169, check_use_item},
    {180, check_item_type},
    {192, check_item_add_value},
    {165, check_slave_name},
    {205, check_skill},
    {207, check_contains_text},
    {208, compare_text},
    {171, check_list_count},
};

// Kept apart from the table above because these tests are handed out by their own function; they
// share its numbering.
constexpr TConditionSlot kWorldConditions[] = {
    {193, check_in_map_range},    {203, check_map_name},    {199, check_map_human_count},
    {200, check_map_mon_count},   {31, check_mon_map},      {191, check_range_mon_count},
};

}  // namespace

std::span<const TConditionSlot> PlayerConditionHandlers() { return kPlayerConditions; }
// Like the span above, it points at an array that lives as long as the program.
std::span<const TConditionSlot> WorldValueConditionHandlers() { return kWorldConditions; }
