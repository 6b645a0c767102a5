// The administration action of the scripts: a command line run for the player with the rights
// of an administrator.
#include <algorithm>
#include <string>
#include <string_view>

#include "npc/npc_script.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "player/play_object.h"
#include "player/user_line.h"
#include "platform/gbk.h"

namespace {

constexpr uint8_t kGmExecutePermission = 10;

// An argument: the text of the S or A variable it names, the value of the integer variable it
// names, or itself.
std::string gm_argument(TScriptRun& run, const TQuestActionInfo& info, int nParam) {
  const std::string& text = info.ParamText(nParam);
  if (const std::string* s = ScriptStrVar(run.Player, text)) return *s;
  if (const int32_t* v = ScriptIntVar(run.Player, text)) return std::to_string(*v);
  return text;
}

// Whether an expanded argument stays one argument of the command line: a given parameter that
// expands to nothing, or to a text holding a blank or a control character, would drop, add or
// shift the arguments of a command run with an administrator's rights.
bool single_argument(std::string_view sParam, std::string_view sArg) {
  if (sParam.empty()) return true;
  if (sArg.empty()) return false;
  return std::none_of(sArg.begin(), sArg.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b <= ' ' || b == 0x7F;
  });
}

// GMEXECUTE: "@" + the command, a blank and the five arguments separated by blanks, processed as
// the player's line with permission 10; the player's own permission afterwards, whatever happens.
// An argument that would not stay one argument is an error, and nothing runs.
void action_gmexecute(TScriptRun& run, TQuestActionInfo& info) {
  TPlayObject& player = run.Player;
  std::string line = "@" + info.sParam1 + " ";
  for (int i = 1; i <= 5; ++i) {
    std::string arg = i == 1 && same_text(info.ParamText(i), "Self") ? std::string(player.sCharName.view())
                                                                       : gm_argument(run, info, i);
    if (!single_argument(info.ParamText(i), arg)) return ScriptActionFailed(run, info);
    if (i > 1) line += ' ';
    line += arg;
  }
  struct Restore {
    TPlayObject& p;
    uint8_t permission;
    ~Restore() { p.btPermission = permission; }
  } restore{player, player.btPermission};
  player.btPermission = kGmExecutePermission;
  ProcessUserLineMsg(player, line);
}

constexpr TActionSlot kAdminActions[] = {
    {356, action_gmexecute},
};

}  // namespace

std::span<const TActionSlot> AdminActionHandlers() { return kAdminActions; }
