// The script interpreter: a label's run for a player (script choice, section, blocks, say text),
// the two dispatch routines by command number, the counted jump with its nesting guard, the say
// text with its tags, and the error lines.
#include <exception>
#include <memory>
#include <string>

#include "actors/actor_messages.h"
#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "npc/script_commands.h"
#include "npc/script_keywords.h"
#include "npc/script_run.h"
#include "platform/gbk.h"
#include "player/client_list.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

// A say text offers at most this many tags to the NPC's tag values.
constexpr int kSayTextTagLimit = 101;

// The chain of nested runs: the player of each depth (main thread only).
TPlayObject* g_run_players[kScriptNestingLimit + 1] = {};
int g_run_depth = 0;
// Labels run so far inside the outermost run going on.
int g_nested_runs = 0;

// Whether one more nested run would pass the depth or the budget of the outermost run.
bool nesting_refused() {
  return g_run_depth >= kScriptNestingLimit || (g_run_depth > 0 && g_nested_runs >= kScriptNestedRunBudget);
}

struct NestedRun {
  explicit NestedRun(TPlayObject* player) {
    if (g_run_depth == 0) g_nested_runs = 0;
    ++g_nested_runs;
    g_run_players[g_run_depth] = player;
    ++g_run_depth;
  }
  ~NestedRun() { g_run_players[--g_run_depth] = nullptr; }
  NestedRun(const NestedRun&) = delete;
  NestedRun& operator=(const NestedRun&) = delete;
};

bool has_section(const TNpcScript& script, std::string_view label) {
  for (const TSayingRecord& record : script.SayingList)
    if (same_text(record.sLabel, label)) return true;
  return false;
}

// The script "@main" runs in: the first with such a section anywhere, replaced by each later
// one whose first section it is.
std::shared_ptr<TNpcScript> main_script(const TNpcScriptList& list) {
  std::shared_ptr<TNpcScript> chosen;
  for (const auto& script : list) {
    if (!chosen) {
      if (has_section(*script, "@main")) chosen = script;
    } else if (!script->SayingList.empty() && same_text(script->SayingList.front().sLabel, "@main")) {
      chosen = script;
    }
  }
  return chosen;
}

std::string position_text(const TNormNpc& npc) {
  return npc.sMapName.str() + "(" + std::to_string(npc.nCurrX) + ":" + std::to_string(npc.nCurrY) + ")";
}

}  // namespace

int ScriptNestingDepth() { return g_run_depth; }

bool ScriptRunActive(const TPlayObject* PlayObject) {
  for (int i = 0; i < g_run_depth; ++i)
    if (g_run_players[i] == PlayObject) return true;
  return false;
}

TUserItem* TScriptRun::FoundItem() const {
  if (nFoundItem == 0) return nullptr;
  for (int i = 0; i < Player.ItemList.Count(); ++i)
    if (Player.ItemList[i]->MakeIndex == nFoundItem) return Player.ItemList[i];
  for (TUserItem& item : Player.UseItems)
    if (item.wStdIdx != 0 && item.MakeIndex == nFoundItem) return &item;
  return nullptr;
}

void TScriptRun::SetFoundItem(const TUserItem* Item) { nFoundItem = Item ? Item->MakeIndex : 0; }

void TScriptRun::StartActionList() {
  boResult = true;
  boEndList = false;
  for (TScriptParamValue& param : Params) {
    param.sText.clear();
    param.nNumber = 0;
  }
  nBatchDelay = 0;
}

void TNormNpc::GotoLable(TPlayObject* PlayObject, std::string_view sLabel, bool boExtJmp) {
  if (!PlayObject) return;
  if (nesting_refused()) {
    ScriptLoopError("GotoLable", sLabel);
    return;
  }
  // A run that starts while none of the player's runs is going on (a click, a choice, a trigger,
  // a command, a plug-in) counts its jumps afresh.
  if (!ScriptRunActive(PlayObject)) PlayObject->nScriptGotoCount = 0;

  if (!PlayObject->LastNpc.is(this)) {
    PlayObject->LastNpc.clear();
    PlayObject->CurScript.reset();
    for (int32_t& value : PlayObject->nVal) value = 0;
  }

  std::shared_ptr<TNpcScript> script;
  if (same_text(sLabel, "@main")) script = main_script(ScriptList);
  if (!script) {
    if (const auto current = PlayObject->CurScript.lock()) {
      for (const auto& own : ScriptList)
        if (own.get() == current.get()) script = own;
    }
  }
  if (!script) {
    if (ScriptList.empty()) return;
    script = ScriptList.front();
  }
  PlayObject->CurScript = script;
  PlayObject->LastNpc = this;

  TSayingRecord* section = nullptr;
  for (TSayingRecord& record : script->SayingList) {
    if (same_text(record.sLabel, sLabel)) {
      section = &record;
      break;
    }
  }
  if (!section || (boExtJmp && !section->boFreeJump)) return;

  NestedRun nested(PlayObject);
  TScriptRun run(*this, *PlayObject);
  for (TSayingProcedure& block : section->ProcedureList) {
    run.boSayNow = 0;
    bool go_on;
    if (CheckConditionList(run, block.ConditionList)) {
      run.sSayText += block.sSayText;
      go_on = RunActionList(run, block.ActionList);
    } else {
      run.sSayText += block.sElseSayText;
      go_on = RunActionList(run, block.ElseActionList);
    }
    if (!go_on) break;
    if (run.boSayNow) SendSayText(PlayObject, run.sSayText, true);
  }
  if (!run.sSayText.empty()) SendSayText(PlayObject, run.sSayText, false);
}

