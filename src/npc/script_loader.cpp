/*
 * Turns an NPC's script file into the scripts, sections, blocks and command lists that GotoLable
 * later runs. LoadScriptFile reads, decodes and expands the file, then a ScriptReader walks the
 * expanded lines once, its state telling what a plain line means. Three pointers mark the script,
 * section and block being filled. For a merchant, lines ahead of the first section set up the shop
 * and lines under "[goods]" fill its refill list. A command line that cannot be parsed is reported
 * with its file and line number and left out, and the reading goes on.
 */
#include "npc/script_loader.h"

#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "npc/norm_npc.h"
#include "npc/npc_hooks.h"
#include "npc/npc_script.h"
#include "npc/script_expand.h"
#include "npc/script_keywords.h"
#include "npc/script_parse.h"
#include "platform/file_io.h"
#include "platform/gbk.h"
#include "platform/path.h"
#include "shared/envir_file.h"
#include "shared/logs.h"
#include "shared/script_decode.h"
#include "shared/text_routines.h"

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr int32_t kMinPriceRate = 55;

// Reading starts in Header and never returns to it. A "[...]" line leads to Say or Goods, and the
// "#" words switch between the other states.
enum class State { Header, Say, Conditions, Actions, ElseActions, ElseSay, Goods };

struct BlockKeyword {
  std::string_view sWord;
  State state;
};
constexpr BlockKeyword kBlockKeywords[] = {{"#IF", State::Conditions},
                                           {"#ACT", State::Actions},
                                           {"#SAY", State::Say},
                                           {"#ELSEACT", State::ElseActions},
                                           {"#ELSESAY", State::ElseSay}};

// Reads the expanded lines of one file into the NPC's scripts.
class ScriptReader {
public:
  ScriptReader(TNormNpc& npc, TMerchant* merchant, const TScriptExpansion& source)
      : npc_(npc), merchant_(merchant), source_(source) {}

  void Read() {
    for (const TScriptLine& line : source_.Lines) {
      // Report takes the file and line number from current_, so it must be set before the line is
      // handled.
      current_ = &line;
      Take(TrimmedView(line.sText));
    }
    WarnHookOnlyConditions();
  }

private:
  void Take(std::string_view line) {
    // This comes before the states are looked at, so a line starting with ";" or "/" is dropped
    // inside say text too. It also guarantees a first character for the line[0] tests further on.
    if (line.empty() || line[0] == ';' || line[0] == '/') return;
    if (merchant_ && state_ == State::Header && TakeHeader(line)) return;
    if (merchant_) merchant_->boHeroName = 1;
    if (starts_with_text(line, "{Quest")) {
      // Each such line starts another script on the same NPC, and the sections that follow go into
      // it.
      script_ = NewNpcScript(&npc_);
      script_->nQuestNo = QuestNumber(line);
      return;
    }
    if (starts_with_text(line, "{~Quest")) return;
    if (line[0] == '[') {
      OpenSection(line);
      return;
    }
    // Plain lines before the first section have no block to go to and are passed over.
    if (block_ && state_ != State::Header && state_ != State::Goods) {
      TakeBlockLine(line);
      return;
    }
    if (state_ == State::Goods && merchant_) TakeGoods(line);
  }

  // A file without a "{Quest" line still needs a script for its sections, so one is made on first
  // use.
  TNpcScript& Script() {
    if (!script_) script_ = NewNpcScript(&npc_);
    return *script_;
  }

  // The word after "{Quest", up to a blank, a "}" or a tab; 0 when it is no number.
  int32_t QuestNumber(std::string_view line) {
    // The 6 is the length of "{Quest": for "{Quest 12}" the rest is "12}", cut at the brace to
    // "12".
    const std::string rest = TrimLeft(line.substr(6));
    return Number(rest.substr(0, rest.find_first_of(" }\t")));
  }

  void OpenSection(std::string_view line) {
    if (same_text(line, "[goods]")) {
      state_ = State::Goods;
      // Called for its effect: a file that holds only goods still leaves a script on the NPC.
      Script();
      return;
    }
    const size_t close = line.find(']');
    TSayingRecord section;
    // "[@main] TRUE" gives the label "@main" and sets boFreeJump, without which GotoLable refuses
    // the section to an external jump. With no "]" the whole rest of the line is the label.
    section.sLabel = line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
    if (close != std::string_view::npos) {
      std::string word;
      CutToken(line.substr(close + 1), word, kBlanks);
      section.boFreeJump = same_text(word, "TRUE") ? 1 : 0;
    }
    // Every section starts with one empty block, so text ahead of any "#IF" has a place. Its empty
    // condition list holds, so that text is shown unconditionally.
    section.ProcedureList.emplace_back();
    TNpcScript& script = Script();
    script.SayingList.push_back(std::move(section));
    // The pointers are taken from the stored section, after the push, because the local one has
    // been moved from.
    section_ = &script.SayingList.back();
    block_ = &section_->ProcedureList.back();
    state_ = State::Say;
  }

