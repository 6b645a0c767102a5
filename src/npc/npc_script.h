#pragma once
// An NPC's scripts as the loader builds them and the interpreter walks them. One file gives one or
// more scripts (a "{Quest N" line opens the next); a script is a list of labelled sections; a
// section is a list of blocks, each with its conditions, the actions and say text for when they
// hold, and the else actions and else say text for when they do not. Every list keeps file order,
// which is the order the interpreter tests and runs them in.
//
// The NPC owns its scripts (TNormNpc::ScriptList); a player only names the script it is in
// (TPlayObject::CurScript, a weak handle), and the interpreter uses that name only while the NPC
// still holds the script. Nothing here changes once loaded except the parsed commands whose own rule writes
// back a parameter.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/short_string.h"

// The parameters a command line can carry after its keyword.
inline constexpr int kScriptParamCount = 6;

// One parsed condition or action line: the command number of its keyword, then the six
// parameter texts, each with the number it spells when it is all digits (0 otherwise: a
// negative number keeps its text and has 0). The plug-in hooks receive these same values.
struct TScriptCommandInfo {
  int32_t nCommand = 0;
  std::string sParam1;
  int32_t nParam1 = 0;
  std::string sParam2;
  int32_t nParam2 = 0;
  std::string sParam3;
  int32_t nParam3 = 0;
  std::string sParam4;
  int32_t nParam4 = 0;
  std::string sParam5;
  int32_t nParam5 = 0;
  std::string sParam6;
  int32_t nParam6 = 0;

  // Parameter i (0 to 5) as its text and its number.
  std::string& ParamText(int i);
  const std::string& ParamText(int i) const;
  int32_t& ParamNumber(int i);
  int32_t ParamNumber(int i) const;
};

struct TQuestConditionInfo : TScriptCommandInfo {};
struct TQuestActionInfo : TScriptCommandInfo {};

// One block: opened by its section's header or by an "#IF" line.
struct TSayingProcedure {
  std::vector<TQuestConditionInfo> ConditionList;  // under "#IF"
  std::vector<TQuestActionInfo> ActionList;        // under "#ACT"
  std::string sSayText;                            // under "#SAY" (and right under the header)
  std::vector<TQuestActionInfo> ElseActionList;    // under "#ELSEACT"
  std::string sElseSayText;                        // under "#ELSESAY"
};

// One section, opened by a line "[label]"; it begins with one empty block.
struct TSayingRecord {
  std::string sLabel;  // as written between the brackets, e.g. "@main"
  std::vector<TSayingProcedure> ProcedureList;
  // 1 when the word after the bracket is "TRUE": a dialog choice the last dialog did not offer
  // may enter the section.
  uint8_t boFreeJump = 0;
};

// One script: the sections after its "{Quest N" line (or from the file's first section on).
struct TNpcScript {
  int32_t nQuestNo = 0;
  std::vector<TSayingRecord> SayingList;
};

// A script list owns its scripts; a run of a label shares the script it runs, so a reload during
// the run frees it only once the run is over. A player names the script it is in by a weak
// handle, which a reload leaves expired.
using TNpcScriptList = std::vector<std::shared_ptr<TNpcScript>>;

// One "#DEFINE" (and the home label "@HOME"), alive while one file loads.
struct TDefineInfo {
  std::string sName;  // upper-cased
  std::string sText;
};

// One line of a merchant's "[goods]" section: the kind it keeps in stock and how often.
struct TRefillGoods {
  ShortString<14> sItemName;
  int32_t nCount = 0;          // the pieces to keep
  int32_t nRefillMinutes = 0;  // between refills
  int64_t dwRefillTick = 0;    // the last refill; 0 when loaded
};