bool TNormNpc::GotoLableCounted(TScriptRun& Run, std::string_view sLabel) {
  ++Run.Player.nScriptGotoCount;
  if (Run.Player.nScriptGotoCount > Config.nScriptGotoCountLimit || nesting_refused()) {
    ScriptLoopError("GOTO", sLabel);
    return false;
  }
  GotoLable(&Run.Player, sLabel, false);
  return true;
}

bool TNormNpc::GotoLableNested(TScriptRun& Run, std::string_view sLabel, std::string_view sCommand) {
  if (nesting_refused()) {
    ScriptLoopError(sCommand, sLabel);
    return false;
  }
  GotoLable(&Run.Player, sLabel, false);
  return true;
}

void TNormNpc::ScriptLoopError(std::string_view sCommand, std::string_view sLabel) {
  MainOutMessage("[脚本死循环] NPC:"_gbk + sCharName.str() + " 位置:"_gbk + position_text(*this) + " 命令:"_gbk +
                 std::string(sCommand) + " " + std::string(sLabel));
}

bool TNormNpc::CheckConditionList(TScriptRun& Run, std::vector<TQuestConditionInfo>& List) {
  for (TQuestConditionInfo& info : List) {
    bool holds = true;
    if (const TConditionHandler handler = ConditionHandler(info.nCommand)) {
      holds = handler(Run, info);
    } else if (NpcHooks.ScriptCondition) {
      try {
        holds = NpcHooks.ScriptCondition(this, &Run.Player, &info, info.sParam1.c_str()) != 0;
      } catch (const std::exception&) {
        holds = false;
      } catch (...) {
        holds = false;
      }
    }
    if (!holds) return false;
  }
  return true;
}

bool TNormNpc::RunActionList(TScriptRun& Run, std::vector<TQuestActionInfo>& List) {
  Run.StartActionList();
  for (TQuestActionInfo& info : List) {
    if (const TActionHandler handler = ActionHandler(info.nCommand)) {
      handler(Run, info);
    } else if (NpcHooks.ScriptAction) {
      NpcHooks.ScriptAction(this, &Run.Player, &info, info.sParam1.c_str());
    }
    if (Run.boEndList) break;
  }
  return Run.boResult;
}

std::string TNormNpc::GetLineVariableText(TPlayObject* PlayObject, std::string_view sText) {
  // One pass from left to right: a value put into the text is never searched for tags again.
  std::string out;
  out.reserve(sText.size());
  size_t pos = 0;
  for (int i = 0; i < kSayTextTagLimit; ++i) {
    const size_t open = sText.find('<', pos);
    if (open == std::string_view::npos) break;
    const size_t close = sText.find('>', open + 1);
    if (close == std::string_view::npos) break;
    TTagResult r = TagValue(PlayObject, sText.substr(open + 1, close - open - 1));
    if (r.Outcome == TTagOutcome::WholeText) return std::move(r.sText);
    out.append(sText, pos, open - pos);
    if (r.Outcome == TTagOutcome::Value) {
      if (r.boPlayerMade) r.sText = WithoutAngleBrackets(std::move(r.sText));
      out += r.sText;
    } else {
      out.append(sText, open, close + 1 - open);
    }
    pos = close + 1;
  }
  out.append(sText.substr(pos));
  return out;
}

void TNormNpc::SendSayText(TPlayObject* PlayObject, std::string_view sText, bool boFirst) {
  if (!PlayObject) return;
  const std::string text = GetLineVariableText(PlayObject, sText);
  PlayObject->SetAllowedLabels(text);
  // The client's dialog message carries so much; a longer text is cut on a character boundary.
  const std::string line = gbk_cut_string(sCharName.str() + "/" + text, kClientTextMax);
  if (boFirst) {
    PlayObject->SendFirstMsg(this, RM_MERCHANTSAY, 0, 0, 0, 0, line);
  } else {
    PlayObject->SendMsg(this, RM_MERCHANTSAY, 0, 0, 0, 0, line);
  }
}

void TNormNpc::ScriptConditionError(TPlayObject*, const TQuestConditionInfo& Info, std::string_view sKeyword) {
  MainOutMessage("[脚本参数不正确] "_gbk + "Cmd:" + std::string(sKeyword) + " NPC名称:"_gbk + sCharName.str() +
                 " 地图:"_gbk + sMapName.str() + " 座标:"_gbk + std::to_string(nCurrX) + ":" + std::to_string(nCurrY) +
                 " 参数1:"_gbk + Info.sParam1 + " 参数2:"_gbk + Info.sParam2 + " 参数3:"_gbk + Info.sParam3 +
                 " 参数4:"_gbk + Info.sParam4 + " 参数5:"_gbk + Info.sParam5);
}

void TNormNpc::ScriptActionError(TPlayObject*, std::string_view sDetail, const TQuestActionInfo& Info,
                                 std::string_view sKeyword) {
  MainOutMessage("[脚本错误] "_gbk + std::string(sDetail) + " 脚本命令:"_gbk + std::string(sKeyword) +
                 " NPC名称:"_gbk + sCharName.str() + " 地图:"_gbk + position_text(*this) + " 参数1:"_gbk +
                 Info.sParam1 + " 参数2:"_gbk + Info.sParam2 + " 参数3:"_gbk + Info.sParam3 + " 参数4:"_gbk +
                 Info.sParam4 + " 参数5:"_gbk + Info.sParam5 + " 参数6:"_gbk + Info.sParam6);
}
