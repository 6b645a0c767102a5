// The script variables: the fixed ones (P, D, M, N, S on the player; G, I, A in the
// configuration), the named ones by scope, the operand rules the commands share, and the
// variable commands EQUAL, LARGE, SMALL, MOV, INC, DEC, SUM, MOVR, INTTOSTR and STRTOINT.
#include <memory>
#include <string>

#include "actors/guild_port.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_keywords.h"
#include "npc/script_run.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "platform/random.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/game_routines.h"
#include "shared/items.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

// The server's GLOBAL named variables; it owns its records.
struct GlobalVars {
  // The list holds plain pointers, so the records are deleted here one by one. A record put into
  // it must come from new and stand in it once, or it would be deleted twice.
  ~GlobalVars() {
    for (int i = 0; i < List.Count(); ++i) delete List[i];
  }
  TListOf<TDynamicVar> List;
};
// One list for the whole server: GetNamedVarList hands out the same one for every player, so a
// change made in one script run is seen by all later ones.
GlobalVars g_global_vars;

// A value of a MOV: an integer or a text.
struct ScriptValue {
  // Tells which of the two fields below counts. The other may be unset or hold another form of the
  // value, so a reader tests this first.
  bool boText = false;
  int32_t nValue = 0;
  std::string sValue;
};

// The size test comes first because front and back need a non-empty text and because the callers
// cut off both brackets. The text "<>" passes here and is refused by tag_value, which knows no
// empty tag.
bool is_tag_text(std::string_view text) { return text.size() >= 2 && text.front() == '<' && text.back() == '>'; }
bool is_var_name(std::string_view text) { return GetValNameNo(text) >= 0; }
// A sign is no digit, so "-5" fails here: the comparisons refuse it, and MOV to a named variable
// takes it for a text.
bool is_digits(std::string_view text) { return !text.empty() && IsAllDigits(text); }
// The parsed value is dropped. This only tells a number from a name; INC and DEC then take the
// amount from the parameter's N field.
bool is_number_text(std::string_view text) {
  int64_t value = 0;
  return TryStrToInt64(text, value);
}

// An ability pair keeps its lower value in the low 16 bits and its upper value in the high 16: a
// DC of 0x000A0005 gives 5 for $DC and 10 for $MAXDC.
int32_t low_half(int32_t pair) { return LoWord(pair); }
int32_t high_half(int32_t pair) { return HiWord(pair); }

// An empty slot, or an item whose standard item is not found, gives an empty text and not a
// failure.
std::string worn_name(const TPlayObject& player, int slot) {
  const TStdItem* std = ScriptStdItem(player.UseItems[slot]);
  return std ? std->Name.str() : std::string();
}

// A guild point of the player's guild; -1 without a guild.
template <int32_t TGUild::*Point>
int64_t guild_point(const TPlayObject& p) {
  return p.MyGuild ? int64_t{p.MyGuild->*Point} : -1;
}

