// Small operations of the player that other parts call: a slave brought back from another
// server, recalling a player beside this one, the guild war a chief asks for, and the player's
// information text.
#include <algorithm>
#include <string>

#include "actors/guild_port.h"
#include "actors/world_port.h"
#include "maps/envirnoment.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/message_texts.h"

namespace {

// Rebuilds a slave from a carried record, moves a named player close to this one, opens a war
// between two guilds and fills the player's information text. The operations do not call each
// other; what they share is the player's own state, such as its map, position and guild. The first
// three check their preconditions before changing anything and leave early when one fails. The war
// is the one with two halves, so it has to take back the first when the second fails.
constexpr uint8_t kJobTaoist = 2;
constexpr uint8_t kRestoreMakeLevel = 3;
constexpr int32_t kTaoistSlaves = 1;
constexpr int32_t kOtherSlaves = 5;
constexpr int32_t kWalkCapBase = 1500;
constexpr int32_t kHitCapBase = 2000;
constexpr int32_t kCapPerBaseLevel = 200;
constexpr int32_t kRecallRings = 3;
constexpr uint16_t kGuildChanged = 207;
constexpr int64_t kMsPerMinute = 60000;

// Lowers the interval to the cap; a cap of 0 or less would let the slave act on every pass, so
// it lowers nothing.
void cap_interval(int32_t& interval, int32_t cap) {
  if (cap > 0 && interval > cap) interval = cap;
}

uint16_t low_word(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFF); }
uint16_t high_word(int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16); }

}  // namespace

bool TPlayObject::MakeSlaveFromInfo(const TSlaveInfo& Info) {
  // The limit handed to MakeSlave depends on the job: job 2 passes 1, other jobs pass 5.
  const int32_t max_count = btJob == kJobTaoist ? kTaoistSlaves : kOtherSlaves;
  TBaseObject* slave = MakeSlave(Info.sMonName, kRestoreMakeLevel, Info.btBaseLevel, max_count, Info.nServiceSeconds);
  if (!slave) return false;
  // The record's values are written over whatever MakeSlave set up, so this has to come after the
  // creation.
  slave->nKillMonCount = Info.nExp;
  slave->btSlaveExpLevel = Info.btSlaveLevel;
  slave->WAbility.HP = static_cast<uint16_t>(Info.nHP);
  slave->WAbility.MP = static_cast<uint16_t>(Info.nMP);
  // The higher the base level, the lower the cap. Level 2 gives 1500 - 400 = 1100 for walking and
  // 2000 - 400 = 1600 for hitting. From level 8 the walking cap is negative, and from level 10 the
  // hitting cap is 0 or less, so those intervals stay as they were created.
  cap_interval(slave->nWalkSpeed, kWalkCapBase - kCapPerBaseLevel * Info.btBaseLevel);
  cap_interval(slave->nNextHitTime, kHitCapBase - kCapPerBaseLevel * Info.btBaseLevel);
  RecalcAbility();
  return true;
}

void TPlayObject::RecallPlayer(std::string_view sCharName) {
  WorldPort* world = world_port();
  // One null result covers a missing world port, an unknown name and an object that is not a
  // player.
  auto* target = dynamic_cast<TPlayObject*>(world ? world->FindPlayer(sCharName) : nullptr);
  if (!target) {
    SysMsg(std::string(sCharName) + " 现在不在线，或在其它服务器上！！！"_gbk, mcRed, mtHint);
    return;
  }
  int32_t front_x, front_y;
  if (!GetFrontPosition(front_x, front_y)) {
    SysMsg("召唤失败！！！"_gbk, mcRed, mtHint);
    return;
  }
  int32_t x, y;
  // Unlike the checks above, finding no spot around the front cell ends the recall without a
  // message.
  if (!GetRecallXY(front_x, front_y, kRecallRings, x, y)) return;
  // Sent before the move, while the target still stands at its old place.
  target->SendRefMsg(RM_SPACEMOVE_FIRE, 0, 0, 0, 0, "");
  target->SpaceMove(sMapName.view(), x, y, 0);
}

bool TPlayObject::ApplyGuildRelation(std::string_view sGuildName) {
  if (!IsGuildChief()) {
    SysMsg("只有行会掌门人才能申请！！！"_gbk, mcRed, mtHint);
    return false;
  }
  // Only the server with index 0 takes the request, so elsewhere it is refused before a guild is
  // looked up.
  if (ServerIndex != 0) {
    SysMsg("这个命令不能在本服务器上使用！！！"_gbk, mcRed, mtHint);
    return false;
  }
  const TGuildPort& guilds = GuildPort();
  TGUild* other = guilds.GuildByName(sGuildName);
  if (!other) {
    SysMsg("行会不存在！！！"_gbk, mcRed, mtHint);
    return false;
  }
  // A guild at war with itself would be every member's enemy.
  if (other == MyGuild) return false;
  // A war is started once from each side, and both starts must succeed for the call to return
  // true.
  if (!guilds.StartWar(*MyGuild, other)) return false;
  if (!guilds.StartWar(*other, MyGuild)) {
    // The first side's war is already running here, so it is set to end; otherwise one guild would
    // be at war with a guild that is not at war with it.
    guilds.EndWarAtNextRun(*MyGuild, *other);
    return false;
  }
  // The other servers are told after both starts have succeeded, with one message for each guild,
  // so a failed request announces nothing.
  PlayerLinks().SendToServerGroup(kGuildChanged, ServerIndex, guilds.GuildName(*MyGuild));
  PlayerLinks().SendToServerGroup(kGuildChanged, ServerIndex, guilds.GuildName(*other));
  return true;
}

std::string TPlayObject::GetInfoByPattern() {
  const auto num = [](int64_t v) { return std::to_string(v); };
  const std::string map = PEnvir ? PEnvir->sMapDesc : std::string();
  // Each ability pair holds its minimum in the low word and its maximum in the high word. The time
  // since logon is cut to whole minutes, so 150000 ms shows as 2, and a negative difference shows
  // as 0.
  const std::string x = num(nCurrX), y = num(nCurrY), level = num(Ability.Level), gold = num(nGold),
                    pk = num(nPkPoint), hp = num(WAbility.HP), max_hp = num(WAbility.MaxHP), mp = num(WAbility.MP),
                    max_mp = num(WAbility.MaxMP), min_dc = num(low_word(WAbility.DC)),
                    max_dc = num(high_word(WAbility.DC)), min_mc = num(low_word(WAbility.MC)),
                    max_mc = num(high_word(WAbility.MC)), min_sc = num(low_word(WAbility.SC)),
                    max_sc = num(high_word(WAbility.SC)), logon_time = date_time_text(dLogonTime),
                    logon_long = num(std::max<int64_t>(0, (GetTickCount() - dwLogonTick) / kMsPerMinute));
  // The %minhp and %minmp marks receive the current HP and MP, not a lower bound.
  return StringIniTexts.sMyInfo.fill_any_case({{"%name", sCharName.view()},
                                               {"%map", map},
                                               {"%x", x},
                                               {"%y", y},
                                               {"%level", level},
                                               {"%gold", gold},
                                               {"%pk", pk},
                                               {"%minhp", hp},
                                               {"%maxhp", max_hp},
                                               {"%minmp", mp},
                                               {"%maxmp", max_mp},
                                               {"%mindc", min_dc},
                                               {"%maxdc", max_dc},
                                               {"%minmc", min_mc},
                                               {"%maxmc", max_mc},
                                               {"%minsc", min_sc},
                                               {"%maxsc", max_sc},
                                               {"%logontime", logon_time},
                                               {"%logonlong", logon_long}});
}