  void TakeBlockLine(std::string_view line) {
    if (line[0] == '#') {
      for (const BlockKeyword& keyword : kBlockKeywords) {
        // The whole line must equal the word. Any other line starting with "#" is dropped and
        // leaves the state as it was.
        if (!same_text(line, keyword.sWord)) continue;
        // The first "#IF" of a section reuses the empty block made by OpenSection. Once the block
        // has conditions or say text, the next "#IF" opens a new one, and block_ has to follow it.
        if (keyword.state == State::Conditions && (!block_->ConditionList.empty() || !block_->sSayText.empty())) {
          section_->ProcedureList.emplace_back();
          block_ = &section_->ProcedureList.back();
        }
        state_ = keyword.state;
        return;
      }
      return;
    }
    switch (state_) {
      // Lines are joined with nothing between them and were trimmed before: "Hello " and "there"
      // become "Hellothere". A break or blank must be written in the script text itself.
      case State::Say: block_->sSayText += line; break;
      case State::ElseSay: block_->sElseSayText += line; break;
      case State::Conditions: TakeCondition(line); break;
      case State::Actions: TakeAction(line, block_->ActionList); break;
      case State::ElseActions: TakeAction(line, block_->ElseActionList); break;
      default: break;
    }
  }

  void TakeCondition(std::string_view line) {
    std::vector<TQuestConditionInfo>& list = block_->ConditionList;
    if (!Parse(line, list, ParseScriptCondition)) return;
    // Conditions that only a plug-in answers are collected by keyword, once each, for the warning
    // at the end of the file.
    if (note_.Row && note_.Row->Case == TScriptCase::Hook) hook_only_.insert(note_.sKeyword);
  }

  void TakeAction(std::string_view line, std::vector<TQuestActionInfo>& list) { Parse(line, list, ParseScriptAction); }

  // The line parsed into a new last command of the list, which a refused line does not keep.
  template <typename Info>
  bool Parse(std::string_view line, std::vector<Info>& list,
             bool (*parse)(std::string_view, Info&, TScriptParseNote*)) {
    // The note is shared by all command lines, so what the last one left is cleared before
    // parsing.
    note_.Row = nullptr;
    note_.TooLarge.clear();
    // Blocks mostly hold a few commands.
    if (list.empty()) list.reserve(4);
    if (!parse(line, list.emplace_back(), &note_)) {
      list.pop_back();
      Report(line, note_.sRefusal);
      return false;
    }
    for (const std::string& text : note_.TooLarge) Report(line, "number too large, taken as 0: " + text);
    return true;
  }

