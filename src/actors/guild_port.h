#pragma once
// What the libraries below the guilds ask of them, in one place: the relations between two guilds
// (the actor core's colours, targets and deaths), the castle sieges that colour names and spare a
// death its murder, the guild fight of a FIGHT3 map, a player's guild as it enters, ranks and
// leaves, and the operations of the player's guild requests. The guild manager installs its
// answers at start-up; until it does (and in tests that install none) nobody is in a guild, no
// castle is besieged, no fight is scored and every request finds no guild.
//
// A guild is an opaque TGUild here. The guild manager keeps every guild for the whole run, so a
// TGUild* held by an actor (MyGuild) stays valid; a guild removed from the registry answers no
// relation.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBaseObject;
class TGUild;
class TUserCastle;

// One rank of a guild as the member list shows it.
struct TGuildRankInfo {
  int32_t nRankNo = 0;
  std::string sRankName;
  std::vector<std::string> Members;
};

class TGuildPort {
public:
  virtual ~TGuildPort() = default;

  // --- Relations ---
  // The number of members the guild lists.
  virtual int MemberCount(const TGUild& Guild) const { return 0; }
  virtual bool HasMember(const TGUild& Guild, std::string_view sName) const { return false; }
  // Whether the guild lists the other as its ally (as at war with it).
  virtual bool HasAlly(const TGUild& Guild, const TGUild& Other) const { return false; }
  virtual bool IsAtWarWith(const TGUild& Guild, const TGUild& Other) const { return false; }
  // Whether the guild has a guild war running, and the names of the guilds it is at war with.
  virtual bool GuildAtWar(const TGUild& Guild) const { return false; }
  virtual std::vector<std::string> WarGuildNames(const TGUild& Guild) const { return {}; }
  // The guild's name (the guild-name notice and the shown name carry it).
  virtual std::string GuildName(const TGUild& Guild) const { return {}; }

  // --- Castles ---
  // The castle whose war area holds the actor's map and position, or none.
  virtual const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const { return nullptr; }
  virtual bool IsUnderWar(const TUserCastle& Castle) const { return false; }
  // The guild owns the castle; the guild is registered to attack it.
  virtual bool IsMasterGuild(const TUserCastle& Castle, const TGUild& Guild) const { return false; }
  virtual bool IsAttackGuild(const TUserCastle& Castle, const TGUild& Guild) const { return false; }
  // The guild that owns the castle, or none.
  virtual const TGUild* CastleOwner(const TUserCastle& Castle) const { return nullptr; }

  // --- The guild fight of a FIGHT3 map ---
  // The guild records a member's death, and a kill's points; its points as the map's players are
  // told them.
  virtual void MemberDiedInFight(TGUild& Guild, const TBaseObject& Member) const {}
  virtual void WinFightPoints(TGUild& Guild, const TBaseObject& Killer, int32_t nPoints) const {}
  virtual int32_t FightPoints(const TGUild& Guild) const { return 0; }

  // --- A player's guild as it enters, ranks and leaves ---
  // The first guild that lists the character; none when no guild does.
  virtual TGUild* GuildOfMember(std::string_view sCharName) const { return nullptr; }
  // Links the member to its entry and gives its rank, queueing 10301 to it. The rank name is
  // cleared first; false (the rank number untouched) when the guild does not list it.
  virtual bool GetRankInfo(TGUild& Guild, TBaseObject& Member, int32_t& nRankNo, std::string& sRankName) const {
    sRankName.clear();
    return false;
  }
  // The member left the world: its entry no longer points at it (a second save that is due is
  // written first).
  virtual void DetachMember(TGUild& Guild, const TBaseObject& Member) const {}

  // --- The player's guild requests ---
  virtual TGUild* GuildByName(std::string_view sGuildName) const { return nullptr; }
  virtual std::vector<std::string> NoticeLines(const TGUild& Guild) const { return {}; }
  virtual std::vector<std::string> AllyGuildNames(const TGUild& Guild) const { return {}; }
  virtual std::vector<TGuildRankInfo> Ranks(const TGUild& Guild) const { return {}; }
  // Whether the guild accepts alliance requests (its chief's in-game command switches it).
  virtual bool AllyAllowed(const TGUild& Guild) const { return false; }
  // The player joins the rank new members join (99); saved. It still needs its guild and rank
  // set (MyGuild, GetRankInfo).
  virtual bool AddMember(TGUild& Guild, TBaseObject& Player) const { return false; }
  // The name leaves its rank; saved. False when the guild does not list it.
  virtual bool DelMemberByName(TGUild& Guild, std::string_view sCharName) const { return false; }
  // The guild's only member disbands it: true when the guild has one rank holding just that name.
  virtual bool CanDisbandBy(TGUild& Guild, std::string_view sCharName) const { return false; }
  // The guild leaves the registry; false when it still has more than one rank or is unknown.
  virtual bool DeleteGuild(std::string_view sGuildName) const { return false; }
  // The chief's notice replaces the old one; saved at once.
  virtual void SetNotices(TGUild& Guild, const std::vector<std::string>& Lines) const {}
  // The chief's rank text: 0 accepted (members online are told their ranks), -1 nothing changes,
  // -2 to -7 refused (the code is the client's to show).
  virtual int UpdateRanksFromText(TGUild& Guild, std::string_view sRankText) const { return -1; }
  virtual bool IsNotAtWarWith(const TGUild& Guild, const TGUild& Other) const { return true; }
  // The guild lists the other as ally (false when it already did), resp. no longer; saved at once.
  virtual bool AddAlly(TGUild& Guild, TGUild& Other) const { return false; }
  virtual bool DelAlly(TGUild& Guild, const TGUild& Other) const { return false; }
  // A text to every online member who hears guild chat.
  virtual void SendGuildMsg(TGUild& Guild, std::string_view sMsg) const {}
  // Every online member broadcasts its shown name again.
  virtual void RefreshMemberNames(TGUild& Guild) const {}
  // The guild's side of a war against the other (started, or restarted to its full length);
  // false against an ally or a guild that is gone. Either way the members' names are refreshed
  // and the guild saved.
  virtual bool StartWar(TGUild& Guild, TGUild* Other) const { return false; }
  // The guild's war against the other ends at the manager's next run.
  virtual void EndWarAtNextRun(TGUild& Guild, const TGUild& Other) const {}
};

// nullptr puts the answers of a world without guilds back.
void SetGuildPort(TGuildPort* Port);
const TGuildPort& GuildPort();
