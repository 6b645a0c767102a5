#pragma once
// What a player's logon asks of the subsystems above the player: the hero companion, the guilds
// and the manage NPC. The world engine installs its answers, which pass the hero's mode and the
// guild lookup on to its entry rules; until then, the defaults stand: a hero follows with no
// joint points, nobody is in a guild, and no login script runs.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TBaseObject;
class TGUild;
class TPlayObject;

class TLogonServices {
public:
  virtual ~TLogonServices() = default;

  // --- The hero companion ---
  // 0 follow, 1 attack, 2 rest.
  virtual uint8_t HeroMode(const TBaseObject& Hero) { return 0; }
  // The energy of the joint magic.
  virtual int32_t HeroJointPoint(const TBaseObject& Hero) { return 0; }

  // --- Guilds ---
  // Links the player to the guild that lists its character (MyGuild; none when no guild does).
  virtual void LookupGuild(TPlayObject& Player) {}
  // Links the player to its member entry and tells it its rank (10301); false when the guild
  // does not list it.
  virtual bool GetRankInfo(TGUild& Guild, TPlayObject& Player, int32_t& nRankNo, std::string& sRankName) {
    return false;
  }
  // The names of the guilds at war with the guild.
  virtual std::vector<std::string> WarGuildNames(const TGUild& Guild) { return {}; }

  // --- The manage NPC ---
  // The manage NPC, the sender of the message boxes; none without one.
  virtual TBaseObject* ManageNpc() { return nullptr; }
  // It runs a label of its script for the player.
  virtual void RunManageLabel(TPlayObject& Player, std::string_view sLabel) {}
};

// The installed answers; nullptr puts the defaults back.
void SetLogonServices(TLogonServices* Services);
TLogonServices& LogonServices();
