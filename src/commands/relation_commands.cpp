// Relation, guild and castle commands: the spouse's and master's names set by an administrator,
// the recall of a spouse or of apprentices, the group-recall switch, a guild founded for an
// online chief, and a castle given to a guild.
#include <string>
#include <vector>

#include "actors/actor_ref.h"
#include "actors/world_port.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "guilds/user_castle.h"
#include "links/msg_frames.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/logs.h"

namespace {

// Matches the capacity of the ShortString<14> fields that kRelationNames points to, so the two
// change together. It counts bytes, and a GBK Chinese character takes two: seven of them fill a
// name.
constexpr size_t kRelationNameLen = 14;
// The comparison is <=, so after a recall at tick 50000 one at 59999 is still refused and one at
// 60000 passes.
constexpr int64_t kRecallWait = 9999;  // ms: a recall within 10 s of the last is refused

const std::string& kRecallWaitText = "稍等伙才能再次使用此功能！！！"_gbk;

// DearName and MasterName: the field, its usage and its two answers.
struct RelationName {
  GameCmdId Slot;
  // A pointer to member, so the one handler can write either name of whichever player the command
  // finds.
  ShortString<14> TPlayObject::*Field;
  const std::string& sUsage;
  const std::string& sCleared;
  const std::string& sChanged;
};

// CmdRelationName picks its row by the command's slot. A further name command needs a row here, as
// a slot without one ends silently.
const RelationName kRelationNames[] = {
    {GameCmdId::ChangeDearName, &TPlayObject::sDearName, "人物名称 配偶名称(如果为 无 则清除)"_gbk,
     " 的配偶名清除成功。"_gbk, " 的配偶名更改成功。"_gbk},
    {GameCmdId::ChangeMasterName, &TPlayObject::sMasterName, "人物名称 师徒名称(如果为 无 则清除)"_gbk,
     " 的师徒名清除成功。"_gbk, " 的师徒名更改成功。"_gbk},
};

void green_usage(TPlayObject& p, const TCommandCall& Call, const std::string& sText) {
  p.SysMsg("命令格式: @"_gbk + gbk_cut_string(Call.Cmd.sName.view(), 25) + sText, mcGreen, mtHint);
}

bool asks_usage(const TCommandCall& Call) { return !Call.Params[0].empty() && Call.Params[0][0] == '?'; }

// Within the wait of the last use: the wait text; otherwise the tick is set.
bool recall_waits(TPlayObject& p, int64_t& dwLastTick) {
  const int64_t now = GetTickCount();
  // A refused try leaves the tick alone, so repeating the command too early does not lengthen the
  // wait.
  if (now - dwLastTick <= kRecallWait) {
    p.SysMsg(kRecallWaitText, mcRed, mtHint);
    return true;
  }
  // The tick is taken before the caller knows whether anybody agrees to be moved. Callers
  // therefore ask this last, after the refusals that should cost no wait.
  dwLastTick = now;
  return false;
}

}  // namespace

// Serves both name commands. Just the named player's own field is written; the spouse or master on
// the other side is not changed here and needs a command of their own.
void CmdRelationName(TCommandCall& Call) {
  const RelationName* row = nullptr;
  for (const RelationName& r : kRelationNames)
    if (r.Slot == Call.Slot) row = &r;
  if (!row) return;
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  const std::string& other = Call.Params[1];
  if (name.empty() || other.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), row->sUsage);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  const bool master = row->Slot == GameCmdId::ChangeMasterName;
  // This word is reserved for clearing, so it cannot be stored as a partner's name.
  if (same_text(other, "无"_gbk)) {
    target->*row->Field = "";
    if (master) target->boMaster = 0;
    p.SysMsg(name + row->sCleared, mcGreen, mtHint);
  } else {
    target->*row->Field = gbk_cut_string(other, kRelationNameLen);
    // A third parameter starting with '1' marks the player as the master of the pair; anything
    // else, or none, makes him the apprentice. CmdMasterRecall and CmdSearchMaster branch on this
    // flag.
    if (master) target->boMaster = !Call.Params[2].empty() && Call.Params[2][0] == '1';
    p.SysMsg(name + row->sChanged, mcGreen, mtHint);
  }
  target->RefShowName();
}

