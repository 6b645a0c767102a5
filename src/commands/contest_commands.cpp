// Contest and clean-up commands: a guild contest started, ended, scored and announced on a
// guild-fight map, monsters cleared from maps, a player's bag emptied and custom item names.
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "actors/actor_messages.h"
#include "actors/item_unit.h"
#include "actors/queued_message.h"
#include "commands/admin_commands.h"
#include "commands/command_handlers.h"
#include "engine/user_engine.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"
#include "maps/envirnoment.h"
#include "maps/map_manager.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/text_routines.h"
#include "shared/world_lookups.h"

namespace {

// gather() uses this reach as it stands and shout() passes one cell more, so a change here moves
// both who is enrolled and who hears the announcements.
constexpr int kContestReach = 1000;  // cells on each axis around the issuer

const std::string& kNotHere = "此命令不能在当前地图中使用！！！"_gbk;

// A shout to the live players within the contest's reach of the issuer.
void shout(TPlayObject& p, const std::string& sText) {
  // Without the engine the shout is dropped silently; callers carry on and are not told.
  if (UserEngine)
    UserEngine->SendToPlayersNear(RM_CRY, p.PEnvir, p.nCurrX, p.nCurrY, kContestReach + 1, Config.btCryMsgFColor,
                                  Config.btCryMsgBColor, sText);
}

// A player without a map counts as being off the contest map, so callers need no null test of
// their own.
bool on_fight3(const TPlayObject& p) { return p.PEnvir && p.PEnvir->boFIGHT3; }

// "?" or no contest map: the refusal said; false.
bool contest_ready(TCommandCall& Call, const std::string& sPurpose) {
  // Shared opening of the start and end commands: a false return means the issuer has already been
  // answered, so the caller just returns. An empty first parameter is normal here, as neither
  // command needs one.
  TPlayObject& p = Call.PlayObject;
  // Help is answered before the map is looked at, so "?" works on any map.
  if (!Call.Params[0].empty() && Call.Params[0][0] == '?') {
    p.SysMsg(sPurpose, mcRed, mtHint);
    p.SysMsg(CommandText("命令格式: @%s"_gbk, {TextArg(Call.Cmd.sName.view())}), mcRed, mtHint);
    return false;
  }
  if (!on_fight3(p)) {
    p.SysMsg(kNotHere, mcRed, mtHint);
    return false;
  }
  return true;
}

// The players in reach, but those in both observer and administrator mode, and their guilds.
struct Gathered {
  // Both lists borrow their pointers from the engine's and the players' data. They are meant for
  // use within one command and must not be kept or freed.
  std::vector<TPlayObject*> players;
  std::vector<TGUild*> guilds;
};

// Takes one snapshot of the surroundings: the players in reach in the engine's order, and each
// guild once, in the order its first player is met. Players with guilds A, B, none and A give four
// players and the guilds A, B.
Gathered gather(TPlayObject& p) {
  Gathered g;
  // The result is empty when there is no engine; the loops of the callers then do nothing.
  if (!UserEngine) return g;
  TList list;
  UserEngine->PlayersInRange(p.PEnvir, p.nCurrX, p.nCurrY, kContestReach, list);
  for (int i = 0; i < list.Count(); ++i) {
    auto* player = static_cast<TPlayObject*>(list[i]);
    // Either mode alone does not exclude a player; both flags must be set.
    if (!player || (player->boObserverMode && player->boAdminMode)) continue;
    g.players.push_back(player);
    // A player without a guild stays in the player list but adds no guild. The search keeps a
    // guild from being started, ended or announced once per member.
    if (player->MyGuild && std::find(g.guilds.begin(), g.guilds.end(), player->MyGuild) == g.guilds.end())
      g.guilds.push_back(player->MyGuild);
  }
  return g;
}

}  // namespace

// Starts the contest for the guilds standing around the issuer. The work follows one snapshot:
// death counts are cleared, the outbreak is shouted, each guild is started and given its present
// members, and last the names of all of them are shouted together.
void CmdStartContest(TCommandCall& Call) {
  if (!contest_ready(Call, "开始行会争霸赛。"_gbk)) return;
  TPlayObject& p = Call.PlayObject;
  // Gathered once and reused, so the players whose counts are cleared are the same ones who are
  // enrolled below.
  const Gathered g = gather(p);
  // Clears the count for everyone gathered, including players who belong to no guild.
  for (TPlayObject* player : g.players) player->nFightZoneDieCount = 0;
  p.SysMsg("行会争霸赛已经开始。"_gbk, mcGreen, mtHint);
  shout(p, "- 行会战争已爆发。"_gbk);
  std::string names;
  for (TGUild* guild : g.guilds) {
    // The guild is started first and then receives its players. Only members found in reach are
    // enrolled here; guild mates elsewhere are not added by this command.
    guild->StartContest();
    for (TPlayObject* player : g.players)
      if (player->MyGuild == guild) guild->AddContestMember(player->sCharName.view());
    names += guild->sGuildName + " ";
  }
  shout(p, " -参加的门派:"_gbk + names);
}

