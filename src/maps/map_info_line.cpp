/*
 * Parses the two kinds of map-list line into plain records, without touching any map.
 * ParseMapInfoLine splits the bracketed head into name, file, title and server, then gives each
 * word after the bracket to apply_flag_word. That looks the word up in kFlagWords, whose rows say
 * through member pointers which TMapFlag fields to fill. ParseMapLinkLine cuts its fields strictly
 * from left to right. Numbers that cannot be read become defaults rather than errors.
 */
#include "maps/map_info_line.h"

#include <array>

#include "platform/gbk.h"
#include "shared/text_routines.h"

namespace {

// Chooses how apply_flag_word uses the bracket text; which of a row's member pointers must be set
// follows from it.
enum class Kind { Bool, Number, Pair, List, NoReconnect, CheckQuest, NeedSet, Music };

// One row of the word table. A pointer that the row's kind uses must not be null, since
// apply_flag_word checks only flag before writing through it.
struct FlagWord {
  std::string_view word;
  // FIGHT needs this: matched by its beginning, it would also take FIGHT3 and FIGHTPK, which stand
  // later in the table. Words with a bracket need the opposite, as "EXPRATE(150)" is longer than
  // its table word.
  bool whole;  // must match the whole word, not only its beginning
  Kind kind;
  uint8_t TMapFlag::*flag = nullptr;
  int32_t TMapFlag::*first = nullptr;   // the number, or the first of a pair (the interval)
  int32_t TMapFlag::*second = nullptr;  // the second of a pair (the amount)
  std::string TMapFlag::*text = nullptr;
  int32_t number_default = 0;
  int32_t value = 0;  // NEEDSET: 1 for ON, 0 for OFF
};

using F = TMapFlag;

// Tested in this order; the first match wins.
const std::array kFlagWords = {
    FlagWord{"SAFE", true, Kind::Bool, &F::boSAFE},
    FlagWord{"DARK", true, Kind::Bool, &F::boDARK},
    FlagWord{"FIGHT", true, Kind::Bool, &F::boFIGHT},
    FlagWord{"FIGHT3", true, Kind::Bool, &F::boFIGHT3},
    FlagWord{"DAY", true, Kind::Bool, &F::boDAY},
    FlagWord{"QUIZ", true, Kind::Bool, &F::boQUIZ},
    FlagWord{"NORECONNECT", false, Kind::NoReconnect, &F::boNORECONNECT, nullptr, nullptr, &F::sNoReconnectMap},
    FlagWord{"CHECKQUEST", false, Kind::CheckQuest},
    FlagWord{"NEEDSET_ON", false, Kind::NeedSet, nullptr, &F::nNEEDSETONFlag, &F::nNeedONOFF, nullptr, -1, 1},
    FlagWord{"NEEDSET_OFF", false, Kind::NeedSet, nullptr, &F::nNEEDSETONFlag, &F::nNeedONOFF, nullptr, -1, 0},
    FlagWord{"MUSIC", false, Kind::Music, &F::boMUSIC, &F::nMUSICID, nullptr, &F::sMUSICName, -1},
    FlagWord{"EXPRATE", false, Kind::Number, &F::boEXPRATE, &F::nEXPRATE, nullptr, nullptr, -1},
    FlagWord{"PKWINLEVEL", false, Kind::Number, &F::boPKWINLEVEL, &F::nPKWINLEVEL},
    FlagWord{"PKWINEXP", false, Kind::Number, &F::boPKWINEXP, &F::nPKWINEXP},
    FlagWord{"PKLOSTLEVEL", false, Kind::Number, &F::boPKLOSTLEVEL, &F::nPKLOSTLEVEL},
    FlagWord{"PKLOSTEXP", false, Kind::Number, &F::boPKLOSTEXP, &F::nPKLOSTEXP},
    FlagWord{"DECHP", false, Kind::Pair, &F::boDECHP, &F::nDECHPTIME, &F::nDECHPPOINT},
    FlagWord{"INCHP", false, Kind::Pair, &F::boINCHP, &F::nINCHPTIME, &F::nINCHPPOINT},
    FlagWord{"DECGAMEGOLD", false, Kind::Pair, &F::boDECGAMEGOLD, &F::nDECGAMEGOLDTIME, &F::nDECGAMEGOLD},
    FlagWord{"DECGAMEPOINT", false, Kind::Pair, &F::boDECGAMEPOINT, &F::nDECGAMEPOINTTIME, &F::nDECGAMEPOINT},
    FlagWord{"INCGAMEGOLD", false, Kind::Pair, &F::boINCGAMEGOLD, &F::nINCGAMEGOLDTIME, &F::nINCGAMEGOLD},
    FlagWord{"INCGAMEPOINT", false, Kind::Pair, &F::boINCGAMEPOINT, &F::nINCGAMEPOINTTIME, &F::nINCGAMEPOINT},
    FlagWord{"RUNHUMAN", false, Kind::Bool, &F::boRUNHUMAN},
    FlagWord{"RUNMON", false, Kind::Bool, &F::boRUNMON},
    FlagWord{"NEEDHOLE", false, Kind::Bool, &F::boNEEDHOLE},
    FlagWord{"NORECALL", false, Kind::Bool, &F::boNORECALL},
    FlagWord{"NOGUILDRECALL", false, Kind::Bool, &F::boNOGUILDRECALL},
    FlagWord{"NODEARRECALL", false, Kind::Bool, &F::boNODEARRECALL},
    FlagWord{"NOMASTERRECALL", false, Kind::Bool, &F::boNOMASTERRECALL},
    FlagWord{"NORANDOMMOVE", false, Kind::Bool, &F::boNORANDOMMOVE},
    FlagWord{"NODRUG", false, Kind::Bool, &F::boNODRUG},
    FlagWord{"MINE", false, Kind::Bool, &F::boMINE},
    FlagWord{"NOPOSITIONMOVE", false, Kind::Bool, &F::boNOPOSITIONMOVE},
    FlagWord{"AUTOMAKEMONSTER", false, Kind::Bool, &F::boAUTOMAKEMONSTER},
    FlagWord{"FIGHTPK", false, Kind::Bool, &F::boFIGHTPK},
    FlagWord{"NOTALLOWUSEMAGIC", false, Kind::List, &F::boNOTALLOWUSEMAGIC, nullptr, nullptr, &F::sNoAllowMagics},
    FlagWord{"NOALLOWUSEITEMS", false, Kind::List, &F::boNOALLOWUSEITEMS, nullptr, nullptr, &F::sNoAllowItems},
};

// The first position of c that is a character of its own, not the second byte of a two-byte one.
size_t find_char(std::string_view s, char c, size_t from = 0) {
  // Steps by whole characters, so from must be the start of one. In GBK the second byte of a
  // character can equal "]", "\" or "|", and a plain byte search would cut the text there.
  for (size_t i = from; i < s.size(); i += gbk_char_len(s, i))
    if (s[i] == c && gbk_char_len(s, i) == 1) return i;
  return std::string_view::npos;
}

size_t find_any_char(std::string_view s, std::string_view chars) {
  for (size_t i = 0; i < s.size(); i += gbk_char_len(s, i))
    if (gbk_char_len(s, i) == 1 && chars.find(s[i]) != std::string_view::npos) return i;
  return std::string_view::npos;
}

// The text between "(" and the ")" after it; empty without brackets.
std::string bracket_param(std::string_view word) {
  // A missing ")" is tolerated: "MUSIC(12" gives "12", the rest of the word.
  const size_t open = find_char(word, '(');
  if (open == std::string_view::npos) return {};
  const size_t close = find_char(word, ')', open + 1);
  return std::string(word.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// The length test keeps a word shorter than the table word from matching.
bool matches(const FlagWord& fw, std::string_view word) {
  if (fw.whole) return same_text(word, fw.word);
  return word.size() >= fw.word.size() && same_text(word.substr(0, fw.word.size()), fw.word);
}

// Applies one word to the record. A word that appears twice overwrites its earlier values, so the
// last one counts; a word that fits nothing is ignored.
void apply_flag_word(std::string_view word, MapInfoLine& out) {
  TMapFlag& f = out.Flag;
  for (const FlagWord& fw : kFlagWords) {
    if (!matches(fw, word)) continue;
    const std::string param = bracket_param(word);
    // CHECKQUEST and the two NEEDSET words have no switch of their own, hence the null test.
    if (fw.flag) f.*fw.flag = 1;
    switch (fw.kind) {
      case Kind::Bool: break;
      case Kind::Number: f.*fw.first = StrToIntDefault(param, fw.number_default); break;
      // The interval comes first: DECHP(10/5) sets nDECHPTIME to 10 and nDECHPPOINT to 5. A part
      // that is missing or no number becomes -1, while the switch is still set.
      case Kind::Pair: {
        std::string a;
        const std::string b = CutToken(param, a, "/");
        f.*fw.first = StrToIntDefault(a, -1);
        f.*fw.second = StrToIntDefault(b, -1);
        break;
      }
      case Kind::List: f.*fw.text = Trim(param); break;
      // An empty name still sets the switch; boEmptyReconnect lets LoadMapInfo report it as -11.
      case Kind::NoReconnect:
        f.*fw.text = param;
        if (param.empty()) out.boEmptyReconnect = true;
        break;
      case Kind::CheckQuest: out.sQuestScript = param; break;
      // Both words write the same two fields, so a map holds one such condition: NEEDSET_ON(20)
      // gives flag 20 with wanted value 1.
      case Kind::NeedSet:
        f.*fw.second = fw.value;
        f.*fw.first = StrToIntDefault(param, fw.number_default);
        break;
      // The bracket text is kept both ways, as a number and as a name, because either form may be
      // given.
      case Kind::Music:
        f.*fw.first = StrToIntDefault(param, fw.number_default);
        f.*fw.text = param;
        break;
    }
    return;
  }
  // Reached only when no table word matched. The capital L is required; L5 gives 5, and a word
  // whose tail is no number gives 1.
  if (!word.empty() && word[0] == 'L') f.nL = StrToIntDefault(word.substr(1), 1);
}

}  // namespace

// The record is reset first, so nothing of an earlier line survives in it. After a false return it
// may be partly filled and must not be used.
bool ParseMapInfoLine(std::string_view line, MapInfoLine& out) {
  out = MapInfoLine{};
  if (line.empty() || line[0] != '[') return false;
  const size_t close = find_char(line, ']', 1);
  // The search must respect two-byte characters, or a Chinese title could end the head too early.
  if (close == std::string_view::npos) return false;
  const std::string_view head = line.substr(1, close - 1);
  std::string flags(line.substr(close + 1));

  // For "[3|0 Town 2]" the name part is "3|0" and the title part "Town 2", which gives map 3, file
  // 0, title Town and server 2.
  std::string name_part;
  std::string title_part = TrimLeft(CutTokenQuoted(head, name_part, " ,\t"));
  const size_t cut = find_any_char(name_part, "|/\\\t");
  // Without a separator sMapFileName stays empty, and the map's own name then serves as its file
  // name.
  if (cut == std::string::npos) {
    out.sMapName = Trim(name_part);
  } else {
    out.sMapName = Trim(std::string_view(name_part).substr(0, cut));
    out.sMapFileName = Trim(std::string_view(name_part).substr(cut + 1));
  }
  std::string server_word;
  // Quotes let a title contain spaces. If the closing quote is missing, the title takes all the
  // rest and the server index falls back to 0. A plain search is enough here, since a quote mark
  // is never the second byte of a GBK character.
  if (!title_part.empty() && title_part[0] == '"') {
    const size_t q = title_part.find('"', 1);
    out.sMapDesc = title_part.substr(1, q == std::string::npos ? std::string::npos : q - 1);
    if (q != std::string::npos) CutToken(std::string_view(title_part).substr(q + 1), server_word, " ,\t");
  } else {
    const std::string rest = CutToken(title_part, out.sMapDesc, " ,\t");
    CutToken(rest, server_word, " ,\t");
  }
  out.nServerIndex = StrToIntDefault(server_word, 0);
  // A nameless map could not be found by any lookup, so the line is refused before its flags are
  // read.
  if (out.sMapName.empty()) return false;

  // Words end at a space, comma or tab even inside brackets, so a bracket text cannot contain
  // these; lists use "/" instead.
  while (!flags.empty()) {
    std::string word;
    flags = CutToken(flags, word, " ,\t");
    if (!word.empty()) apply_flag_word(word, out);
  }
  return true;
}

// Never fails: a missing number becomes 0 and a missing name stays empty. AddMapLink later refuses
// a link whose maps it cannot find.
MapLinkLine ParseMapLinkLine(std::string_view line) {
  MapLinkLine l;
  std::string word;
  std::string rest = CutToken(line, l.sMapName, " ,\t");
  rest = CutToken(rest, word, " ,\t");
  l.nX = StrToIntDefault(word, 0);
  rest = CutToken(rest, word, " ,\t");
  l.nY = StrToIntDefault(word, 0);
  // Counting "-" and ">" as separators drops the arrow, so "0 330 260 -> 3 10 20" leads to map 3.
  // A target map's name can therefore contain neither character.
  rest = CutToken(rest, l.sTargetMap, " ,\t->");
  rest = CutToken(rest, word, " ,\t");
  l.nTargetX = StrToIntDefault(word, 0);
  // The extra ";" lets a remark follow the last number directly: "20;gate" still gives 20.
  CutToken(rest, word, " ,;\t");
  l.nTargetY = StrToIntDefault(word, 0);
  return l;
}
