// A guild's members, allies, wars, messages, contest and points, and the rules by which each
// change is saved.
#include "guilds/guild.h"

#include <exception>

#include "actors/actor_messages.h"
#include "engine/user_engine.h"
#include "platform/clock.h"
#include "platform/gbk.h"
#include "player/play_object.h"
#include "shared/config.h"
#include "shared/logs.h"
#include "shared/text_routines.h"

namespace {

enum class SaveRule {
  MarkChanged,  // written at once and once more 30 to 40 s later
  SaveNow,      // written at once
  PendingOnly,  // written by the next manager run once 30 s passed since the last recorded change
};

struct SaveRuleRow {
  GuildChange change;
  SaveRule rule;
};

// Ties each kind of change to the way it reaches the disk. Saved takes the first matching row, and
// a kind without a row is not written at all, so a new GuildChange needs an entry here.
constexpr SaveRuleRow kGuildSaveRules[] = {
    {GuildChange::AddMember, SaveRule::MarkChanged},     {GuildChange::DelMember, SaveRule::MarkChanged},
    {GuildChange::RanksFromText, SaveRule::MarkChanged}, {GuildChange::StartWar, SaveRule::MarkChanged},
    {GuildChange::WarEnded, SaveRule::MarkChanged},      {GuildChange::AddAlly, SaveRule::SaveNow},
    {GuildChange::DelAlly, SaveRule::SaveNow},           {GuildChange::CreateWithChief, SaveRule::SaveNow},
    {GuildChange::Disband, SaveRule::SaveNow},           {GuildChange::NoticeReplaced, SaveRule::SaveNow},
    {GuildChange::Points, SaveRule::PendingOnly},
};

// AddMember puts newcomers into the rank with this number.
constexpr int32_t kMemberRankNo = 99;
// The castle treasury tests for the same number: WithdrawGold and DepositGold accept only rank 1.
constexpr int32_t kChiefRankNo = 1;

TGuildWar* war_of(const TStringList& wars, int i) { return static_cast<TGuildWar*>(wars.Objects(i)); }
TGUild* guild_of(const TStringList& list, int i) { return static_cast<TGUild*>(list.Objects(i)); }
// Null counts as not live, so callers can pass a guild pointer without testing it first.
bool live(const TGUild* guild) { return guild && guild->IsLive(); }

// The contest value's halves: deaths low, points high, each wrapping at 16 bits.
uint32_t packed(const TStringList& list, int i) { return static_cast<uint32_t>(list.ObjectInt(i)); }
// 3 points and 5 deaths give 0x00030005. Masking both halves keeps a count of deaths that passes
// 65535 from carrying into the points.
uint32_t pack(uint32_t points, uint32_t deaths) { return ((points & 0xFFFFu) << 16) | (deaths & 0xFFFFu); }

}  // namespace

// The list holds plain pointers to ranks made with new, so each is deleted before the list lets go
// of it.
void FreeRanks(TListOf<TGuildRank>& Ranks) {
  for (int i = 0; i < Ranks.Count(); ++i) delete Ranks[i];
  Ranks.Clear();
}

// The object stored beside a member's name may be out of date, so it is not dereferenced here but
// handed to UserEngine->IsPlayer to be confirmed. Null means the member is treated as offline.
TPlayObject* OnlineMember(const TStringList& Members, int Index) {
  const auto* object = static_cast<const TBaseObject*>(Members.Objects(Index));
  if (!object || !UserEngine) return nullptr;
  return UserEngine->IsPlayer(object);
}

TGUild::~TGUild() {
  FreeRanks(RankList);
  clear_wars();
  for (int i = 0; i < NamedVars.Count(); ++i) delete NamedVars[i];
  NamedVars.Clear();
}

// WarList owns its TGuildWar records. AllyList, by contrast, only points to guilds that live
// elsewhere, so clear_contents empties it without deleting anything.
void TGUild::clear_wars() {
  for (int i = 0; i < WarList.Count(); ++i) delete war_of(WarList, i);
  WarList.Clear();
}