// The tag values MOV reads (forms 0 and 4); false for any other tag.
bool tag_value(TPlayObject& p, std::string_view tag, ScriptValue& out) {
  // Both helpers return true, so that a match fills out and leaves tag_value in one statement. The
  // cast keeps only the low 32 bits of a larger value.
  const auto integer = [&out](int64_t v) {
    out.boText = false;
    out.nValue = static_cast<int32_t>(v);
    return true;
  };
  const auto text = [&out](std::string v) {
    out.boText = true;
    out.sValue = std::move(v);
    return true;
  };
  // The row functions capture nothing, so they convert to plain pointers and the table can be
  // constexpr. A new integer tag needs only a new row.
  struct IntTag {
    std::string_view sTag;
    int64_t (*Value)(const TPlayObject&);
  };
  static constexpr IntTag kIntTags[] = {
      {"$LEVEL", [](const TPlayObject& q) -> int64_t { return q.Ability.Level; }},
      {"$HP", [](const TPlayObject& q) -> int64_t { return q.WAbility.HP; }},
      {"$MAXHP", [](const TPlayObject& q) -> int64_t { return q.WAbility.MaxHP; }},
      {"$MP", [](const TPlayObject& q) -> int64_t { return q.WAbility.MP; }},
      {"$MAXMP", [](const TPlayObject& q) -> int64_t { return q.WAbility.MaxMP; }},
      {"$AC", [](const TPlayObject& q) -> int64_t { return low_half(q.WAbility.AC); }},
      {"$MAC", [](const TPlayObject& q) -> int64_t { return low_half(q.WAbility.MAC); }},
      {"$DC", [](const TPlayObject& q) -> int64_t { return low_half(q.WAbility.DC); }},
      {"$MC", [](const TPlayObject& q) -> int64_t { return low_half(q.WAbility.MC); }},
      {"$SC", [](const TPlayObject& q) -> int64_t { return low_half(q.WAbility.SC); }},
      {"$MAXAC", [](const TPlayObject& q) -> int64_t { return high_half(q.WAbility.AC); }},
      {"$MAXMAC", [](const TPlayObject& q) -> int64_t { return high_half(q.WAbility.MAC); }},
      {"$MAXDC", [](const TPlayObject& q) -> int64_t { return high_half(q.WAbility.DC); }},
      {"$MAXMC", [](const TPlayObject& q) -> int64_t { return high_half(q.WAbility.MC); }},
      {"$MAXSC", [](const TPlayObject& q) -> int64_t { return high_half(q.WAbility.SC); }},
      {"$EXP", [](const TPlayObject& q) -> int64_t { return q.Ability.Exp; }},
      {"$MAXEXP", [](const TPlayObject& q) -> int64_t { return q.Ability.MaxExp; }},
      {"$PKPOINT", [](const TPlayObject& q) -> int64_t { return q.nPkPoint; }},
      {"$CREDITPOINT", [](const TPlayObject& q) -> int64_t { return q.btRenownPoints; }},
      {"$HW", [](const TPlayObject& q) -> int64_t { return q.WAbility.HandWeight; }},
      {"$MAXHW", [](const TPlayObject& q) -> int64_t { return q.WAbility.MaxHandWeight; }},
      {"$BW", [](const TPlayObject& q) -> int64_t { return q.WAbility.Weight; }},
      {"$MAXBW", [](const TPlayObject& q) -> int64_t { return q.WAbility.MaxWeight; }},
      {"$WW", [](const TPlayObject& q) -> int64_t { return q.WAbility.WearWeight; }},
      {"$MAXWW", [](const TPlayObject& q) -> int64_t { return q.WAbility.MaxWearWeight; }},
      {"$GOLDCOUNT", [](const TPlayObject& q) -> int64_t { return q.nGold; }},
      {"$GAMEGOLD", [](const TPlayObject& q) -> int64_t { return q.nGameGold; }},
      {"$GAMEPOINT", [](const TPlayObject& q) -> int64_t { return q.nGamePoint; }},
      {"$HUNGER", [](const TPlayObject& q) -> int64_t { return q.GetHungerLevel(); }},
      {"$GUILDBUILDPOINT", guild_point<&TGUild::nBuildPoint>},
      {"$GUILDAURAEPOINT", guild_point<&TGUild::nAurae>},
      {"$GUILDSTABILITYPOINT", guild_point<&TGUild::nStability>},
      {"$GUILDFLOURISHPOINT", guild_point<&TGUild::nFlourishing>},
  };
  // Tags are compared exactly, so "$level" does not match the row of "$LEVEL".
  for (const IntTag& row : kIntTags)
    if (row.sTag == tag) return integer(row.Value(p));
  // The place in this list is the slot number in UseItems: $DRESS is 0, $WEAPON 1 and $CHARM 12. A
  // tag put in the middle would shift all those behind it to other slots.
  static constexpr std::string_view kSlotTags[] = {"$DRESS",    "$WEAPON",    "$RIGHTHAND", "$NECKLACE", "$HELMET",
                                                   "$ARMRING_L", "$ARMRING_R", "$RING_L",    "$RING_R",   "$BUJUK",
                                                   "$BELT",      "$BOOTS",     "$CHARM"};
  for (int slot = 0; slot < static_cast<int>(std::size(kSlotTags)); ++slot)
    if (kSlotTags[slot] == tag) return text(worn_name(p, slot));
  if (tag == "$USERNAME") return text(p.sCharName.str());
  if (tag == "$GUILDNAME") return text(p.MyGuild ? GuildPort().GuildName(*p.MyGuild) : "无"_gbk);
  if (tag == "$RANKNAME") return text(p.sGuildRankName);
  if (tag == "$IPADDR") return text(p.sIPAddr.str());
  if (tag == "$IPLOCAL") return text(p.sIPLocation);
  if (tag == "$LOGINTIME") return text(date_time_text(p.dLogonTime));
  if (tag == "$DATETIME") return text(ScriptDateTimeText(Now()));
  // Milliseconds become whole minutes: 150000 since the logon give 2.
  if (tag == "$LOGINLONG") return integer((GetTickCount() - p.dwLogonTick) / 60000);
  return false;
}

