#pragma once
// What the actor core asks of the guilds and castles: the relations between two guilds, the
// castle sieges that colour names and spare a death its murder, and the guild fight of a FIGHT3
// map, a member's leaving and the guild war a chief asks for. The guild manager installs its
// answers at start-up; until it does (and in tests that install none) nobody is in a guild, no
// castle is besieged, no fight is scored and no guild is found by name.
#include <cstdint>
#include <string>
#include <string_view>

class TBaseObject;
class TGUild;
class TUserCastle;

class TGuildPort {
public:
  virtual ~TGuildPort() = default;
  // The number of members the guild lists.
  virtual int MemberCount(const TGUild& Guild) const { return 0; }
  virtual bool HasMember(const TGUild& Guild, std::string_view sName) const { return false; }
  // Whether the guild lists the other as its ally (as at war with it).
  virtual bool HasAlly(const TGUild& Guild, const TGUild& Other) const { return false; }
  virtual bool IsAtWarWith(const TGUild& Guild, const TGUild& Other) const { return false; }
  // The castle whose war area holds the actor's map and position, or none.
  virtual const TUserCastle* InCastleWarArea(const TBaseObject& Actor) const { return nullptr; }
  virtual bool IsUnderWar(const TUserCastle& Castle) const { return false; }
  // The guild owns the castle; the guild is registered to attack it.
  virtual bool IsMasterGuild(const TUserCastle& Castle, const TGUild& Guild) const { return false; }
  virtual bool IsAttackGuild(const TUserCastle& Castle, const TGUild& Guild) const { return false; }
  // The guild that owns the castle, or none.
  virtual const TGUild* CastleOwner(const TUserCastle& Castle) const { return nullptr; }
  // The guild fight of a FIGHT3 map: the guild records a member's death, and a kill's points;
  // the guild's name and its points as the map's players are told them.
  virtual void MemberDiedInFight(TGUild& Guild, const TBaseObject& Member) const {}
  virtual void WinFightPoints(TGUild& Guild, const TBaseObject& Killer, int32_t nPoints) const {}
  virtual std::string GuildName(const TGUild& Guild) const { return {}; }
  virtual int32_t FightPoints(const TGUild& Guild) const { return 0; }

  // --- A player leaving, and the guild war its chief asks for ---
  virtual TGUild* GuildByName(std::string_view sGuildName) const { return nullptr; }
  // The member left the world: its entry no longer points at it.
  virtual void DetachMember(TGUild& Guild, const TBaseObject& Member) const {}
  // The guild's side of a war against the other (started, or restarted to its full length);
  // false against an ally or a guild that is gone.
  virtual bool StartWar(TGUild& Guild, TGUild* Other) const { return false; }
  // The guild's war against the other ends at the manager's next run.
  virtual void EndWarAtNextRun(TGUild& Guild, const TGUild& Other) const {}
};

// nullptr puts the answers of a world without guilds back.
void SetGuildPort(TGuildPort* Port);
const TGuildPort& GuildPort();