void TGUild::clear_contents() {
  FreeRanks(RankList);
  NoticeLines.Clear();
  clear_wars();
  AllyList.Clear();
}

void TGUild::Saved(GuildChange Change) {
  for (const SaveRuleRow& row : kGuildSaveRules) {
    if (row.change != Change) continue;
    switch (row.rule) {
      case SaveRule::MarkChanged:
        MarkChanged();
        break;
      case SaveRule::SaveNow:
        SaveGuildInfoFile();
        break;
      case SaveRule::PendingOnly:
        boSavePending = 1;
        break;
    }
    return;
  }
}

void TGUild::MarkChanged() {
  // The flag stays set after the immediate write, which is what brings about the second one
  // through CheckSave. Each further change moves dwChangeTick and so starts the wait again.
  boSavePending = 1;
  dwChangeTick = GetTickCount();
  SaveGuildInfoFile();
}

// For a change recorded at tick 100000, a call at 130000 still waits and one at 130001 writes.
// Point changes set the flag without moving dwChangeTick, so after a quiet spell the next call
// writes them straight away.
void TGUild::CheckSave() {
  if (!boSavePending || GetTickCount() - dwChangeTick <= 30000) return;
  boSavePending = 0;
  SaveGuildInfoFile();
}

// --- Members and ranks ---

bool TGUild::HasMember(std::string_view sCharName) const {
  for (int r = 0; r < RankList.Count(); ++r)
    for (const TStringList::Item& member : RankList[r]->Members.items())
      if (member.text == sCharName) return true;
  return false;
}

int TGUild::MemberCount() const {
  int n = 0;
  for (int r = 0; r < RankList.Count(); ++r) n += RankList[r]->Members.Count();
  return n;
}

// More than a query: finding the name also ties the player's object to the roster entry, which is
// how OnlineMember can later reach the player. If the name is not found, sRankName comes back
// empty and nRankNo keeps the caller's value.
bool TGUild::GetRankInfo(TBaseObject& Player, int32_t& nRankNo, std::string& sRankName) {
  sRankName.clear();
  const std::string_view name = Player.sCharName.view();
  for (int r = 0; r < RankList.Count(); ++r) {
    TGuildRank& rank = *RankList[r];
    for (int i = 0; i < rank.Members.Count(); ++i) {
      if (rank.Members[i] != name) continue;
      rank.Members.SetObject(i, &Player);
      nRankNo = rank.nRankNo;
      sRankName = rank.sRankName;
      Player.SendMsg(&Player, RM_CHANGEGUILDNAME, 0, 0, 0, 0, "");
      return true;
    }
  }
  return false;
}

// The chief is simply the first member of the first rank, so the order of RankList matters. An
// empty guild gives an empty name.
std::string TGUild::GetChiefName() const {
  if (RankList.Empty() || RankList[0]->Members.Empty()) return {};
  return RankList[0]->Members[0];
}

// Undoes the link made by GetRankInfo: the entry is found by object, not by name, and only the
// pointer is cleared, so the player remains a member. It also writes a pending save if that is
// due.
void TGUild::DetachMember(const TBaseObject& Player) {
  CheckSave();
  for (int r = 0; r < RankList.Count(); ++r) {
    TStringList& members = RankList[r]->Members;
    const int i = members.IndexOfObject(&Player);
    if (i >= 0) {
      members.SetObject(i, nullptr);
      return;
    }
  }
}

void TGUild::RefreshMemberNames() {
  for (int r = 0; r < RankList.Count(); ++r)
    for (int i = 0; i < RankList[r]->Members.Count(); ++i)
      if (TPlayObject* player = OnlineMember(RankList[r]->Members, i)) player->RefShowName();
}

void TGUild::ClearRanks() { FreeRanks(RankList); }