// Ends the contest for the guilds gathered at this moment, not for a list remembered from the
// start. A guild with no gathered player in reach is left as it is.
void CmdEndContest(TCommandCall& Call) {
  if (!contest_ready(Call, "结束行会争霸赛。"_gbk)) return;
  TPlayObject& p = Call.PlayObject;
  // The loop binds to a member of the returned temporary, which keeps the whole Gathered alive
  // until the loop ends. Fetching the list through a function that returns a reference would not
  // give that guarantee in older C++ standards.
  for (TGUild* guild : gather(p).guilds) {
    guild->EndContest();
    shout(p, CommandText(" - %s 行会争霸赛已结束。"_gbk, {TextArg(guild->sGuildName)}));
  }
}

// Reads a guild's total by name and tells the issuer alone. Unlike the other contest commands it
// has no map condition.
void CmdContestPoint(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || name[0] == '?') {
    p.SysMsg("查看行会战的得分数。"_gbk, mcRed, mtHint);
    p.SysMsg(CommandText("命令格式: @%s 行会名称"_gbk, {TextArg(Call.Cmd.sName.view())}), mcRed, mtHint);
    return;
  }
  // A missing guild manager is answered in the same way as an unknown guild name.
  TGUild* guild = GuildManager ? GuildManager->GuildByName(name) : nullptr;
  if (guild)
    p.SysMsg(CommandText("%s 的得分为: %d"_gbk, {TextArg(name), TextArg(guild->nContestTotal)}), mcGreen, mtHint);
  else
    p.SysMsg(CommandText("行会: %s 不存在！！！"_gbk, {TextArg(name)}), mcGreen, mtHint);
}

// Shouts a guild's result to the surroundings: a heading, one line per enrolled member, the
// guild's total and a closing rule. The guild comes from the parameter, so it need not have a
// player nearby.
void CmdAnnouncement(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || name[0] == '?') {
    p.SysMsg("查看行会争霸赛结果。"_gbk, mcRed, mtHint);
    p.SysMsg(CommandText("命令格式: @%s 行会名称"_gbk, {TextArg(Call.Cmd.sName.view())}), mcRed, mtHint);
    return;
  }
  if (!on_fight3(p)) {
    p.SysMsg(kNotHere, mcRed, mtHint);
    return;
  }
  TGUild* guild = GuildManager ? GuildManager->GuildByName(name) : nullptr;
  if (!guild) {
    // Nothing is broadcast; the issuer is told why.
    p.SysMsg(CommandText("行会: %s 不存在！！！"_gbk, {TextArg(name)}), mcRed, mtHint);
    return;
  }
  shout(p, CommandText(" - %s 行会争霸赛结果: "_gbk, {TextArg(guild->sGuildName)}));
  for (int i = 0; i < guild->ContestMembers.Count(); ++i) {
    // One number holds both scores: points in the upper 16 bits, deaths in the lower 16. A value
    // of 196610 is 3 * 65536 + 2 and reads as 3 points and 2 deaths. The unsigned cast makes the
    // shift fill with zeros, so points of 32768 or more do not turn negative.
    const auto v = static_cast<uint32_t>(guild->ContestMembers.ObjectInt(i));
    shout(p, CommandText(" - %s  : %d 分/死亡%d次。 "_gbk,
                         {TextArg(guild->ContestMembers[i]), TextArg(static_cast<int32_t>(v >> 16)),
                          TextArg(static_cast<int32_t>(v & 0xFFFFu))}));
  }
  // The total is the guild's own counter, not a sum of the member lines above.
  shout(p, CommandText(" - [%s] : %d 分。"_gbk, {TextArg(guild->sGuildName), TextArg(guild->nContestTotal)}));
  shout(p, "------------------------------------");
}

