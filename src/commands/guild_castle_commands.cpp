// Guild and castle commands: a member leaving his guild, the administrator's deletion and reload
// of a guild, a castle war forced on or off, and a castle's gold shown and changed.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "actors/world_port.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"

namespace {

// The largest amount one command may name. It does not limit the castle's total, which repeated
// commands can raise further.
constexpr int64_t kMaxGoldChange = 100000000;

}  // namespace

// Gives the refusal itself when no castle is found, so callers only test for null and return. A
// missing castle manager is answered like an unknown name.
TUserCastle* FindCommandCastle(TPlayObject& p, const std::string& sName) {
  TUserCastle* castle = CastleManager ? CastleManager->CastleByName(sName) : nullptr;
  if (!castle) p.SysMsg(CommandText("城堡%s未找到！！！"_gbk, {TextArg(sName)}), mcRed, mtHint);
  return castle;
}

// Lets the issuer leave his own guild. The guild's record is changed first; only when that
// succeeds are the other servers told and the player's own fields cleared.
void CmdEndGuild(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  TGUild* guild = p.MyGuild;
  if (!guild) {
    p.SysMsg("你都没加入行会！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Ranks below 2 belong to the guild's head, who may not leave this way.
  if (p.nGuildRankNo < 2) {
    p.SysMsg("行会掌门人不能这样退出行会！！！"_gbk, mcRed, mtHint);
    return;
  }
  // If the name is not in the guild or cannot be removed, the command ends here with the player's
  // guild and rank untouched.
  if (!guild->HasMember(p.sCharName.view()) || !guild->DelMemberByName(p.sCharName.view())) return;
  PlayerLinks().SendToServerGroup(ISM_RELOADGUILD, ServerIndex, guild->sGuildName);
  // The guild and rank are cleared before RefShowName, so the name is shown again without them.
  p.MyGuild = nullptr;
  p.SetGuildRank(0, "");
  p.RefShowName();
  p.SysMsg("你已经退出行会。"_gbk, mcGreen, mtHint);
}

// Deletes a guild on the main server, index 0, and passes the deletion on to the others. They are
// told only after the deletion succeeded here.
void CmdDelGuild(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (ServerIndex != 0) {
    p.SysMsg("只能在主服务器上才可以使用此命令删除行会！！！"_gbk, mcRed, mtHint);
    return;
  }
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "行会名称"_gbk);
    return;
  }
  if (GuildManager && GuildManager->DeleteGuild(name)) {
    PlayerLinks().SendToServerGroup(ISM_DELGUILD, ServerIndex, name);
    return;
  }
  p.SysMsg("没找到"_gbk + name + "这个行会！！！"_gbk, mcRed, mtHint);
}

void CmdReloadGuild(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (ServerIndex != 0) {
    p.SysMsg("此命令只能在主游戏服务器上执行！！！"_gbk, mcRed, mtHint);
    return;
  }
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "行会名称"_gbk);
    return;
  }
  TGUild* guild = GuildManager ? GuildManager->GuildByName(name) : nullptr;
  if (!guild) {
    p.SysMsg(CommandText("未找到行会%s！！！"_gbk, {TextArg(name)}), mcRed, mtHint);
    return;
  }
  // Loaded here first; the message to the other servers follows so that they reload as well.
  guild->LoadGuild();
  p.SysMsg(CommandText("行会%s重加载成功..."_gbk, {TextArg(name)}), mcRed, mtHint);
  PlayerLinks().SendToServerGroup(ISM_RELOADGUILD, ServerIndex, name);
}

// Works as a switch: a castle at war has its war stopped, any other has one started at once.
void CmdForcedWallConquestWar(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "城堡名称"_gbk);
    return;
  }
  TUserCastle* castle = FindCommandCastle(p, name);
  if (!castle) return;
  // StopWar does all of the ending; none of the starting steps below may run after it.
  if (castle->boWarOn) {
    castle->StopWar();
    return;
  }
  // The war flag, the warning flag and the start time are set before the names are refreshed and
  // the announcements go out, so those steps meet a castle already at war.
  castle->boWarOn = true;
  // A war ended earlier left its warning sent; this one gets its own.
  castle->boEndWarningSent = false;
  castle->dwWarStartTick = GetTickCount();
  castle->RefreshPlayerNames();
  PlayerLinks().SendToServerGroup(ISM_CASTLEWARSTART, ServerIndex, "");
  const std::string text = "[" + castle->sCastleName + "攻城战已经开始]"_gbk;
  // The text goes to this server's players through the world port, if there is one, and to the
  // other servers through the message after it.
  if (WorldPort* world = world_port()) world->BroadcastSysMsg(text, mtSystem);
  PlayerLinks().SendToServerGroup(ISM_CASTLEMSG, ServerIndex, text);
  castle->SwitchMainDoor(true);
}

// Has two uses: without a name it lists the gold of the castles, with a name it changes one
// castle's total. A successful change gives no answer in this handler.
void CmdSabukWallGold(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (!name.empty() && name[0] == '?') {
    SendCommandUsage(p, Call.Cmd.sName.view(), "");
    return;
  }
  if (name.empty()) {
    std::vector<std::string> lines;
    if (CastleManager) CastleManager->GetCastleGoldInfo(lines);
    for (const std::string& line : lines) p.SysMsg(line, mcGreen, mtHint);
    return;
  }
  TUserCastle* castle = FindCommandCastle(p, name);
  if (!castle) return;
  // Only the first character of the word is looked at. A missing word becomes a zero character,
  // which the test below refuses together with any unknown sign.
  const char control = Call.Params[1].empty() ? '\0' : Call.Params[1][0];
  const int64_t amount = CommandNumber64(Call.Params[2], -1);
  if ((control != '+' && control != '-' && control != '=') || amount < 0 || amount > kMaxGoldChange) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "城堡名称 控制符(=、-、+) 金币数(1-100000000)"_gbk);
    return;
  }
  // Repeated "+" would pass the 32-bit total: computed wide and held at its maximum.
  const int64_t old = castle->nTotalGold;
  // "+" and "-" work on the old total, "=" replaces it. At 2100000000, adding 100000000 gives
  // 2200000000, which is held at 2147483647; at 500, taking 800 gives -300, which is held at 0.
  const int64_t result = control == '+' ? old + amount : control == '-' ? old - amount : amount;
  castle->nTotalGold =
      static_cast<int32_t>(std::clamp<int64_t>(result, 0, std::numeric_limits<int32_t>::max()));
}