// Stores a value into the fixed variable of the name, when its kind fits.
bool store_var(TPlayObject& player, std::string_view name, const ScriptValue& value) {
  // The kind of the value must be that of the variable. A text for an integer variable, or the
  // reverse, returns false and changes nothing; converting is left to INTTOSTR and STRTOINT.
  if (value.boText) {
    std::string* target = ScriptStrVar(player, name);
    if (!target) return false;
    *target = value.sValue;
    return true;
  }
  int32_t* target = ScriptIntVar(player, name);
  if (!target) return false;
  *target = value.nValue;
  return true;
}

// The order of the two lookups does not matter, since the number of a name falls either in the
// integer kinds (0 to 599) or in the text kinds (600 to 799). A name of neither leaves out
// unchanged.
bool read_var(TPlayObject& player, std::string_view name, ScriptValue& out) {
  if (const int32_t* v = ScriptIntVar(player, name)) {
    out.boText = false;
    out.nValue = *v;
    return true;
  }
  if (const std::string* s = ScriptStrVar(player, name)) {
    out.boText = true;
    out.sValue = *s;
    return true;
  }
  return false;
}

// The integer value of named variable sName of scope sScope.
bool named_int(TScriptRun& run, std::string_view scope, std::string_view name, int64_t& out) {
  // The list is null for an unknown scope or for GUILD without a guild; FindNamedVar accepts that
  // and finds nothing. Kind 1 is an integer, and other kinds are refused so that their nValue is
  // not taken for one.
  const TDynamicVar* var = FindNamedVar(run.Npc.GetNamedVarList(&run.Player, scope, nullptr), name);
  if (!var || var->btKind != 1) return false;
  out = var->nValue;
  return true;
}

// Widens a fixed variable to the 64 bits that the comparisons and INC and DEC work with. A text
// variable returns false.
bool int_var(TScriptRun& run, std::string_view name, int64_t& out) {
  const int32_t* v = ScriptIntVar(run.Player, name);
  if (!v) return false;
  out = *v;
  return true;
}

