#pragma once
// What the player's dispatch and turn ask of the libraries above them: the login and
// inter-server links, the scripts, and the guilds and castles. Each installs its answer at
// start-up; until one does, the player's own defaults stand: nothing is told to the links, no
// script runs, and no guild is at war or owns a castle.
#include <cstdint>
#include <string>
#include <string_view>

class TBaseObject;
class TEnvirnoment;
class TGUild;
class TPlayObject;

// A castle as the player sees it: its turn (the war and the takeover), its shown name and its
// home, where the return scroll of its owner guild's members leads.
class TPlayerCastle {
public:
  virtual ~TPlayerCastle() = default;
  // The castle's name, as the shown name of a member of its owner guild carries it.
  virtual std::string Name() const = 0;
  // The home map, and the home point with a random offset of -4 to +4 on each axis.
  virtual std::string HomeMap() const = 0;
  virtual int32_t HomeX() const = 0;
  virtual int32_t HomeY() const = 0;
  virtual bool WarRunning() const = 0;
  virtual const TEnvirnoment* PalaceEnvir() const = 0;
  // Whether the guild owns the castle, resp. is registered as one of its attackers.
  virtual bool IsMasterGuild(const TGUild* Guild) const = 0;
  virtual bool IsAttackGuild(const TGUild* Guild) const = 0;
  // Whether the guild may take the castle now.
  virtual bool CanTakeOver(TGUild* Guild) = 0;
  virtual void SetOwner(TGUild* Guild) = 0;
  // The guilds of the castle's war, the owner among them.
  virtual int WarGuildCount() const = 0;
  virtual void StopWar() = 0;
};

// The login and inter-server links (the world engine installs them).
class TPlayerLinks {
public:
  virtual ~TPlayerLinks() = default;
  // The login server hears that a login ended.
  virtual void SendSessionClosed(std::string_view sAccount, int32_t nSessionNo) {}
  // The login server hears how many minutes a paying player played.
  virtual void SendPlayTime(std::string_view sAccount, int32_t nMinutes) {}
  // The other servers of the cluster get an inter-server message.
  virtual void SendToServerGroup(uint16_t wIdent, int32_t nServerIndex, std::string_view sMsg) {}
};

// The scripts (the NPCs install them).
class TPlayerScripts {
public:
  virtual ~TPlayerScripts() = default;
  // The world's function NPC runs one of its trigger labels for the player; false (and nothing
  // runs) while there is no function NPC.
  virtual bool RunFunctionLabel(TPlayObject* PlayObject, std::string_view sLabel) { return false; }
  // An NPC runs a label of its script for the player.
  virtual void GotoLabel(TBaseObject* Npc, TPlayObject* PlayObject, std::string_view sLabel) {}
};

// The castles (the castle manager installs them). The player keeps its guild (MyGuild) and its
// rank (nGuildRankNo, sGuildRankName) itself; what it asks of the guilds it asks through the
// actor core's guild port (actors/guild_port.h).
class TPlayerCastles {
public:
  virtual ~TPlayerCastles() = default;
  // The castle whose war area holds the actor, and the castle its guild owns; none by default.
  virtual TPlayerCastle* CastleAtPosition(const TBaseObject* Actor) { return nullptr; }
  virtual TPlayerCastle* CastleOfGuildMember(const TBaseObject* Actor) { return nullptr; }
};

// The installed answers; nullptr puts the defaults back.
void SetPlayerLinks(TPlayerLinks* Links);
TPlayerLinks& PlayerLinks();
void SetPlayerScripts(TPlayerScripts* Scripts);
TPlayerScripts& PlayerScripts();
void SetPlayerCastles(TPlayerCastles* Castles);
TPlayerCastles& PlayerCastles();
