/*
 * Puts the guild port in front of the guild classes: each call is passed on to the guild, the
 * castle or the manager it concerns. The adapter holds no state but a reference to the manager, so
 * every answer reflects the moment of the call. Questions about members, allies and wars first
 * test that the guild is live, because a plain pointer to a retired guild may still be in use.
 * Lists go out as copies of names, and searches and deletion go by name through the manager.
 */
#include "guilds/guild_answers.h"

#include "actors/base_object.h"
#include "actors/guild_port.h"
#include "guilds/castle_manager.h"
#include "guilds/guild.h"
#include "guilds/guild_manager.h"

namespace {

// A guild no longer in the registry answers as no guild.
class GuildAnswers final : public TGuildPort {
public:
  // Only the reference is taken. The manager's constructor calls this while it is still being
  // built, so nothing may be asked of it here.
  explicit GuildAnswers(TGuildManager& manager) : manager_(manager) {}

  // A retired guild counts as 0 members, whatever its rank list still holds.
  int MemberCount(const TGUild& Guild) const override { return Guild.IsLive() ? Guild.MemberCount() : 0; }
  bool HasMember(const TGUild& Guild, std::string_view sName) const override {
    return Guild.IsLive() && Guild.HasMember(sName);
  }
  // The live test covers Guild alone; whether Other is still in the registry is left to HasAlly.
  bool HasAlly(const TGUild& Guild, const TGUild& Other) const override {
    return Guild.IsLive() && Guild.HasAlly(&Other);
  }
  bool IsAtWarWith(const TGUild& Guild, const TGUild& Other) const override {
    return Guild.IsLive() && Guild.IsAtWarWith(&Other);
  }
  bool GuildAtWar(const TGUild& Guild) const override { return Guild.IsLive() && Guild.HasWar(); }
  std::vector<std::string> WarGuildNames(const TGUild& Guild) const override { return Guild.WarGuildNames(); }
  std::string GuildName(const TGUild& Guild) const override { return Guild.sGuildName; }

  // The castles, while the castle manager lives.
  const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const override {
    // Without a castle manager the answer is the same as for a spot outside every castle area:
    // none.
    return CastleManager ? CastleManager->CastleAtPosition(&Actor) : nullptr;
  }
  bool IsUnderWar(const TUserCastle& Castle) const override { return Castle.boWarOn; }
  bool IsMasterGuild(const TUserCastle& Castle, const TGUild& Guild) const override {
    return Castle.IsMasterGuild(&Guild);
  }
  bool IsAttackGuild(const TUserCastle& Castle, const TGUild& Guild) const override {
    return Castle.IsAttackGuild(&Guild);
  }
  const TGUild* CastleOwner(const TUserCastle& Castle) const override {
    // A castle may still point at a guild that has since been retired; it then counts as having no
    // owner.
    return Castle.OwnerGuild && Castle.OwnerGuild->IsLive() ? Castle.OwnerGuild : nullptr;
  }

  // The contest entry is found by character name. It packs both figures in one value: 0x00050002
  // would be 5 points and 2 deaths.
  void MemberDiedInFight(TGUild& Guild, const TBaseObject& Member) const override {
    Guild.CountContestDeath(Member.sCharName.view());
  }
  void WinFightPoints(TGUild& Guild, const TBaseObject& Killer, int32_t nPoints) const override {
    Guild.AddContestPoints(Killer.sCharName.view(), nPoints);
  }
  int32_t FightPoints(const TGUild& Guild) const override { return Guild.nContestTotal; }

  // Searches the registry's live guilds only, so a retired guild that still lists the name is
  // never returned.
  TGUild* GuildOfMember(std::string_view sCharName) const override { return manager_.GuildOfMember(sCharName); }
  bool GetRankInfo(TGUild& Guild, TBaseObject& Member, int32_t& nRankNo, std::string& sRankName) const override {
    return Guild.GetRankInfo(Member, nRankNo, sRankName);
  }
  void DetachMember(TGUild& Guild, const TBaseObject& Member) const override { Guild.DetachMember(Member); }

  TGUild* GuildByName(std::string_view sGuildName) const override { return manager_.GuildByName(sGuildName); }
  std::vector<std::string> NoticeLines(const TGUild& Guild) const override {
    std::vector<std::string> lines;
    // Copies the lines, so the caller may replace the notices while it still walks the result.
    for (int i = 0; i < Guild.NoticeLines.Count(); ++i) lines.push_back(Guild.NoticeLines[i]);
    return lines;
  }
  std::vector<std::string> AllyGuildNames(const TGUild& Guild) const override { return Guild.AllyGuildNames(); }
  std::vector<TGuildRankInfo> Ranks(const TGUild& Guild) const override {
    std::vector<TGuildRankInfo> ranks;
    for (int r = 0; r < Guild.RankList.Count(); ++r) {
      const TGuildRank& rank = *Guild.RankList[r];
      // The reference is used within this pass only, since the next emplace_back may move the
      // elements.
      TGuildRankInfo& info = ranks.emplace_back();
      info.nRankNo = rank.nRankNo;
      info.sRankName = rank.sRankName;
      // Names only; the player objects linked to the entries stay behind.
      for (int i = 0; i < rank.Members.Count(); ++i) info.Members.push_back(rank.Members[i]);
    }
    return ranks;
  }
  bool AllyAllowed(const TGUild& Guild) const override { return Guild.boAllyAllowed != 0; }
  // A retired guild takes no new member: SaveGuildInfoFile writes nothing for it, so the entry
  // would be lost.
  bool AddMember(TGUild& Guild, TBaseObject& Player) const override { return Guild.IsLive() && Guild.AddMember(Player); }
  bool DelMemberByName(TGUild& Guild, std::string_view sCharName) const override {
    return Guild.DelMemberByName(sCharName);
  }
  bool CanDisbandBy(TGUild& Guild, std::string_view sCharName) const override { return Guild.CanDisbandBy(sCharName); }
  // Goes to the manager because the registry must change too. The guild object is retired and not
  // freed, so references to it stay valid after the call.
  bool DeleteGuild(std::string_view sGuildName) const override { return manager_.DeleteGuild(sGuildName); }
  void SetNotices(TGUild& Guild, const std::vector<std::string>& Lines) const override { Guild.SetNotices(Lines); }
  int UpdateRanksFromText(TGUild& Guild, std::string_view sRankText) const override {
    return Guild.UpdateRanksFromText(sRankText);
  }
  bool IsNotAtWarWith(const TGUild& Guild, const TGUild& Other) const override { return Guild.IsNotAtWarWith(&Other); }
  bool AddAlly(TGUild& Guild, TGUild& Other) const override { return Guild.AddAlly(&Other); }
  bool DelAlly(TGUild& Guild, const TGUild& Other) const override { return Guild.DelAlly(&Other); }
  void SendGuildMsg(TGUild& Guild, std::string_view sMsg) const override { Guild.SendGuildMsg(sMsg); }
  void RefreshMemberNames(TGUild& Guild) const override { Guild.RefreshMemberNames(); }
  // The war record remains the guild's own; the caller learns only whether there is one.
  bool StartWar(TGUild& Guild, TGUild* Other) const override { return Guild.StartWar(Other) != nullptr; }
  void EndWarAtNextRun(TGUild& Guild, const TGUild& Other) const override { Guild.EndWarAtNextRun(&Other); }

private:
  TGuildManager& manager_;
};

}  // namespace

// The caller owns the result and must not keep it beyond Manager, whose reference it holds.
std::unique_ptr<TGuildPort> MakeGuildAnswers(TGuildManager& Manager) { return std::make_unique<GuildAnswers>(Manager); }