// The two values EQUAL, LARGE and SMALL compare; false when they cannot be read.
bool comparison_operands(TScriptRun& run, const TQuestConditionInfo& info, int64_t& left, int64_t& right) {
  // With a scope word first, P1 and P2 name the left value and P3 holds the right one, as a fixed
  // integer variable or as digits. A second named variable has no place in this form.
  if (IsVarScopeWord(info.sParam1)) {
    if (!named_int(run, info.sParam1, info.sParam2, left)) return false;
    if (is_var_name(info.sParam3)) return int_var(run, info.sParam3, right);
    if (!is_digits(info.sParam3)) return false;
    right = info.nParam3;
    return true;
  }
  // Here the left value is the fixed variable in P1. The right one is tried as a fixed variable in
  // P2, then as scope and name in P2 and P3, then as digits in P2.
  if (!is_var_name(info.sParam1) || !int_var(run, info.sParam1, left)) return false;
  if (is_var_name(info.sParam2)) return int_var(run, info.sParam2, right);
  if (IsVarScopeWord(info.sParam2) && !info.sParam3.empty()) return named_int(run, info.sParam2, info.sParam3, right);
  if (!is_digits(info.sParam2)) return false;
  right = info.nParam2;
  return true;
}

// Operands that cannot be read make the condition false without a message, and the same holds for
// LARGE and SMALL. So when EQUAL and LARGE are both false, it does not follow that the left value
// is smaller.
bool check_equal(TScriptRun& run, TQuestConditionInfo& info) {
  int64_t left = 0, right = 0;
  return comparison_operands(run, info, left, right) && left == right;
}
bool check_large(TScriptRun& run, TQuestConditionInfo& info) {
  int64_t left = 0, right = 0;
  return comparison_operands(run, info, left, right) && left > right;
}
bool check_small(TScriptRun& run, TQuestConditionInfo& info) {
  int64_t left = 0, right = 0;
  return comparison_operands(run, info, left, right) && left < right;
}

// P1 is the scope, P2 the name and P3 the source. The source is read in full before the target is
// looked up, so a bad source leaves the named variable as it was.
void mov_to_named(TScriptRun& run, TQuestActionInfo& info) {
  ScriptValue value;
  if (is_tag_text(info.sParam3)) {
    // Cuts off the brackets: "<$LEVEL>" is looked up as "$LEVEL".
    const std::string_view p3 = info.sParam3;
    if (!tag_value(run.Player, p3.substr(1, p3.size() - 2), value)) return ScriptActionFailed(run, info);
  } else if (is_var_name(info.sParam3)) {
    if (!read_var(run.Player, info.sParam3, value)) return ScriptActionFailed(run, info);
  } else if (is_digits(info.sParam3)) {
    value.nValue = info.nParam3;
  } else {
    // What is no tag, no variable name and no row of digits is a text, and so fits only a named
    // variable of kind 2.
    value.boText = true;
    value.sValue = info.sParam3;
  }
  TDynamicVar* var = FindNamedVar(run.Npc.GetNamedVarList(&run.Player, info.sParam1, nullptr), info.sParam2);
  // Kind 1 takes an integer and kind 2 a text. A variable of the other kind is reported with the
  // same detail as one that does not exist.
  if (!var || var->btKind != (value.boText ? 2 : 1))
    return ScriptActionFailed(run, info, MissingVarDetail(info.sParam2, info.sParam1));
  if (value.boText) {
    var->sValue = value.sValue;
  } else {
    var->nValue = value.nValue;
  }
}

// The source in P2 is tried as a tag, a fixed variable, a named variable and last as plain text. A
// text that happens to be a variable name is therefore read as that variable and not stored as
// written.
void mov_to_var(TScriptRun& run, TQuestActionInfo& info) {
  ScriptValue value;
  if (is_tag_text(info.sParam2)) {
    const std::string_view p2 = info.sParam2;
    if (!tag_value(run.Player, p2.substr(1, p2.size() - 2), value)) return ScriptActionFailed(run, info);
  } else if (is_var_name(info.sParam2)) {
    if (!read_var(run.Player, info.sParam2, value)) return ScriptActionFailed(run, info);
  } else if (IsVarScopeWord(info.sParam2)) {
    const TDynamicVar* var = FindNamedVar(run.Npc.GetNamedVarList(&run.Player, info.sParam2, nullptr), info.sParam3);
    if (!var) return ScriptActionFailed(run, info, MissingVarDetail(info.sParam3, info.sParam2));
    // Both fields are copied, but store_var uses only the one boText picks. A named integer
    // therefore does not fit a text variable.
    value.boText = var->btKind != 1;
    value.nValue = var->nValue;
    value.sValue = var->sValue;
  } else {
    // Form 7: the text and its number; the target's kind decides which is stored.
    value.boText = ScriptStrVar(run.Player, info.sParam1) != nullptr;
    // With "12" in P2, an integer variable gets nParam2 and a text variable gets the text "12".
    value.nValue = info.nParam2;
    value.sValue = info.sParam2;
  }
  // Fails when the kind of the source does not fit P1, such as <$USERNAME> into an integer
  // variable.
  if (!store_var(run.Player, info.sParam1, value)) ScriptActionFailed(run, info);
}