void CmdDearRecall(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call)) {
    green_usage(p, Call, " (夫妻传送，将对方传送到自己身边，对方必须允许传送。)"_gbk);
    return;
  }
  if (p.sDearName.empty()) {
    p.SysMsg("你没有结婚！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (p.PEnvir && p.PEnvir->boNODEARRECALL) {
    p.SysMsg("本地图禁止夫妻传送！！！"_gbk, mcRed, mtHint);
    return;
  }
  // An empty or foreign reference casts to null, which is answered as a spouse who is not online.
  auto* dear = dynamic_cast<TPlayObject*>(p.DearHuman.get());
  if (!dear) {
    p.SysMsg(p.btGender == 0 ? "你的老婆不在线！！！"_gbk : "你的老公不在线！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Being unmarried, on a forbidden map or without the spouse online costs no wait, but a spouse
  // who does not allow the recall does, as the tick is already set by then.
  if (recall_waits(p, p.dwLastDearRecallTick)) return;
  if (dear->boCanDearRecall)
    p.RecallPlayer(dear->sCharName.view());
  else
    p.SysMsg(std::string(dear->sCharName.view()) + " 不允许传送！！！"_gbk, mcRed, mtHint);
}

void CmdMasterRecall(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call)) {
    green_usage(p, Call, " (师徒传送，师父可以将徒弟传送到自己身边，徒弟必须允许传送。)"_gbk);
    return;
  }
  if (!p.boMaster) {
    p.SysMsg("只能师父才能使用此功能！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Collected before the wait is asked, so a master with nobody online gets his answer without
  // using up the recall.
  std::vector<TPlayObject*> online;
  for (int i = 0; i < p.ApprenticeList.Count(); ++i) {
    // The list keeps object ids and not pointers; an apprentice who is gone resolves to null here
    // and is left out.
    const auto id = static_cast<ObjectId>(p.ApprenticeList.ObjectInt(i));
    if (auto* a = dynamic_cast<TPlayObject*>(find_actor(id))) online.push_back(a);
  }
  if (online.empty()) {
    p.SysMsg("你的徒弟一个都不在线！！！"_gbk, mcRed, mtHint);
    return;
  }
  if (p.PEnvir && p.PEnvir->boNOMASTERRECALL) {
    p.SysMsg("本地图禁止师徒传送！！！"_gbk, mcRed, mtHint);
    return;
  }
  // One wait covers the whole round, however many apprentices are then moved or refuse.
  if (recall_waits(p, p.dwLastMasterRecallTick)) return;
  for (TPlayObject* a : online) {
    if (a->boCanMasterRecall)
      p.RecallPlayer(a->sCharName.view());
    else
      p.SysMsg(std::string(a->sCharName.view()) + " 不允许传送！！！"_gbk, mcRed, mtHint);
  }
}

void CmdAllowGroupRecall(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  if (asks_usage(Call)) {
    p.SysMsg("此命令用于允许或禁止编组传送功能。"_gbk, mcRed, mtHint);
    return;
  }
  // Flips the player's own consent, which CmdGroupRecall reads on each member before moving him.
  p.boAllowGroupReCall = p.boAllowGroupReCall ? 0 : 1;
  p.SysMsg(p.boAllowGroupReCall ? "[允许天地合一]"_gbk : "[禁止天地合一]"_gbk, mcGreen, mtHint);
}

void CmdAddGuild(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // Guilds are founded on server 0 alone; the others learn of it through the ISM_ADDGUILD message
  // sent below.
  if (ServerIndex != 0) {
    p.SysMsg("这个命令只能使用在主服务器上"_gbk, mcRed, mtHint);
    return;
  }
  const std::string& guild_name = Call.Params[0];
  const std::string& chief_name = Call.Params[1];
  if (guild_name.empty() || chief_name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "行会名称 掌门人名称"_gbk);
    return;
  }
  TPlayObject* chief = FindOnlineTarget(p, chief_name);
  // A chief who already belongs to a guild ends the command without an answer, before anything is
  // created.
  if (!chief || chief->MyGuild || !GuildManager) return;
  if (!GuildManager->CreateGuild(guild_name, chief_name)) return;
  TGUild* guild = GuildManager->GuildByName(guild_name);
  if (!guild) return;
  PlayerLinks().SendToServerGroup(ISM_ADDGUILD, ServerIndex, guild_name + "/" + chief_name);
  p.SysMsg("行会名称: "_gbk + guild_name + " 掌门人: "_gbk + chief_name, mcGreen, mtHint);
  // The online chief is linked by hand: first the guild, then the rank the guild holds for him,
  // and last the name refresh, so that what others see includes both.
  chief->MyGuild = guild;
  int32_t rank_no = 0;
  std::string rank_name;
  guild->GetRankInfo(*chief, rank_no, rank_name);
  chief->SetGuildRank(rank_no, rank_name);
  chief->RefShowName();
}

void CmdChangeSabukLord(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& castle_name = Call.Params[0];
  const std::string& guild_name = Call.Params[1];
  if (castle_name.empty() || guild_name.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "城堡名称 行会名称"_gbk);
    return;
  }
  TUserCastle* castle = FindCommandCastle(p, castle_name);
  if (!castle) return;
  TGUild* guild = GuildManager ? GuildManager->GuildByName(guild_name) : nullptr;
  if (!guild) {
    p.SysMsg("行会 "_gbk + guild_name + "还没建立！！！"_gbk, mcRed, mtHint);
    return;
  }
  // Logged before SetOwner, while sOwnerGuildName still holds the guild losing the castle; the
  // line carries both the old and the new owner.
  AddGameDataLog(GameLogLine({"27", castle->sOwnerGuildName, "0", "1", guild->sGuildName, p.sCharName.view(), "0",
                              "1", "0"}));
  castle->SetOwner(guild);
  PlayerLinks().SendToServerGroup(ISM_CHANGECASTLEOWNER, ServerIndex, guild->sGuildName);
  p.SysMsg(castle->sCastleName + " 所属行会已经更改为 "_gbk + guild->sGuildName, mcGreen, mtHint);
}