// Uses the first rank numbered 99 and creates one at the end of the list if there is none, which
// leaves the chief's rank in first place. The roster is not searched for the name; HasMember
// answers that question.
bool TGUild::AddMember(TBaseObject& Player) {
  TGuildRank* rank = nullptr;
  for (int r = 0; r < RankList.Count() && !rank; ++r)
    if (RankList[r]->nRankNo == kMemberRankNo) rank = RankList[r];
  if (!rank) {
    rank = new TGuildRank;
    rank->nRankNo = kMemberRankNo;
    rank->sRankName = Config.sGuildMemberRank;
    RankList.Add(rank);
  }
  rank->Members.AddObject(Player.sCharName.str(), &Player);
  Saved(GuildChange::AddMember);
  return true;
}

bool TGUild::DelMemberByName(std::string_view sCharName) {
  for (int r = 0; r < RankList.Count(); ++r) {
    TStringList& members = RankList[r]->Members;
    for (int i = 0; i < members.Count(); ++i) {
      if (members[i] != sCharName) continue;
      members.Delete(i);
      Saved(GuildChange::DelMember);
      return true;
    }
  }
  return false;
}

// Both the test and the act: when it returns true the guild has already been disbanded. It takes
// exactly one rank holding exactly one member, and that member must be sCharName.
bool TGUild::CanDisbandBy(std::string_view sCharName) {
  if (RankList.Count() != 1 || RankList[0]->Members.Count() != 1 || RankList[0]->Members[0] != sCharName) return false;
  Disband();
  return true;
}

void TGUild::AddChiefRank(std::string_view sChief) {
  auto* rank = new TGuildRank;
  rank->nRankNo = kChiefRankNo;
  rank->sRankName = Config.sGuildChief;
  // Only the name is entered here; the chief's object is attached once GetRankInfo runs for that
  // player.
  rank->Members.Add(std::string(sChief));
  RankList.Add(rank);
  Saved(GuildChange::CreateWithChief);
}

void TGUild::SetNotices(const std::vector<std::string>& Lines) {
  NoticeLines.Clear();
  for (const std::string& line : Lines) NoticeLines.Add(line);
  Saved(GuildChange::NoticeReplaced);
}

// The order matters: the backup needs the full roster, and so does the loop that finds online
// members. Only then are the contents cleared and the emptied guild saved. Offline members need no
// step here, as GetRankInfo will no longer find their names.
void TGUild::Disband() {
  if (ServerIndex == 0) {
    // The tick count in the name keeps backups of guilds with the same name apart. A failed backup
    // is logged and does not stop the disbanding.
    const std::string backup = GuildFilePath(sGuildName, "." + IntToStr(GetTickCount()) + ".bak");
    if (backup.empty() || !SaveGuildFile(backup)) MainOutMessage("保存行会信息失败！！！ "_gbk + backup);
  }
  for (int r = 0; r < RankList.Count(); ++r) {
    for (int i = 0; i < RankList[r]->Members.Count(); ++i) {
      TPlayObject* player = OnlineMember(RankList[r]->Members, i);
      if (!player) continue;
      player->MyGuild = nullptr;
      player->SetGuildRank(0, "");
      player->RefShowName();
    }
  }
  clear_contents();
  Saved(GuildChange::Disband);
}

// --- Allies and wars ---

bool TGUild::HasAlly(const TGUild* Guild) const { return live(Guild) && AllyList.IndexOfObject(Guild) >= 0; }

// Changes this guild's list only; an alliance that should hold in both directions needs a call on
// the other guild as well.
bool TGUild::AddAlly(TGUild* Guild) {
  if (!live(Guild) || HasAlly(Guild)) return false;
  AllyList.AddObject(Guild->sGuildName, Guild);
  Saved(GuildChange::AddAlly);
  return true;
}

bool TGUild::DelAlly(const TGUild* Guild) {
  // Liveness is not required here, so an ally that has since been disbanded can still be removed.
  // The guild is saved even if nothing was found.
  const int i = Guild ? AllyList.IndexOfObject(Guild) : -1;
  if (i >= 0) AllyList.Delete(i);
  Saved(GuildChange::DelAlly);
  return i >= 0;
}