// The target in P1 alone picks the form, and a scope word is tested before a variable name.
// Anything else as target is an error.
void action_mov(TScriptRun& run, TQuestActionInfo& info) {
  if (IsVarScopeWord(info.sParam1)) return mov_to_named(run, info);
  if (is_var_name(info.sParam1)) return mov_to_var(run, info);
  ScriptActionFailed(run, info);
}

// INC and DEC: the target and the amount by the forms of the two commands.
void inc_dec(TScriptRun& run, TQuestActionInfo& info, bool boInc) {
  // An amount below 2 moves the target by one, so 0 and -5 both step by 1 while 7 steps by 7. The
  // wrapping helpers are used because plain signed overflow is undefined in C++.
  const auto apply = [boInc](int32_t& target, int64_t amount) {
    const int32_t step = amount < 2 ? 1 : static_cast<int32_t>(amount);
    target = boInc ? WrapAdd(target, step) : WrapSub(target, step);
  };
  if (info.sParam1.empty() || info.sParam2.empty()) return ScriptActionFailed(run, info);
  const bool scope1 = IsVarScopeWord(info.sParam1);
  const bool scope2 = IsVarScopeWord(info.sParam2);
  int64_t amount = 0;
  // Two forms have a fixed variable as target: the amount in P2 with P3 empty, or the scope and
  // name of a named variable in P2 and P3. The test of scope1 leaves named targets to the branch
  // further down.
  if (info.sParam3.empty() || (!scope1 && scope2)) {
    int32_t* target = ScriptIntVar(run.Player, info.sParam1);
    if (!target) return ScriptActionFailed(run, info);
    if (info.sParam3.empty()) {
      // A number written out is its N: a negative one has 0, and so steps by one.
      if (is_number_text(info.sParam2)) {
        amount = info.nParam2;
      } else if (!int_var(run, info.sParam2, amount)) {
        return ScriptActionFailed(run, info);
      }
    } else {
      TListOf<TDynamicVar>* list = run.Npc.GetNamedVarList(&run.Player, info.sParam2, nullptr);
      if (!list) return ScriptActionFailed(run, info, BadScopeDetail(info.sParam2));
      const TDynamicVar* var = FindNamedVar(list, info.sParam3);
      if (!var) return ScriptActionFailed(run, info, MissingVarDetail(info.sParam3, info.sParam2));
      // A text variable counts as 0 here, which apply turns into a step of one.
      amount = var->btKind == 1 ? var->nValue : 0;
    }
    return apply(*target, amount);
  }
  // The target is a named variable, with its scope in P1 and its name in P2. P3 gives the amount
  // as a number or a fixed integer variable.
  if (scope1 && !scope2) {
    TListOf<TDynamicVar>* list = run.Npc.GetNamedVarList(&run.Player, info.sParam1, nullptr);
    if (!list) return ScriptActionFailed(run, info, BadScopeDetail(info.sParam1));
    TDynamicVar* var = FindNamedVar(list, info.sParam2);
    if (!var) return ScriptActionFailed(run, info, MissingVarDetail(info.sParam2, info.sParam1));
    if (is_number_text(info.sParam3)) {
      amount = info.nParam3;
    } else if (!int_var(run, info.sParam3, amount)) {
      return ScriptActionFailed(run, info);
    }
    if (var->btKind == 1) apply(var->nValue, amount);
    return;
  }
  // Reached with P3 given when P1 and P2 are both scope words or neither is, as no form fits that.
  ScriptActionFailed(run, info);
}

