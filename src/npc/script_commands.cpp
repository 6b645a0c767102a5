#include "npc/script_commands.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

#include "npc/script_bonds.h"
#include "npc/script_builtins.h"
#include "npc/script_keywords.h"
#include "npc/script_operands.h"
#include "npc/script_world_actions.h"

namespace {

// The numbers with a case: conditions. Their handlers come from the families (below).
constexpr TConditionSlot kConditionSlots[] = {
    {1, nullptr},  // CHECK
    {2, nullptr},  // RANDOM
    {3, nullptr},  // GENDER
    {4, nullptr},  // DAYTIME
    {7, nullptr},  // CHECKLEVEL
    {8, nullptr},  // CHECKJOB
    {9, nullptr},  // CHECKBBCOUNT
    {20, nullptr},  // CHECKITEM
    {21, nullptr},  // CHECKITEMW
    {22, nullptr},  // CHECKGOLD
    {23, nullptr},  // ISTAKEITEM
    {24, nullptr},  // CHECKDURA
    {25, nullptr},  // CHECKDURAEVA
    {26, nullptr},  // DAYOFWEEK
    {27, nullptr},  // HOUR
    {28, nullptr},  // MIN
    {29, nullptr},  // CHECKPKPOINT
    {30, nullptr},  // CHECKLUCKYPOINT
    {31, nullptr},  // CHECKMONMAP
    {32, nullptr},  // CHECKMONAREA
    {33, nullptr},  // CHECKHUM
    {34, nullptr},  // CHECKBAGGAGE
    {35, nullptr},  // EQUAL
    {36, nullptr},  // LARGE
    {37, nullptr},  // SMALL
    {48, nullptr},  // CHECKNAMELIST
    {55, nullptr},  // ISGUILDMASTER
    {61, nullptr},  // ISCASTLEGUILD
    {63, nullptr},  // ISATTACKGUILD
    {65, nullptr},  // ISDEFENSEGUILD
    {68, nullptr},  // HAVEGUILD
    {69, nullptr},  // CHECKCASTLEDOOR
    {73, nullptr},  // ISATTACKALLYGUILD
    {74, nullptr},  // ISDEFENSEALLYGUILD
    {76, nullptr},  // ISSYSOP
    {77, nullptr},  // ISADMIN
    {106, nullptr},  // CHECKGROUPCOUNT
    {135, nullptr},  // CHECKACCOUNTLIST
    {136, nullptr},  // CHECKIPLIST
    {137, nullptr},  // the repeated CHECKCREDITPOINT
    {138, nullptr},  // CHECKPOSEDIR
    {139, nullptr},  // CHECKPOSELEVEL
    {140, nullptr},  // CHECKPOSEGENDER
    {141, nullptr},  // CHECKLEVELEX
    {142, nullptr},  // CHECKBONUSPOINT
    {143, nullptr},  // CHECKMARRY
    {144, nullptr},  // CHECKPOSEMARRY
    {145, nullptr},  // CHECKMARRYCOUNT
    {146, nullptr},  // CHECKMASTER
    {147, nullptr},  // HAVEMASTER
    {148, nullptr},  // CHECKPOSEMASTER
    {149, nullptr},  // POSEHAVEMASTER
    {150, nullptr},  // CHECKPOSEISMASTER
    {151, nullptr},  // CHECKISMASTER
    {152, nullptr},  // CHECKNAMEIPLIST
    {153, nullptr},  // CHECKACCOUNTIPLIST
    {154, nullptr},  // CHECKSLAVECOUNT
    {155, nullptr},  // ISCASTLEMASTER
    {156, nullptr},  // ISNEWHUMAN
    {157, nullptr},  // CHECKMEMBERTYPE
    {158, nullptr},  // CHECKMEMBERLEVEL
    {159, nullptr},  // CHECKGAMEGOLD
    {160, nullptr},  // CHECKGAMEPOINT
    {161, nullptr},  // CHECKNAMELISTPOSITION
    {162, nullptr},  // CHECKGUILDLIST
    {163, nullptr},  // CHECKRENEWLEVEL
    {164, nullptr},  // CHECKSLAVELEVEL
    {165, nullptr},  // CHECKSLAVENAME
    {166, nullptr},  // CHECKCREDITPOINT
    {167, nullptr},  // CHECKOFGUILD
    {168, nullptr},  // CHECKPAYMENT
    {169, nullptr},  // CHECKUSEITEM
    {170, nullptr},  // CHECKBAGSIZE
    {171, nullptr},  // CHECKLISTCOUNT
    {172, nullptr},  // CHECKDC
    {173, nullptr},  // CHECKMC
    {174, nullptr},  // CHECKSC
    {175, nullptr},  // CHECKHP
    {176, nullptr},  // CHECKMP
    {180, nullptr},  // CHECKITEMTYPE
    {181, nullptr},  // CHECKEXP
    {182, nullptr},  // CHECKCASTLEGOLD
    {183, nullptr},  // PASSWORDERRORCOUNT
    {184, nullptr},  // ISLOCKPASSWORD
    {185, nullptr},  // ISLOCKSTORAGE
    {186, nullptr},  // CHECKGUILDBUILDPOINT
    {187, nullptr},  // CHECKGUILDAURAEPOINT
    {188, nullptr},  // CHECKGUILDSTABILITYPOINT
    {189, nullptr},  // CHECKGUILDFLOURISHPOINT
    {190, nullptr},  // CHECKCONTRIBUTION
    {191, nullptr},  // CHECKRANGEMONCOUNT
    {192, nullptr},  // CHECKITEMADDVALUE
    {193, nullptr},  // CHECKINMAPRANGE
    {194, nullptr},  // CASTLECHANGEDAY
    {195, nullptr},  // CASTLEWARAY
    {196, nullptr},  // ONLINELONGMIN
    {197, nullptr},  // CHECKGUILDCHIEFITEMCOUNT
    {198, nullptr},  // CHECKNAMEDATELIST
    {199, nullptr},  // CHECKMAPHUMANCOUNT
    {200, nullptr},  // CHECKMAPMONCOUNT
    {201, nullptr},  // CHECKVAR
    {202, nullptr},  // CHECKSERVERNAME
    {203, nullptr},  // CHECKMAPNAME
    {204, nullptr},  // INSAFEZONE
    {205, nullptr},  // CHECKSKILL
    {206, nullptr},  // CHECKUSERDATE
    {207, nullptr},  // CHECKCONTAINSTEXT
    {208, nullptr},  // COMPARETEXT
    {209, nullptr},  // CHECKTEXTLIST
    {210, nullptr},  // ISGROUPMASTER
    {211, nullptr},  // CHECKCONTAINSTEXTLIST
    {212, nullptr},  // CHECKONLINE
    {214, nullptr},  // ISDUPMODE
    {215, nullptr},  // ISOFFLINEMODE
    {216, nullptr},  // CHECKSTATIONTIME
    {217, nullptr},  // CHECKSIGNMAP
    {218, nullptr},  // HAVEHERO
    {219, nullptr},  // CHECKHEROONLINE
    {220, nullptr},  // CHECKHEROLEVEL
    {221, nullptr},  // CHECKHEROJOB
};

// Actions by number.
constexpr TActionSlot kActionSlots[] = {
    {1, nullptr},  // SET
    {2, nullptr},  // TAKE
    {3, nullptr},  // GIVE
    {4, nullptr},  // TAKEW
    {5, nullptr},  // CLOSE
    {6, nullptr},  // RESET
    {10, nullptr},  // BREAK
    {11, nullptr},  // TIMERECALL
    {12, nullptr},  // PARAM1
    {13, nullptr},  // PARAM2
    {14, nullptr},  // PARAM3
    {15, nullptr},  // PARAM4
    {16, nullptr},  // EXEACTION
    {19, nullptr},  // MAPMOVE
    {20, nullptr},  // MAP
    {21, nullptr},  // TAKECHECKITEM
    {22, nullptr},  // MONGEN
    {24, nullptr},  // MONCLEAR
    {25, nullptr},  // MOV
    {26, nullptr},  // INC
    {27, nullptr},  // DEC
    {28, nullptr},  // SUM
    {29, nullptr},  // BREAKTIMERECALL
    {30, nullptr},  // SENDMSG
    {31, nullptr},  // CHANGEMODE
    {32, nullptr},  // PKPOINT
    {33, nullptr},  // CHANGEXP
    {34, nullptr},  // RECALLMOB
    {35, nullptr},  // KICK
    {50, nullptr},  // MOVR
    {51, nullptr},  // EXCHANGEMAP
    {52, nullptr},  // RECALLMAP
    {53, nullptr},  // ADDBATCH
    {54, nullptr},  // BATCHDELAY
    {55, nullptr},  // BATCHMOVE
    {56, nullptr},  // PLAYDICE
    {57, nullptr},  // ADDNAMELIST
    {58, nullptr},  // DELNAMELIST
    {59, nullptr},  // ADDGUILDLIST
    {60, nullptr},  // DELGUILDLIST
    {61, nullptr},  // ADDACCOUNTLIST
    {62, nullptr},  // DELACCOUNTLIST
    {63, nullptr},  // ADDIPLIST
    {64, nullptr},  // DELIPLIST
    {100, nullptr},  // GOQUEST
    {101, nullptr},  // ENDQUEST
    {102, nullptr},  // GOTO
    {104, nullptr},  // HAIRCOLOR
    {105, nullptr},  // WEARCOLOR
    {106, nullptr},  // HAIRSTYLE
    {107, nullptr},  // MONRECALL
    {108, nullptr},  // HORSECALL
    {109, nullptr},  // HAIRRNDCOL
    {110, nullptr},  // RANDSETDAILYQUEST
    {117, nullptr},  // RECALLGROUPMEMBERS
    {118, nullptr},  // MAPTING
    {122, nullptr},  // LINEMSG
    {133, nullptr},  // KILLHORSE
    {135, nullptr},  // REPAIRITEM
    {235, nullptr},  // no keyword: only a plug-in keyword gives it
    {238, nullptr},  // CLEARNAMELIST
    {260, nullptr},  // KILLSLAVE
    {272, nullptr},  // CHANGEGENDER
    {300, nullptr},  // CHANGELEVEL
    {301, nullptr},  // MARRY
    {302, nullptr},  // UNMARRY
    {303, nullptr},  // GETMARRY
    {304, nullptr},  // GETMASTER
    {305, nullptr},  // CLEARSKILL
    {306, nullptr},  // DELNOJOBSKILL
    {307, nullptr},  // DELSKILL
    {308, nullptr},  // ADDSKILL
    {309, nullptr},  // SKILLLEVEL
    {310, nullptr},  // CHANGEPKPOINT
    {311, nullptr},  // CHANGEEXP
    {312, nullptr},  // CHANGEJOB
    {313, nullptr},  // MISSION
    {314, nullptr},  // MOBPLACE
    {315, nullptr},  // SETMEMBERTYPE
    {316, nullptr},  // SETMEMBERLEVEL
    {317, nullptr},  // GAMEGOLD
    {318, nullptr},  // AUTOADDGAMEGOLD
    {319, nullptr},  // AUTOSUBGAMEGOLD
    {320, nullptr},  // CHANGENAMECOLOR
    {321, nullptr},  // CLEARPASSWORD
    {322, nullptr},  // RENEWLEVEL
    {323, nullptr},  // KILLMONEXPRATE
    {324, nullptr},  // POWERRATE
    {326, nullptr},  // CHANGEPERMISSION
    {327, nullptr},  // KILL
    {329, nullptr},  // BONUSPOINT
    {330, nullptr},  // RESTRENEWLEVEL
    {331, nullptr},  // DELMARRY
    {332, nullptr},  // DELMASTER
    {333, nullptr},  // MASTER
    {334, nullptr},  // UNMASTER
    {335, nullptr},  // CREDITPOINT
    {336, nullptr},  // CLEARNEEDITEMS
    {337, nullptr},  // CLEARMAKEITEMS
    {338, nullptr},  // SETSENDMSGFLAG
    {339, nullptr},  // UPGRADEITEM
    {340, nullptr},  // UPGRADEITEMEX
    {341, nullptr},  // MONGENEX
    {342, nullptr},  // CLEARMAPMON
    {343, nullptr},  // SETMPAMODE
    {344, nullptr},  // GAMEPOINT
    {345, nullptr},  // PKZONE
    {346, nullptr},  // RESTBONUSPOINT
    {347, nullptr},  // TAKECASTLEGOLD
    {348, nullptr},  // HUMANHP
    {349, nullptr},  // HUMANMP
    {350, nullptr},  // GUILDBUILDPOINT
    {351, nullptr},  // GUILDAURAEPOINT
    {352, nullptr},  // GUILDSTABILITYPOINT
    {353, nullptr},  // GUILDFLOURISHPOINT
    {354, nullptr},  // OPENITEMBOX
    {355, nullptr},  // SETRANKLEVELNAME
    {356, nullptr},  // GMEXECUTE
    {357, nullptr},  // GUILDCHIEFITEMCOUNT
    {358, nullptr},  // ADDNAMEDATELIST
    {359, nullptr},  // DELNAMEDATELIST
    {360, nullptr},  // MOBFIREBURN
    {361, nullptr},  // MESSAGEBOX
    {362, nullptr},  // SETSCRIPTFLAG
    {363, nullptr},  // SETAUTOGETEXP
    {364, nullptr},  // VAR
    {365, nullptr},  // LOADVAR
    {366, nullptr},  // SAVEVAR
    {367, nullptr},  // CALCVAR
    {368, nullptr},  // OFFLINEPLAY
    {369, nullptr},  // KICKOFFLINE
    {370, nullptr},  // STARTTAKEGOLD
    {371, nullptr},  // DELAYGOTO
    {372, nullptr},  // CLEARDELAYGOTO
    {373, nullptr},  // CHANGERECOMMENDGAMEGOLD
    {374, nullptr},  // ADDUSERDATE
    {375, nullptr},  // DELUSERDATE
    {376, nullptr},  // ANSIREPLACETEXT
    {377, nullptr},  // ENCODETEXT
    {378, nullptr},  // DECODETEXT
    {379, nullptr},  // ADDTEXTLIST
    {380, nullptr},  // DELTEXTLIST
    {381, nullptr},  // GROUPMAPMOVE
    {382, nullptr},  // RECALLHUMAN
    {383, nullptr},  // REGOTO
    {384, nullptr},  // INTTOSTR
    {385, nullptr},  // STRTOINT
    {386, nullptr},  // GUILDMOVE
    {387, nullptr},  // GUILDMAPMOVE
    {388, nullptr},  // RANDOMMOVE
    {389, nullptr},  // USEBONUSPOINT
    {390, nullptr},  // TAKEONITEM
    {391, nullptr},  // TAKEOFFITEM
    {392, nullptr},  // CREATEHERO
    {393, nullptr},  // DELETEHERO
    {394, nullptr},  // CHANGEHEROLEVEL
    {395, nullptr},  // CHANGEHEROJOB
    {396, nullptr},  // CLEARHEROSKILL
    {397, nullptr},  // CHANGEHEROPKPOINT
    {398, nullptr},  // CHANGEHEROEXP
};

template <typename Slot, size_t N>
constexpr bool has_slot(const Slot (&slots)[N], int32_t nCommand) {
  return std::any_of(std::begin(slots), std::end(slots), [nCommand](const Slot& s) { return s.nCommand == nCommand; });
}

template <typename Slot, size_t N>
constexpr bool slots_unique(const Slot (&slots)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (slots[i].nCommand == slots[j].nCommand) return false;
  return true;
}

// Every keyword row with a case has a slot, and a row that only hooks reach has none.
template <typename Slot, size_t N, size_t K>
constexpr bool slots_match(const Slot (&slots)[N], const TScriptKeyword (&rows)[K]) {
  for (const TScriptKeyword& row : rows) {
    const bool has_case = row.Case == TScriptCase::Builtin || row.Case == TScriptCase::Routine;
    if (has_case && !has_slot(slots, row.nCommand)) return false;
    if (row.Case == TScriptCase::Hook && has_slot(slots, row.nCommand)) return false;
  }
  return true;
}

static_assert(slots_unique(kConditionSlots) && slots_unique(kActionSlots));
static_assert(slots_match(kConditionSlots, kConditionKeywords), "a condition number with a case lacks its slot");
static_assert(slots_match(kActionSlots, kActionKeywords), "an action number with a case lacks its slot");
// The two numbers with a case that no keyword reaches.
static_assert(has_slot(kConditionSlots, 137) && has_slot(kActionSlots, 235));

template <typename Slot, size_t N>
const Slot* find_slot(const Slot (&slots)[N], int32_t nCommand) {
  const auto it = std::find_if(std::begin(slots), std::end(slots), [nCommand](const Slot& s) { return s.nCommand == nCommand; });
  return it == std::end(slots) ? nullptr : &*it;
}

// The numbers run below this; a table indexed by number finds a handler in one step.
constexpr int32_t kCommandNumbers = 512;
static_assert(std::all_of(std::begin(kConditionSlots), std::end(kConditionSlots),
                          [](const TConditionSlot& s) { return s.nCommand > 0 && s.nCommand < kCommandNumbers; }));
static_assert(std::all_of(std::begin(kActionSlots), std::end(kActionSlots),
                          [](const TActionSlot& s) { return s.nCommand > 0 && s.nCommand < kCommandNumbers; }));

// Each family of commands hands in its handler array; a handler joins the slot of its number.
// A number without a slot stays without a case (the plug-in hook's).
using TConditionFamily = std::span<const TConditionSlot> (*)();
using TActionFamily = std::span<const TActionSlot> (*)();
constexpr TConditionFamily kConditionFamilies[] = {
    BuiltinConditionHandlers, VariableConditionHandlers, WorldConditionHandlers,      ListFileConditionHandlers,
    PlayerConditionHandlers,  WorldValueConditionHandlers, GuildConditionHandlers,    DateListConditionHandlers,
    NamedVarConditionHandlers,
    HeroConditionHandlers};
constexpr TActionFamily kActionFamilies[] = {BuiltinActionHandlers,     VariableActionHandlers, WorldActionHandlers,
                                             ListFileActionHandlers,    AdminActionHandlers,    PlayerValueActionHandlers,
                                             SkillActionHandlers,       NamedVarActionHandlers,
                                             UpgradeActionHandlers,     HeroActionHandlers,     RelationActionHandlers,
                                             WorldChangeActionHandlers};

template <typename Handler, typename Slot, size_t N, typename Family, size_t F>
std::array<Handler, kCommandNumbers> table_of(const Slot (&slots)[N], const Family (&families)[F]) {
  std::array<Handler, kCommandNumbers> table{};
  for (const Family family : families)
    for (const auto& slot : family())
      if (find_slot(slots, slot.nCommand)) table[static_cast<size_t>(slot.nCommand)] = slot.Handler;
  return table;
}

const std::array<TConditionHandler, kCommandNumbers>& condition_table() {
  static const auto table = table_of<TConditionHandler>(kConditionSlots, kConditionFamilies);
  return table;
}

const std::array<TActionHandler, kCommandNumbers>& action_table() {
  static const auto table = table_of<TActionHandler>(kActionSlots, kActionFamilies);
  return table;
}

}  // namespace

bool HasConditionCase(int32_t nCommand) { return find_slot(kConditionSlots, nCommand) != nullptr; }
bool HasActionCase(int32_t nCommand) { return find_slot(kActionSlots, nCommand) != nullptr; }

TConditionHandler ConditionHandler(int32_t nCommand) {
  if (nCommand <= 0 || nCommand >= kCommandNumbers) return nullptr;
  return condition_table()[static_cast<size_t>(nCommand)];
}

TActionHandler ActionHandler(int32_t nCommand) {
  if (nCommand <= 0 || nCommand >= kCommandNumbers) return nullptr;
  return action_table()[static_cast<size_t>(nCommand)];
}
