// The player's guild requests: the guild dialog and the member list, adding and removing
// members (the chief's own name disbands the guild), the notice, the ranks, and alliances made
// face to face and broken by name. The guilds themselves answer through the guild port.
#include <exception>
#include <string>
#include <vector>

#include "actors/guild_port.h"
#include "platform/gbk.h"
#include "player/client_messages.h"
#include "player/play_object.h"
#include "player/player_services.h"
#include "shared/config.h"
#include "shared/game_commands.h"
#include "shared/logs.h"

namespace {

// Carries out a player's guild requests and answers the client with a success or a numbered
// failure. Changes go through GuildPort(), after which the other servers are told by guild name to
// reload or forget the guild. Adding a member and making an alliance need the two players face to
// face, while removing a member and breaking an alliance work by name. The member requests, the
// notice and the ranks use *MyGuild only once IsGuildChief() has passed.
constexpr uint16_t kGuildDeleted = 206;   // the other servers forget the guild
constexpr uint16_t kGuildReloaded = 207;  // the other servers reload the guild
constexpr size_t kGuildTextMax = 5000;    // lines stop once a text is longer
constexpr int kGuildRanksMax = 400;
constexpr char kCR = '\r';

// The name is read from the guild during the call, so the guild must still exist.
void tell_servers(uint16_t wIdent, const TGUild& Guild) {
  PlayerLinks().SendToServerGroup(wIdent, ServerIndex, GuildPort().GuildName(Guild));
}

// A line and a CR, unless the text is already longer than a guild text carries.
void add_line(std::string& text, std::string_view line) {
  // The length is tested before the line is added, so a text can end up one line over the limit:
  // at 4990 bytes a line of 30 still goes in, giving 5021 with its CR, and the next is dropped.
  if (text.size() > kGuildTextMax) return;
  text += line;
  text += kCR;
}

// The player in front of this one when it faces this one back.
TPlayObject* facing_player(TPlayObject& self) {
  TBaseObject* front = self.GetPoseCreate();
  auto* other = front && front->btRaceServer == RC_PLAYOBJECT ? dynamic_cast<TPlayObject*>(front) : nullptr;
  // Both directions are tested, so standing behind someone who looks away is not enough.
  return other && other != &self && other->GetPoseCreate() == &self ? other : nullptr;
}

// A notice line as the guild file can hold it: no line breaks or other control characters,
// which would read back as lines of their own.
std::string notice_line(std::string_view line) {
  std::string out;
  // The cast matters for GBK text: where char is signed, a byte such as 0xC4 is negative and would
  // be dropped as a control character.
  for (char c : line)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

// A member leaves its guild: no guild, no rank, its name shown again.
void leave_guild(TBaseObject& member) {
  // Resets only the player's own object; taking the name off the guild's list is the caller's
  // work. The guild and rank are cleared before the name is refreshed.
  member.MyGuild = nullptr;
  member.SetGuildRank(0, "");
  member.RefShowName();
}

// The code of an alliance refused, or 0: the first test that fails wins. step is the last
// step reached.
int32_t alliance_refusal(TPlayObject& self, TPlayObject* other, int& step) {
  const TGuildPort& guilds = GuildPort();
  step = 2;
  // This test comes first because the later ones dereference other and its guild.
  if (!other || !other->MyGuild || other->MyGuild == self.MyGuild) return -1;
  step = 3;
  if (!guilds.AllyAllowed(*other->MyGuild)) return -4;
  step = 4;
  if (!self.IsGuildChief() || !other->IsGuildChief()) return -3;
  step = 5;
  // War is asked in both directions, since either guild may hold it against the other. Passing
  // this line also proves self.MyGuild is set, which ClientGuildAlly relies on when the code is 0.
  if (!self.MyGuild || !guilds.IsNotAtWarWith(*self.MyGuild, *other->MyGuild) ||
      !guilds.IsNotAtWarWith(*other->MyGuild, *self.MyGuild))
    return -2;
  return 0;
}

}  // namespace

void TPlayObject::ClientOpenGuildDlg() {
  if (!MyGuild) {
    SendDefMessage(SM_OPENGUILDDLG_FAIL, 0, 0, 0, 0, {});
    return;
  }
  const TGuildPort& guilds = GuildPort();
  // The head is three lines: the guild's name, a single space, and 1 for the chief or 0 for
  // others. The section marks below are added without the length test, so they are present even
  // when a long notice has used up the room.
  std::string text = guilds.GuildName(*MyGuild) + kCR + " " + kCR + (IsGuildChief() ? "1" : "0") + kCR;
  text += "<Notice>";
  text += kCR;
  for (const std::string& line : guilds.NoticeLines(*MyGuild)) add_line(text, line);
  text += "<KillGuilds>";
  text += kCR;
  for (const std::string& name : guilds.WarGuildNames(*MyGuild)) add_line(text, name);
  text += "<AllyGuilds>";
  text += kCR;
  for (const std::string& name : guilds.AllyGuildNames(*MyGuild)) add_line(text, name);
  SendDefMessage(SM_OPENGUILDDLG, 0, 0, 0, 1, text);
}

void TPlayObject::SendGuildMemberList() {
  if (!MyGuild) return;
  std::string text;
  for (const TGuildRankInfo& rank : GuildPort().Ranks(*MyGuild)) {
    text += "#" + std::to_string(rank.nRankNo) + "/*" + rank.sRankName + "/";
    for (const std::string& member : rank.Members) {
      // Ends only this rank's members; the headings of later ranks are still written.
      if (text.size() > kGuildTextMax) break;
      text += member + "/";
    }
  }
  SendDefMessage(SM_SENDGUILDMEMBERLIST, 0, 0, 0, 1, text);
}

void TPlayObject::ClientGuildAddMember(std::string_view sName) {
  const TGuildPort& guilds = GuildPort();
  // The first failing test decides: 1 not the chief, 2 not online or not face to face, 5 the other
  // does not allow guilds, 3 already in this guild, 4 in another guild, too many ranks or refused
  // by the guild itself.
  int32_t code = 0;
  TPlayObject* other = TPlayObject::OnlinePlayer(sName);
  if (!IsGuildChief()) code = 1;
  else if (!other || other->boOffLineMode || facing_player(*this) != other) code = 2;
  else if (!other->boAllowGuild) {
    other->SysMsg("你拒绝加入行会。 [允许命令为 @"_gbk + GameCmdTable[static_cast<size_t>(GameCmdId::LetGuild)].sName.str() + "]",
                  mcRed, mtHint);
    code = 5;
  } else if (guilds.HasMember(*MyGuild, other->sCharName.view())) code = 3;
  else if (other->MyGuild || static_cast<int>(guilds.Ranks(*MyGuild).size()) >= kGuildRanksMax) code = 4;
  else if (!guilds.AddMember(*MyGuild, *other)) code = 4;
  // AddMember is the last test of the chain, so a code of 0 means the guild has already taken the
  // player in.
  if (code != 0) {
    SendDefMessage(SM_GUILDADDMEMBER_FAIL, code, 0, 0, 0, {});
    return;
  }
  tell_servers(kGuildReloaded, *MyGuild);
  other->MyGuild = MyGuild;
  // Fills in the rank before the name is refreshed and before the message below reads
  // sGuildRankName.
  guilds.GetRankInfo(*MyGuild, *other, other->nGuildRankNo, other->sGuildRankName);
  other->RefShowName();
  other->SysMsg("你已加入行会: "_gbk + guilds.GuildName(*MyGuild) + " 当前封号为: "_gbk + other->sGuildRankName, mcGreen,
                mtHint);
  SendDefMessage(SM_GUILDADDMEMBER_OK, 0, 0, 0, 0, {});
}

void TPlayObject::ClientGuildDelMember(std::string_view sName) {
  const TGuildPort& guilds = GuildPort();
  // 1 means not the chief, 2 no such member, 3 the chief's own name while the guild may not be
  // disbanded, 4 the removal failed.
  int32_t code = 0;
  if (!IsGuildChief()) code = 1;
  else if (!guilds.HasMember(*MyGuild, sName)) code = 2;
  else if (!same_text(sName, sCharName.view())) {
    if (guilds.DelMemberByName(*MyGuild, sName)) {
      TPlayObject* member = TPlayObject::OnlinePlayer(sName);
      // The member may be offline, in which case only the guild's list changes. The guild is
      // compared so that a player whose object points to another one is left alone.
      if (member && member->MyGuild == MyGuild) leave_guild(*member);
      tell_servers(kGuildReloaded, *MyGuild);
    } else {
      code = 4;
    }
  } else if (guilds.CanDisbandBy(*MyGuild, sName)) {
    // Copied before the guild is deleted, because the server message and the text to the chief
    // still need it. For the same reason tell_servers, which reads the name from the guild, is not
    // used here.
    const std::string name = guilds.GuildName(*MyGuild);
    guilds.DeleteGuild(name);
    PlayerLinks().SendToServerGroup(kGuildDeleted, ServerIndex, name);
    leave_guild(*this);
    SysMsg("行会"_gbk + name + "已被取消！！！"_gbk, mcRed, mtHint);
  } else {
    code = 3;
  }
  if (code != 0) SendDefMessage(SM_GUILDDELMEMBER_FAIL, code, 0, 0, 0, {});
  else SendDefMessage(SM_GUILDDELMEMBER_OK, 0, 0, 0, 0, {});
}

void TPlayObject::ClientGuildUpdateNotice(std::string_view sNotice) {
  if (!IsGuildChief()) return;
  std::vector<std::string> lines;
  size_t from = 0;
  // The equal sign keeps the empty line after a final CR: "A", CR, "B", CR gives "A", "B" and "".
  // An empty notice gives one empty line.
  while (from <= sNotice.size()) {
    const size_t cr = sNotice.find(kCR, from);
    const size_t to = cr == std::string_view::npos ? sNotice.size() : cr;
    lines.push_back(notice_line(sNotice.substr(from, to - from)));
    if (cr == std::string_view::npos) break;
    from = cr + 1;
  }
  GuildPort().SetNotices(*MyGuild, lines);
  tell_servers(kGuildReloaded, *MyGuild);
  // Sends the dialog again, so the chief sees the notice as the guild now holds it, without the
  // dropped characters.
  ClientOpenGuildDlg();
}

void TPlayObject::ClientGuildUpdateRankInfo(std::string_view sRankInfo) {
  if (!IsGuildChief()) return;
  // 0 is a success and codes below -1 are reported to the client; -1 gets no answer at all.
  const int code = GuildPort().UpdateRanksFromText(*MyGuild, sRankInfo);
  if (code == 0) {
    tell_servers(kGuildReloaded, *MyGuild);
    SendGuildMemberList();
  } else if (code < -1) {
    SendDefMessage(SM_GUILDRANKUPDATE_FAIL, code, 0, 0, 0, {});
  }
}

void TPlayObject::ClientGuildAlly() {
  int step = 0;
  try {
    const TGuildPort& guilds = GuildPort();
    step = 1;
    TPlayObject* other = facing_player(*this);
    // step goes in by reference, so an exception inside the tests is logged with the test it
    // happened in.
    const int32_t code = alliance_refusal(*this, other, step);
    if (code != 0) {
      step = 6;
      SendDefMessage(SM_GUILDMAKEALLY_FAIL, code, 0, 0, 0, {});
      return;
    }
    // Code 0 has proved that other and both guilds are set, so no further null tests are needed.
    TGUild& mine = *MyGuild;
    TGUild& theirs = *other->MyGuild;
    step = 7;
    // Each guild keeps its own list of allies, so the alliance is entered twice. Nothing is rolled
    // back on an exception: a logged step of 8 means the first entry was made and the second did
    // not finish.
    guilds.AddAlly(mine, theirs);
    step = 8;
    guilds.AddAlly(theirs, mine);
    step = 9;
    guilds.SendGuildMsg(mine, guilds.GuildName(theirs) + "行会已经和您的行会联盟成功。"_gbk);
    step = 10;
    guilds.SendGuildMsg(theirs, guilds.GuildName(mine) + "行会已经和您的行会联盟成功。"_gbk);
    step = 11;
    guilds.RefreshMemberNames(mine);
    step = 12;
    guilds.RefreshMemberNames(theirs);
    step = 13;
    tell_servers(kGuildReloaded, mine);
    tell_servers(kGuildReloaded, theirs);
    step = 14;
    SendDefMessage(SM_GUILDMAKEALLY_OK, 0, 0, 0, 0, {});
  } catch (const std::exception& e) {
    MainOutMessage("[Exception] TPlayObject::ClientGuildAlly " + std::to_string(step) + " " + e.what());
  }
}

void TPlayObject::ClientGuildBreakAlly(std::string_view sGuildName) {
  // Someone who is not the chief gets no answer, unlike the failures below.
  if (!IsGuildChief()) return;
  const TGuildPort& guilds = GuildPort();
  TGUild* other = guilds.GuildByName(sGuildName);
  // The failure goes out as SM_GUILDMAKEALLY_FAIL with code 0, a value ClientGuildAlly never sends
  // with that message.
  if (!other || !MyGuild || other == MyGuild || !guilds.HasAlly(*MyGuild, *other)) {
    SendDefMessage(SM_GUILDMAKEALLY_FAIL, 0, 0, 0, 0, {});
    return;
  }
  TGUild& mine = *MyGuild;
  // Removed on both sides, as it was entered; the other chief need not be present or agree.
  guilds.DelAlly(mine, *other);
  guilds.DelAlly(*other, mine);
  guilds.SendGuildMsg(mine, guilds.GuildName(*other) + " 行会与您的行会解除联盟成功！！！"_gbk);
  guilds.SendGuildMsg(*other, guilds.GuildName(mine) + " 行会解除了与您行会的联盟！！！"_gbk);
  guilds.RefreshMemberNames(mine);
  guilds.RefreshMemberNames(*other);
  tell_servers(kGuildReloaded, mine);
  tell_servers(kGuildReloaded, *other);
  SendDefMessage(SM_GUILDBREAKALLY_OK, 0, 0, 0, 0, {});
}