void action_inc(TScriptRun& run, TQuestActionInfo& info) { inc_dec(run, info, true); }
void action_dec(TScriptRun& run, TQuestActionInfo& info) { inc_dec(run, info, false); }

// SUM: both values into the last variable of P1's kind (N's is N9, as scripts expect).
void action_sum(TScriptRun& run, TQuestActionInfo& info) {
  const int no = GetValNameNo(info.sParam1);
  const int32_t* first = ScriptIntVar(run.Player, info.sParam1);
  if (!first) return ScriptActionFailed(run, info);
  // Stays 0 when P2 names no integer variable, so that only the value of P1 is added.
  int32_t second = 0;
  if (const int32_t* v = ScriptIntVar(run.Player, info.sParam2)) {
    second = *v;
  } else if (ScriptStrVar(run.Player, info.sParam2)) {
    ScriptActionFailed(run, info);
  }
  int32_t* target = nullptr;
  TPlayObject& p = run.Player;
  // Since first is not null, no lies between 0 and 599 and one of the six cases matches. The sum
  // is added to what the target holds: with nVal[9] at 10, values of 3 and 4 make it 17. When P1
  // is itself the target, its old value counts twice: 5 with a second value of 1 gives 11.
  switch (no / 100) {
    case 0: target = &p.nVal[9]; break;
    case 1: target = &Config.GlobalVal[99]; break;
    case 2: target = &p.nDVal[9]; break;
    case 3: target = &p.nMVal[99]; break;
    case 4: target = &Config.GlobalIntVal[99]; break;
    case 5: target = &p.nNVal[9]; break;
    default: return;
  }
  *target = WrapAdd(*target, WrapAdd(*first, second));
}

// Only the N of P2 goes into the draw; a variable named there is not looked up.
void action_movr(TScriptRun& run, TQuestActionInfo& info) {
  int32_t* target = ScriptIntVar(run.Player, info.sParam1);
  if (!target) return ScriptActionFailed(run, info);
  *target = Random(info.nParam2);
}

void action_inttostr(TScriptRun& run, TQuestActionInfo& info) {
  // A P1 that is no variable name ends the command without a message, while the name of an integer
  // variable is reported as an error.
  if (!is_var_name(info.sParam1)) return;
  std::string* target = ScriptStrVar(run.Player, info.sParam1);
  if (!target) return ScriptActionFailed(run, info);
  // A P2 that names no integer variable stores "0", so the old text is replaced in either case.
  const int32_t* source = ScriptIntVar(run.Player, info.sParam2);
  *target = std::to_string(source ? *source : 0);
}

void action_strtoint(TScriptRun& run, TQuestActionInfo& info) {
  if (!is_var_name(info.sParam1)) return;
  int32_t* target = ScriptIntVar(run.Player, info.sParam1);
  if (!target) return ScriptActionFailed(run, info);
  // A P2 that names no text variable and a text that is no number both store 0; the target does
  // not keep its old value.
  const std::string* source = ScriptStrVar(run.Player, info.sParam2);
  *target = source ? StrToIntDefault(*source, 0) : 0;
}

// Each row ties the number of a command to its handler, so a wrong number would run another
// command's code.
constexpr TConditionSlot kVariableConditions[] = {
    {35, check_equal},
    {36, check_large},
    {37, check_small},
};

constexpr TActionSlot kVariableActions[] = {
    {25, action_mov},      {26, action_inc},       {27, action_dec},       {28, action_sum},
    {50, action_movr},     {384, action_inttostr}, {385, action_strtoint},
};

}  // namespace