  // "%" and the price rate, "+" and an item kind, "(" and the shop functions; false for any
  // other line.
  bool TakeHeader(std::string_view line) {
    switch (line[0]) {
      case '%': {
        const int32_t rate = Number(Trim(line.substr(1)));
        // A rate below kMinPriceRate is ignored and the merchant keeps the one it had: "%40"
        // changes nothing, "%120" sets 120. Either way the line counts as handled.
        if (rate >= kMinPriceRate) merchant_->nPriceRate = rate;
        return true;
      }
      case '+': {
        int32_t kind = 0;
        if (NumberOf(Trim(line.substr(1)), kind)) merchant_->ItemTypeList.push_back(kind);
        return true;
      }
      case '(': {
        const size_t close = line.find(')');
        std::string rest(line.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        // Each round cuts one word off the front until nothing is left. Neighbouring separators
        // can give empty words, which are skipped.
        while (!rest.empty()) {
          std::string word;
          rest = CutToken(rest, word, " ,\t");
          if (!word.empty()) SwitchOn(word);
        }
        return true;
      }
      default: return false;
    }
  }

  void SwitchOn(const std::string& label) {
    for (const TShopFunction& function : kShopFunctions) {
      if (same_text(label, function.sLabel)) {
        merchant_->*function.Flag = 1;
        return;
      }
    }
    merchant_->boHeroName = 1;
  }

  // Item name (may be quoted), count, minutes.
  void TakeGoods(std::string_view line) {
    std::string name, count, minutes;
    std::string rest = CutTokenQuoted(line, name, kBlanks);
    rest = CutToken(rest, count, kBlanks);
    CutToken(rest, minutes, kBlanks);
    // Minutes are the third word, so this also refuses a line without a count. "Candle 50 10" asks
    // for 50 pieces and 10 minutes.
    if (name.empty() || minutes.empty()) return;
    TRefillGoods goods;
    goods.sItemName = name;
    goods.nCount = Number(count);
    goods.nRefillMinutes = Number(minutes);
    merchant_->RefillGoodsList.push_back(goods);
  }

  // Whether the text is a script number; one too large for a number is reported.
  bool NumberOf(const std::string& text, int32_t& value) {
    const TScriptNumber kind = ScriptNumber(text, value);
    if (kind == TScriptNumber::TooLarge) Report(Trim(current_->sText), "number too large, taken as 0: " + text);
    return kind == TScriptNumber::Number;
  }
  // The number, or 0.
  int32_t Number(const std::string& text) {
    int32_t value = 0;
    NumberOf(text, value);
    return value;
  }

  void Report(std::string_view line, std::string_view why) {
    MainOutMessage("脚本错误: "_gbk + std::string(line) + " 第:"_gbk + std::to_string(current_->nLine) + " 行: "_gbk +
                   source_.FileOf(*current_) + " (" + std::string(why) + ")");
  }

  // Without a plug-in to answer them these conditions always hold: a gate built on one opens.
  void WarnHookOnlyConditions() {
    // CheckConditionList lets a condition pass when it has neither a handler nor a hook. The hook
    // is looked at now, so a plug-in that sets it after loading comes too late to prevent the
    // warning.
    if (hook_only_.empty() || NpcHooks.ScriptCondition) return;
    std::string names;
    for (const std::string& keyword : hook_only_) names += (names.empty() ? "" : ", ") + keyword;
    MainOutMessage("NPC " + npc_.sCharName.str() + " (" + source_.Files.front() + "): " + names +
                   " always hold without a plug-in that answers them");
  }

  TNormNpc& npc_;
  TMerchant* merchant_;
  const TScriptExpansion& source_;
  const TScriptLine* current_ = nullptr;
  State state_ = State::Header;
  TNpcScript* script_ = nullptr;
  TSayingRecord* section_ = nullptr;
  TSayingProcedure* block_ = nullptr;
  std::set<std::string> hook_only_;
  TScriptParseNote note_;  // of the last command line, kept to spare its allocations
};

}  // namespace

// Returns -1 when the file exists but cannot be read or decoded, and 1 otherwise, which includes a
// null NPC, a refused name and a missing file. A result of 1 therefore does not prove that a
// script was loaded. Scripts are added to those the NPC already has.
int LoadScriptFile(TNormNpc* Npc, std::string_view sDir, std::string_view sName, bool boMerchant) {
  if (!Npc) return 1;
  const std::string relative = std::string(sDir) + std::string(sName) + ".txt";
  if (!is_confined_path(sName)) {
    MainOutMessage("script error, load fail: " + relative);
    return 1;
  }
  const std::string path = envir_file(relative);
  std::optional<std::vector<std::string>> lines = read_lines(path);
  if (!lines) {
    // Asked only when the read failed: a missing file (or no file at all there) is no error.
    if (file_exists(path)) return -1;
    MainOutMessage("脚本文件未找到: "_gbk + path);
    return 1;
  }
  try {
    DecodeScriptList(*lines);
  } catch (...) {
    return -1;
  }
  const TScriptExpansion expanded = ExpandScript(path, std::move(*lines));
  // The reader keeps a reference to the expansion, which must live until Read returns. With
  // boMerchant false, or an NPC that is no TMerchant, the shop lines and goods are skipped.
  ScriptReader(*Npc, boMerchant ? dynamic_cast<TMerchant*>(Npc) : nullptr, expanded).Read();
  return 1;
}

int LoadNpcScript(TNormNpc* Npc, std::string_view sDir, std::string_view sName) {
  // An empty directory stands for "Npc_def\". Passing false means shop lines are not read, even if
  // the NPC is a merchant.
  return LoadScriptFile(Npc, sDir.empty() ? std::string_view("Npc_def\\") : sDir, sName, false);
}

TNpcScript* NewNpcScript(TNormNpc* Npc) {
  Npc->ScriptList.push_back(std::make_shared<TNpcScript>());
  // The NPC's list owns the script; the plain pointer is good only while the script stays in that
  // list. Players hold CurScript weakly, so they do not keep a removed script alive.
  return Npc->ScriptList.back().get();
}
