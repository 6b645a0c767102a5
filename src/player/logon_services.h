#pragma once
// What a player's logon asks of the subsystems above the player: the hero companion and the
// manage NPC (the guilds it asks through the actor core's guild port). The world engine installs
// its answers, which pass the hero's mode on to its entry rules; until then, the defaults stand: a
// hero follows with no joint points and no login script runs.
#include <cstdint>
#include <string>
#include <string_view>

class TBaseObject;
class TPlayObject;

class TLogonServices {
public:
  virtual ~TLogonServices() = default;

  // --- The hero companion ---
  // 0 follow, 1 attack, 2 rest.
  virtual uint8_t HeroMode(const TBaseObject& Hero) { return 0; }
  // The energy of the joint magic.
  virtual int32_t HeroJointPoint(const TBaseObject& Hero) { return 0; }

  // --- The manage NPC ---
  // The manage NPC, the sender of the message boxes; none without one.
  virtual TBaseObject* ManageNpc() { return nullptr; }
  // It runs a label of its script for the player.
  virtual void RunManageLabel(TPlayObject& Player, std::string_view sLabel) {}
};

// The installed answers; nullptr puts the defaults back.
void SetLogonServices(TLogonServices* Services);
TLogonServices& LogonServices();