// The span points into a table that lives as long as the program, so a caller may keep it.
std::span<const TConditionSlot> VariableConditionHandlers() { return kVariableConditions; }
std::span<const TActionSlot> VariableActionHandlers() { return kVariableActions; }

// An item index of 0 means no item, and the lookup itself may be absent. Both give nullptr, so
// callers test the result before they use it.
const TStdItem* ScriptStdItem(const TUserItem& Item) {
  const TItemLookup* items = item_lookup();
  return Item.wStdIdx != 0 && items ? items->GetStdItem(Item.wStdIdx) : nullptr;
}

// The number of a name is its kind times 100 plus its index: 305 is index 5 of nMVal. The pointer
// leads to the variable itself, so a write takes effect at once, and for kinds 1 and 4 it does so
// for every player. GetValNameNo must give only indexes that the arrays have.
int32_t* ScriptIntVar(TPlayObject& Player, std::string_view sName) {
  const int no = GetValNameNo(sName);
  // This must come before the split: -1 / 100 is 0 in C++, so a text that is no name would
  // otherwise pick kind 0 with index -1.
  if (no < 0) return nullptr;
  const int i = no % 100;
  switch (no / 100) {
    case 0: return &Player.nVal[i];
    case 1: return &Config.GlobalVal[i];
    case 2: return &Player.nDVal[i];
    case 3: return &Player.nMVal[i];
    case 4: return &Config.GlobalIntVal[i];
    case 5: return &Player.nNVal[i];
    // The text kinds 6 and 7 end here; callers rely on this nullptr to tell a text variable from
    // an integer one.
    default: return nullptr;
  }
}

std::string* ScriptStrVar(TPlayObject& Player, std::string_view sName) {
  const int no = GetValNameNo(sName);
  // Turns away both the integer kinds and the negative number of a text that is no name. A number
  // such as 705 goes on to index 5 of GlobalStrVal.
  if (no < 600) return nullptr;
  const int i = no % 100;
  switch (no / 100) {
    case 6: return &Player.sSVal[i];
    case 7: return &Config.GlobalStrVal[i];
    default: return nullptr;
  }
}

// A variable wins over a written number. The name of a text variable is not followed, and the
// parameter's own number is returned.
int32_t ScriptVarOrNumber(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam) {
  if (const int32_t* v = ScriptIntVar(Run.Player, Info.ParamText(nParam))) return *v;
  return Info.ParamNumber(nParam);
}

// The result is a reference. When it leads to a variable, a later write to that variable changes
// the text the caller holds, so copy it first if the old text is still needed.
const std::string& ScriptTextOrVar(TScriptRun& Run, const TScriptCommandInfo& Info, int nParam) {
  if (const std::string* s = ScriptStrVar(Run.Player, Info.ParamText(nParam))) return *s;
  return Info.ParamText(nParam);
}

// Accepts a null list so that the result of GetNamedVarList can be passed straight in. With two
// records of one name the first wins, and the record still belongs to the list.
TDynamicVar* FindNamedVar(TListOf<TDynamicVar>* List, std::string_view sName) {
  if (!List) return nullptr;
  for (int i = 0; i < List->Count(); ++i)
    if (same_text((*List)[i]->sName, sName)) return (*List)[i];
  return nullptr;
}

// Only reports the error. It does not end the handler, so a caller that must stop has to return by
// itself.
void ScriptActionFailed(TScriptRun& Run, const TQuestActionInfo& Info, std::string_view sDetail) {
  Run.Npc.ScriptActionError(&Run.Player, sDetail, Info, ActionKeywordName(Info.nCommand));
}

void ScriptConditionFailed(TScriptRun& Run, const TQuestConditionInfo& Info) {
  Run.Npc.ScriptConditionError(&Run.Player, Info, ConditionKeywordName(Info.nCommand));
}