// Marks the matching monsters on the matching maps as dead by taking their hit points to 0. All
// three parameters are required; "*" stands for every map or every monster.
void CmdClearMon(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& map_name = Call.Params[0];
  const std::string& mon_name = Call.Params[1];
  const std::string& drop = Call.Params[2];
  if (map_name.empty() || mon_name.empty() || drop.empty()) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "地图号(* 为所有) 怪物名称(* 为所有) 掉物品(0,1)"_gbk);
    return;
  }
  const bool all_maps = map_name == "*";
  const bool all_monsters = mon_name == "*";
  bool any_map = false;
  int count = 0;
  // The managers are tested in the loop condition, so if either is missing no map is visited and
  // the issuer gets the answer for an unknown map.
  for (int m = 0; MapManager && UserEngine && m < MapManager->Count(); ++m) {
    TEnvirnoment* envir = (*MapManager)[m];
    // There is no stop after a match, so several maps that carry the same name are all handled.
    if (!envir || (!all_maps && !same_text(envir->sMapName, map_name))) continue;
    any_map = true;
    TList monsters;
    UserEngine->CountMapMonsters(envir, &monsters);
    for (int i = 0; i < monsters.Count(); ++i) {
      auto* monster = static_cast<TBaseObject*>(monsters[i]);
      if (!all_monsters && !same_text(monster->sCharName.view(), mon_name)) continue;
      // Only "1" lets the monster drop items; any other word, not just "0", suppresses the drop.
      // The flag is set before the hit points reach 0, so it is in place by the time the monster
      // counts as dead.
      monster->boNoItem = drop == "1" ? 0 : 1;
      monster->WAbility.HP = 0;
      ++count;
    }
  }
  // Tells an unknown map from a known map without a matching monster; the latter is reported with
  // a count of 0.
  if (!any_map) {
    p.SysMsg("输入的地图不存在！！！"_gbk, mcRed, mtHint);
    return;
  }
  p.SysMsg("已清除怪物数: "_gbk + IntToStr(count), mcRed, mtHint);
}

// Empties the bag of an online player and then sends him a single message that lists everything
// removed.
void CmdClearBag(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  const std::string& name = Call.Params[0];
  if (name.empty() || name[0] == '?') {
    p.SysMsg(CommandText("命令格式: @%s %s"_gbk, {TextArg(Call.Cmd.sName.view()), TextArg("人物名称"_gbk)}), mcRed,
             mtHint);
    return;
  }
  TPlayObject* target = FindOnlineTarget(p, name);
  if (!target) return;
  // The message carries copies of the names and serials, never the freed items.
  auto removed = std::make_unique<TDropItemList>();
  // Takes index 0 until the list is empty, which relies on DelBagItemAt shortening the list each
  // time. The name and serial are read before that call, because the reference is no longer usable
  // after it.
  while (target->ItemList.Count() > 0) {
    const TUserItem& item = *target->ItemList[0];
    // An item without a standard record is removed too; it is listed with an empty name and its
    // serial.
    const TStdItem* std_item = find_std_item(item.wStdIdx);
    removed->Items.push_back({std_item ? std_item->Name.str() : std::string(), item.MakeIndex});
    target->DelBagItemAt(0);
  }
  // An empty bag sends no message. The list is moved into the message, so it must not be used
  // after this line.
  if (!removed->Items.empty()) target->SendMsg(target, RM_DROPITEMLIST, 0, 0, 0, 0, "", std::move(removed));
}

// Gives one item, identified by serial and item index, a name of its own. A name is added only
// where none is recorded yet; an existing one is not replaced.
void CmdChangeItemName(TCommandCall& Call) {
  TPlayObject& p = Call.PlayObject;
  // Read as 64-bit numbers so that the range test sees the value as typed: 4294967297 is refused
  // here instead of wrapping to serial 1. The casts below lose nothing because of that test.
  const int64_t serial = CommandNumber64(Call.Params[0], -1);
  const int64_t index = CommandNumber64(Call.Params[1], -1);
  const std::string& name = Call.Params[2];
  if (Call.Params[0].empty() || Call.Params[1].empty() || name.empty() || serial <= 0 || index < 0 ||
      serial > std::numeric_limits<int32_t>::max() || index > std::numeric_limits<int32_t>::max() ||
      HasControlCharacter(name)) {
    SendCommandUsage(p, Call.Cmd.sName.view(), "物品编号 物品ID号 物品名称"_gbk);
    return;
  }
  // The names are saved only after one was really added. A missing ItemUnit gets the same refusal
  // as an item that already has a name.
  if (ItemUnit && ItemUnit->AddCustomNameIfNew(static_cast<int32_t>(serial), static_cast<int>(index), name)) {
    ItemUnit->SaveCustomNames();
    p.SysMsg("物品名称设置成功。"_gbk, mcGreen, mtHint);
  } else {
    p.SysMsg("此物品，已经设置了其它的名称！！！"_gbk, mcRed, mtHint);
  }
}