// A war whose time has run out still counts until EndExpiredWars removes it.
bool TGUild::IsAtWarWith(const TGUild* Guild) const {
  if (!live(Guild)) return false;
  for (int i = 0; i < WarList.Count(); ++i)
    if (war_of(WarList, i)->OtherGuild == Guild) return true;
  return false;
}

bool TGUild::HasWar() const {
  for (int i = 0; i < WarList.Count(); ++i)
    if (live(war_of(WarList, i)->OtherGuild)) return true;
  return false;
}

std::vector<std::string> TGUild::WarGuildNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < WarList.Count(); ++i)
    if (const TGUild* other = war_of(WarList, i)->OtherGuild; live(other)) names.push_back(other->sGuildName);
  return names;
}

std::vector<std::string> TGUild::AllyGuildNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < AllyList.Count(); ++i)
    if (const TGUild* ally = guild_of(AllyList, i); live(ally)) names.push_back(ally->sGuildName);
  return names;
}

// Returns the war record, which WarList keeps and EndExpiredWars later deletes, or null if Guild
// is not live or is an ally. In the null case too, names are refreshed and the guild saved.
TGuildWar* TGUild::StartWar(TGUild* Guild) {
  TGuildWar* war = nullptr;
  if (live(Guild) && !HasAlly(Guild)) {
    for (int i = 0; i < WarList.Count() && !war; ++i)
      if (war_of(WarList, i)->OtherGuild == Guild) war = war_of(WarList, i);
    if (war) {
      // A repeated declaration restarts the clock instead of adding a second record. With
      // nGuildWarTime at 10800000, declaring again after 7200000 ms makes the war end 18000000 ms
      // after its first start.
      war->dwStartTick = GetTickCount();
      war->dwDuration = static_cast<uint32_t>(Config.nGuildWarTime);
      SendGuildMsg("***" + Guild->sGuildName + "行会战争将持续三个小时。"_gbk);
    } else {
      war = new TGuildWar{Guild, GetTickCount(), static_cast<uint32_t>(Config.nGuildWarTime)};
      WarList.AddObject(Guild->sGuildName, war);
      SendGuildMsg("***" + Guild->sGuildName + "行会战争开始(三个小时)"_gbk);
    }
  }
  RefreshMemberNames();
  Saved(GuildChange::StartWar);
  return war;
}

// Only announces the end; the record itself is removed by EndExpiredWars.
void TGUild::EndWar(const TGUild* Guild) {
  if (Guild) SendGuildMsg("***" + Guild->sGuildName + "行会战争结束"_gbk);
}

void TGUild::EndWarAtNextRun(const TGUild* Guild) {
  for (int i = 0; i < WarList.Count(); ++i) {
    TGuildWar* war = war_of(WarList, i);
    if (war->OtherGuild != Guild) continue;
    // With start and duration both 0, any positive tick count is past the end. The message and the
    // deletion are thus left to EndExpiredWars, and pointers to the record hold until then.
    war->dwStartTick = 0;
    war->dwDuration = 0;
  }
}

// Runs backwards so that Delete does not shift entries still to be visited. EndWar needs
// OtherGuild, so it is called before the record is deleted. Nothing is saved or refreshed here;
// the result tells the caller whether any war ended.
bool TGUild::EndExpiredWars() {
  const int64_t now = GetTickCount();
  bool ended = false;
  for (int i = WarList.Count() - 1; i >= 0; --i) {
    TGuildWar* war = war_of(WarList, i);
    if (now - war->dwStartTick <= static_cast<int64_t>(war->dwDuration)) continue;
    EndWar(war->OtherGuild);
    delete war;
    WarList.Delete(i);
    ended = true;
  }
  return ended;
}

// --- Messages ---

