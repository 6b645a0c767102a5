// The actions that send texts (system lines to everyone, to the player, to its guild, the NPC's
// speech, a message box) and those that build texts in the S and A variables.
#include <string>

#include "actors/actor_messages.h"
#include "actors/actor_ref.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "maps/envirnoment.h"
#include "npc/norm_npc.h"
#include "npc/script_builtins.h"
#include "npc/script_run.h"
#include "npc/script_world_actions.h"
#include "platform/gbk.h"
#include "player/play_object.h"

namespace {

using A = TQuestActionInfo;

// "%s" the player's name, "%x" and "%y" its position, "%m" its map's description ("????"
// without a map), "%d" the NPC's name: every occurrence, letter case ignored, in one pass, so
// that a name holding "%x" stays as it is.
std::string fill_message(TScriptRun& run, std::string_view sText) {
  const TPlayObject& p = run.Player;
  std::string out;
  out.reserve(sText.size() + 32);
  for (size_t i = 0; i < sText.size();) {
    if (sText[i] == '%' && i + 1 < sText.size()) {
      switch (sText[i + 1] | 0x20) {
        case 's': out += p.sCharName.view(); i += 2; continue;
        case 'x': out += std::to_string(p.nCurrX); i += 2; continue;
        case 'y': out += std::to_string(p.nCurrY); i += 2; continue;
        case 'm': out += p.PEnvir ? p.PEnvir->sMapDesc : std::string("????"); i += 2; continue;
        case 'd': out += run.Npc.sCharName.view(); i += 2; continue;
        default: break;
      }
    }
    const size_t n = gbk_char_len(sText, i);
    out.append(sText.substr(i, n));
    i += n;
  }
  return out;
}

// SENDMSG and LINEMSG: the kind N1 says who hears the text.
void send_msg(TScriptRun& run, A& info) {
  const int32_t kind = info.nParam1;
  if (kind < 0 || kind > 8) return ScriptActionFailed(run, info);
  TPlayObject& p = run.Player;
  const std::string text = fill_message(run, run.Npc.GetLineVariableText(&p, ScriptTextOrVar(run, info, 1)));
  const auto broadcast = [](const std::string& line) {
    if (UserEngine) UserEngine->BroadcastSysMsg(line, mtSystem);
  };
  switch (kind) {
    case 0: broadcast(text); break;
    case 1: broadcast("(*) " + text); break;
    case 2: broadcast("[" + run.Npc.sCharName.str() + "]" + text); break;
    case 3: broadcast("[" + p.sCharName.str() + "]" + text); break;
    case 4: run.Npc.ProcessSayMsg(text); break;
    case 5:
    case 6:
    case 7: p.SysMsg(text, static_cast<TMsgColor>(kind - 5), mtSay); break;
    case 8:
      if (p.MyGuild) p.MyGuild->SendGuildMsg(text);
      break;
  }
}

void message_box(TScriptRun& run, A& info) {
  TPlayObject& p = run.Player;
  p.SendMsg(&run.Npc, RM_MENU_OK, 0, ActorParam(&p), 0, 0,
            run.Npc.GetLineVariableText(&p, ScriptTextOrVar(run, info, 0)));
}

void ansi_replace_text(TScriptRun& run, A& info) {
  std::string* var = info.sParam1.empty() ? nullptr : ScriptStrVar(run.Player, info.sParam1);
  const std::string find = ScriptTextOrVar(run, info, 1);
  const std::string with = ScriptTextOrVar(run, info, 2);
  if (!var || find.empty()) return ScriptActionFailed(run, info);
  *var = ReplaceEveryText(*var, find, with);
}

// The worn slots by the tag of their item's standard name.
struct WornTag {
  std::string_view sTag;
  int nSlot;
};
constexpr WornTag kWornTags[] = {
    {"<$DRESS>", 0},     {"<$WEAPON>", 1},     {"<$RIGHTHAND>", 2},  {"<$NECKLACE>", 3}, {"<$HELMET>", 4},
    {"<$ARMRING_L>", 5}, {"<$ARMRING_R>", 6},  {"<$RING_L>", 7},     {"<$RING_R>", 8},   {"<$BUJUK>", 9},
    {"<$BELT>", 10},     {"<$BOOTS>", 11},     {"<$CHARM>", 12},
};

// One part of ENCODETEXT: a tag it knows gives its value, another tag itself, any other part
// its text as tv.
std::string encode_part(TScriptRun& run, A& info, int nParam) {
  const std::string& part = info.ParamText(nParam);
  if (part.size() < 2 || part.front() != '<' || part.back() != '>') return ScriptTextOrVar(run, info, nParam);
  const TPlayObject& p = run.Player;
  if (part == "<$USERNAME>") return p.sCharName.str();
  if (part == "<$GUILDNAME>") return p.MyGuild ? p.MyGuild->sGuildName : std::string();
  if (part == "<$RANKNAME>") return p.sGuildRankName;
  if (part == "<$IPADDR>") return p.sIPAddr.str();
  if (part == "<$IPLOCAL>") return p.sIPLocation;
  for (const WornTag& tag : kWornTags) {
    if (part != tag.sTag) continue;
    const TStdItem* std_item = ScriptStdItem(p.UseItems[tag.nSlot]);
    return std_item ? std_item->Name.str() : std::string();
  }
  return part;
}

void encode_text(TScriptRun& run, A& info) {
  std::string* var = ScriptStrVar(run.Player, info.sParam1);
  if (!var) return ScriptActionFailed(run, info);
  std::string text;
  for (int i = 1; i < kScriptParamCount; ++i) text += encode_part(run, info, i);
  *var = std::move(text);
}

constexpr TActionSlot kRows[] = {
    {30, send_msg}, {122, send_msg}, {361, message_box}, {376, ansi_replace_text}, {377, encode_text},
};

}  // namespace

std::span<const TActionSlot> MessageActionRows() { return kRows; }