// Both parameters are of one type, so the compiler does not notice a swap: the name comes first,
// then the scope.
std::string MissingVarDetail(std::string_view sName, std::string_view sScope) {
  return "变量"_gbk + std::string(sName) + "不存在，变量类型:"_gbk + std::string(sScope);
}

std::string BadScopeDetail(std::string_view sScope) {
  return "变量类型错误，错误类型:"_gbk + std::string(sScope) + " 当前支持类型(HUMAN、GUILD、GLOBAL)"_gbk;
}

std::string ScriptDateTimeText(double dt) {
  static const std::string kWeekdays[] = {"星期日"_gbk, "星期一"_gbk, "星期二"_gbk, "星期三"_gbk,
                                          "星期四"_gbk, "星期五"_gbk, "星期六"_gbk};
  const DateTimeParts t = DecodeDateTime(dt);
  const int weekday = DayOfWeek(dt);
  // DayOfWeek counts from 1 for Sunday, so 3 picks entry 2, Tuesday. A number outside 1 to 7 falls
  // back to entry 0 and does not read past the table. Month and day are written without a leading
  // zero.
  return std::to_string(t.year) + "年"_gbk + std::to_string(t.month) + "月"_gbk + std::to_string(t.day) + "日,"_gbk +
         kWeekdays[weekday >= 1 && weekday <= 7 ? weekday - 1 : 0] + "," + time_text(dt);
}

// Without a player even the server-wide variables are not read. On false nValue keeps what the
// caller put in it.
bool TNormNpc::GetVarIntValue(TPlayObject* PlayObject, std::string_view sName, int32_t& nValue) {
  const int32_t* v = PlayObject ? ScriptIntVar(*PlayObject, sName) : nullptr;
  if (!v) return false;
  nValue = *v;
  return true;
}

bool TNormNpc::GetVarStrValue(TPlayObject* PlayObject, std::string_view sName, std::string& sValue) {
  const std::string* v = PlayObject ? ScriptStrVar(*PlayObject, sName) : nullptr;
  if (!v) return false;
  sValue = *v;
  return true;
}

// Returns false for a text variable as well as for an unknown name, and then nothing is written. A
// server-wide variable changes for every player, not only for PlayObject.
bool TNormNpc::SetVarIntValue(TPlayObject* PlayObject, std::string_view sName, int32_t nValue) {
  int32_t* v = PlayObject ? ScriptIntVar(*PlayObject, sName) : nullptr;
  if (!v) return false;
  *v = nValue;
  return true;
}

bool TNormNpc::SetVarStrValue(TPlayObject* PlayObject, std::string_view sName, std::string_view sValue) {
  std::string* v = PlayObject ? ScriptStrVar(*PlayObject, sName) : nullptr;
  if (!v) return false;
  *v = sValue;
  return true;
}

// Gives the list for a scope and, if sSection is passed, the name of its owner. The list stays
// with the player, the guild or the server. When nullptr is returned, sSection is left untouched.
TListOf<TDynamicVar>* TNormNpc::GetNamedVarList(TPlayObject* PlayObject, std::string_view sScope,
                                                std::string* sSection) {
  if (!PlayObject) return nullptr;
  if (SameTextPrefix(sScope, "HUMAN", 5)) {
    if (sSection) *sSection = PlayObject->sCharName.str();
    return &PlayObject->DynamicVarList;
  }
  if (SameTextPrefix(sScope, "GLOBAL", 6)) {
    if (sSection) *sSection = "GLOBAL";
    return &g_global_vars.List;
  }
  if (SameTextPrefix(sScope, "GUILD", 5)) {
    TGUild* guild = PlayObject->MyGuild;
    // A player without a guild gets the same nullptr as an unknown scope, so INC and DEC report
    // both as a wrong scope.
    if (!guild) return nullptr;
    if (sSection) *sSection = guild->sGuildName;
    return &guild->NamedVars;
  }
  return nullptr;
}