void TGUild::SendGuildMsg(std::string_view sMsg) {
  // Marks how far the work got and goes into the log line if something throws: 1 means the text
  // was built, 3 that a member is being looked up, 5 that the message is being sent.
  int step = 0;
  try {
    const std::string text = Config.boShowPreFixMsg ? Config.sGuildMsgPreFix + std::string(sMsg) : std::string(sMsg);
    step = 1;
    for (int r = 0; r < RankList.Count(); ++r) {
      step = 2;
      const TStringList& members = RankList[r]->Members;
      for (int i = 0; i < members.Count(); ++i) {
        step = 3;
        TPlayObject* player = OnlineMember(members, i);
        if (!player) continue;
        step = 4;
        if (!player->boBanGuildChat) continue;
        step = 5;
        player->SendMsg(player, RM_GUILDMESSAGE, 0, Config.btGuildMsgFColor, Config.btGuildMsgBColor, 0, text);
        step = 6;
      }
    }
  } catch (const std::exception& e) {
    MainOutMessage("[Exceptiion] TGuild.SendGuildMsg CheckCode: " + IntToStr(step) + " GuildName = " + sGuildName +
                   " Msg = " + std::string(sMsg));
    MainOutMessage(e.what());
  }
}

// --- The guild contest ---

void TGUild::StartContest() {
  // Starting clears the previous contest's list, so members have to be added after this call.
  // Ending only lowers the flag, which leaves the total and the members' scores readable.
  nContestTotal = 0;
  boContestOn = 1;
  ContestMembers.Clear();
}

void TGUild::EndContest() { boContestOn = 0; }

// Points and deaths share the one integer stored beside the name, so 0 starts both.
void TGUild::AddContestMember(std::string_view sCharName) { ContestMembers.AddObjectInt(std::string(sCharName), 0); }

void TGUild::CountContestDeath(std::string_view sCharName) {
  if (!boContestOn) return;
  for (int i = 0; i < ContestMembers.Count(); ++i) {
    if (ContestMembers[i] != sCharName) continue;
    const uint32_t v = packed(ContestMembers, i);
    // A value of 0x00030005 becomes 0x00030006: the points pass through unchanged.
    ContestMembers.SetObjectInt(i, pack(v >> 16, (v & 0xFFFFu) + 1));
  }
}

void TGUild::AddContestPoints(std::string_view sCharName, int32_t nPoints) {
  if (!boContestOn) return;
  // Added as unsigned because signed overflow is undefined in C++. The guild's total grows even if
  // the name is not on the contest list.
  nContestTotal = static_cast<int32_t>(static_cast<uint32_t>(nContestTotal) + static_cast<uint32_t>(nPoints));
  for (int i = 0; i < ContestMembers.Count(); ++i) {
    if (ContestMembers[i] != sCharName) continue;
    const uint32_t v = packed(ContestMembers, i);
    // pack keeps just the low half of v, the deaths. Negative points work through the wrap: 5
    // points plus -2 leaves 3, while 1 plus -2 gives 65535.
    ContestMembers.SetObjectInt(i, pack((v >> 16) + static_cast<uint32_t>(nPoints), v));
  }
}

// --- Points ---

void TGUild::set_point(int32_t& Field, int32_t nValue) {
  // Field refers to one of this guild's own counters. Marking the save as pending rather than
  // writing at once lets a burst of point changes share one write.
  Field = nValue;
  Saved(GuildChange::Points);
}
void TGUild::SetBuildPoint(int32_t nValue) { set_point(nBuildPoint, nValue); }
void TGUild::SetAuraePoint(int32_t nValue) { set_point(nAurae, nValue); }
void TGUild::SetStabilityPoint(int32_t nValue) { set_point(nStability, nValue); }
void TGUild::SetFlourishPoint(int32_t nValue) { set_point(nFlourishing, nValue); }
void TGUild::SetChiefItemCount(int32_t nValue) { set_point(nChiefItemCount, nValue); }
